#!/usr/bin/python3
"""Writes the four language tables under assets/languages/.

The tables live here as data; the JSON files are generated from them and
committed, so the build never needs Python. Output is byte-for-byte the same
on every run.

    /usr/bin/python3 tools/make_languages.py          write the files
    /usr/bin/python3 tools/make_languages.py --check  fail if the files are stale
    /usr/bin/python3 tools/make_languages.py --fit    report labels that may not fit

English texts follow one house rule: a menu or tooltip key reads as its words
in sentence case (a trailing _BUTTON dropped), a colour, inventory or item key
as its words in lower case. Only the texts that break the rule are written out.
Item names are lower case because the game capitalises them where they start
a line; German nouns keep their capital letters.

The game font draws a fixed set of characters (see FONT_CHARACTERS). Anything
else is silently skipped when the text is laid out, so translations use plain
apostrophes and hyphens instead of typographic quotes and dashes. The Spanish
opening marks are kept because the text stays correct Spanish and merely
reads without them on screen.
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "assets", "languages")

# Keys of the English table, by section, in file order.
SECTIONS = [
    ("main_menu", [
        "TRANSLATION_BY", "CREDITS", "TRANSLATORS", "FONT", "VERSION_ALPHA",
        "BY_QUENBROOK", "NEW_UPDATE", "PLAY_BUTTON", "CLICK_TO_PLAY",
        "SELECT_GAME_TYPE", "SINGLEPLAYER", "SURVIVAL", "CREATIVE",
        "MULTIPLAYER", "GRAPHICS_OPTIONS", "CONTROLS", "BLOCK_BORDERS",
        "PARTICLES", "LIGHTING_RESOLUTION", "TARGET_FPS", "SMOOTH", "4x4",
        "2x2", "BLOCKY", "ON", "OFF", "MAXIMUM", "REDUCED", "MINIMUM",
        "MOUSE_INTERACTION", "RIGHT_CLICK", "SHIFT_CLICK", "HOLD_CLICK",
        "RIGHT_CLICK_INFO", "SHIFT_CLICK_INFO", "HOLD_CLICK_INFO",
        "TEXTURE_PACKS", "LOAD_TEXTURES", "USING_DEFAULT_TEXTURES",
        "DEFAULT_TEXTURES", "INFO", "BACK_BUTTON", "YES", "NO", "OKAY",
        "CANCEL", "SAVE_AND_QUIT", "SAVE_FAILED", "SAVE_FAILED_AT_EXIT",
        "PAUSE", "PAUSED", "UNPAUSE", "HELP",
        "SETTINGS", "LANGUAGES", "SAVE_WARNING", "GENERATING",
        "JOINING_MULTIPLAYER", "ERROR", "SUCCESS", "UNKNOWN_DATE",
        "UNKNOWN_VALUE", "NOT_KNOWN_YET", "NO_SAVED_WORLDS", "CREATE_NEW_WORLD",
        "UNTITLED_WORLD", "CONFIRM_DELETE_WORLD", "CONFIRM_LOAD_FUTURE",
        "WORLD_FAILED_TO_LOAD", "INFORMATION_FOR_WORLD", "SAVE_DIRECTORY",
        "DATE_CREATED", "DATE_LAST_OPENED", "VERSION_CREATED",
        "VERSION_LAST_OPENED", "SEED_NUMBER", "SPAWN_POINT", "EDIT_SAVE_INFO",
        "WORLD_NAME", "TEXTURE_PACK_SUCCESS", "TEXTURE_PACK_ERROR_SIZE",
        "TEXTURE_PACK_ERROR", "TMP_HELP_TEXT", "TMP_TEXTURE_PACK_HELP",
    ]),
    ("tooltips", [
        "COOK_SLOT", "FUEL_SLOT", "CRAFT_SLOT", "NO_RECIPES",
        "HOVER_OVER_ENTITY", "OPEN_DOOR", "CLOSE_DOOR", "SLEEP", "WAKE_UP",
        "SWITCH_TO_BACKGROUND", "SWITCH_TO_FOREGROUND",
    ]),
    ("colors", [
        "BLACK", "BLUE", "BROWN", "CYAN", "GREEN", "GREY", "LIGHT_GREEN",
        "ORANGE", "PINK", "PURPLE", "RED", "VIOLET", "WHITE", "YELLOW",
    ]),
    ("inventory", ["CRAFTING", "CHEST_STORAGE", "COOKING", "FUEL"]),
    ("items", [
        "BED", "BEDROCK", "BOULDER", "BUCKET_EMPTY", "BUCKET_LAVA",
        "BUCKET_WATER", "BULB_FLOWER", "BUSH", "BUSH_DESERT", "CACTUS",
        "CACTUS_FLOWER", "CHEST", "CHEST_BATTERED", "COAL_ORE", "COAL",
        "CHARCOAL", "COBWEB", "COBBLESTONE", "COIN_COPPER", "COIN_GOLD",
        "COTTON", "COPPER_ORE", "COPPER_BLOCK", "COPPER", "DIAMOND",
        "DIAMOND_ORE", "DIRT", "DIRT_GRASS", "DOOR", "DOOR_WOOD_BIRCH",
        "DOOR_WOOD_ORANGE", "DOOR_WOOD_PINE", "CAMPFIRE", "FLOWER_TALL_1",
        "FLOWER_TALL_2", "FLOWERS_RED", "FLOWERS_YELLOW", "GOLD", "GOLD_BLOCK",
        "GOLD_ORE", "GRASS", "GRAVEL", "IRON", "IRON_BLOCK", "IRON_ORE",
        "LADDER", "LAVA", "LEAVES_BIRCH", "LEAVES_PINE", "LEAVES_ORANGE",
        "LEAVES_ORANGE_CORD", "MOSSY_COBBLESTONE", "MOSSY_STONE_BRICKS",
        "MUSHROOMS", "NOTHING", "OBSIDIAN", "ORANGE_TREE_FLOWER",
        "PEBBLED_DIRT", "PEBBLED_SAND", "SAND", "SANDSTONE", "SAPLING", "SNOW",
        "SPIKES", "STICK", "STRING", "STONE", "STONE_BRICKS", "STONE_ROCK",
        "TORCH", "VINE", "VINES", "WATER", "WOOD_BIRCH", "WOOD_ORANGE",
        "WOOD_PINE", "WOOD_PLANKS", "WOOL", "WOOD_PICKAXE", "STONE_PICKAXE",
        "IRON_PICKAXE", "DIAMOND_PICKAXE", "WOOD_SHOVEL", "STONE_SHOVEL",
        "IRON_SHOVEL", "DIAMOND_SHOVEL", "WOOD_AXE", "STONE_AXE", "IRON_AXE",
        "DIAMOND_AXE", "WOOD_SWORD", "STONE_SWORD", "IRON_SWORD",
        "DIAMOND_SWORD",
    ]),
]

# English texts that do not follow the house rule.
ENGLISH_EXCEPTIONS = {
    # main_menu and tooltips
    "TRANSLATION_BY": "",
    "VERSION_ALPHA": "Alpha",
    "BY_QUENBROOK": "By: Quenbrook",
    "NEW_UPDATE": "New update!",
    "GRAPHICS_OPTIONS": "Graphics/Quality",
    "TARGET_FPS": "Target FPS",
    "RIGHT_CLICK": "Right-click",
    "SHIFT_CLICK": "Shift-click",
    "HOLD_CLICK": "Click and hold",
    "RIGHT_CLICK_INFO": "Use left-mouse to mine and fight.\nUse right-mouse to place items or to interact.",
    "SHIFT_CLICK_INFO": "Use left-mouse to mine and fight.\nHold shift and use left-mouse to place items or to interact.",
    "HOLD_CLICK_INFO": "Hold left-mouse to mine, fight, and place in empty areas.\nTap left-mouse to place.",
    "USING_DEFAULT_TEXTURES": "You are now using default textures!",
    "SAVE_WARNING": "Do not exit when this icon is showing!",
    "SAVE_FAILED": "The world could not be saved! You are still in it, and nothing is lost.\nFix the fault below, then press Save and quit again.",
    "SAVE_FAILED_AT_EXIT": "The world could not be saved before the game closed.\nWhat was played since its last save is lost.",
    "ERROR": "Error!",
    "SUCCESS": "Yay!",
    "UNKNOWN_DATE": "Before now...",
    "UNKNOWN_VALUE": "Unknown!",
    "NO_SAVED_WORLDS": "There are no saved worlds yet.",
    "CREATE_NEW_WORLD": "Create a new world.",
    "UNTITLED_WORLD": "Nameless",
    "CONFIRM_DELETE_WORLD": "Are you sure you want to delete this world?",
    "CONFIRM_LOAD_FUTURE": "This save file is from an unknown, or future date.\nData may be lost. Are you sure you want to load?",
    "WORLD_FAILED_TO_LOAD": "'{1}' failed to load!\nIt probably wasn't saved properly.\nWould you like to delete this world?",
    "INFORMATION_FOR_WORLD": "Information for '{1}':",
    "EDIT_SAVE_INFO": "Edit save information for '{1}':",
    "TEXTURE_PACK_SUCCESS": "The texture pack loaded successfully!",
    "TEXTURE_PACK_ERROR_SIZE": "The image resolution must be {1}x{2}.",
    "TEXTURE_PACK_ERROR": "Something went wrong while loading the file.",
    "TMP_HELP_TEXT": "Welcome to Stonewick 2!\nThe game is in alpha. Expect bugs - and not the crawly kind!\nIt may be laggy, glitchy, broken, and unfinished. It's okay :)\n\nThere currently is no help or manual. Challenge accepted?\n\nFollow Stonewick 2 on Twitter and Discord for updates!",
    "TMP_TEXTURE_PACK_HELP": "To load textures from a file on the internet, just paste the URL into the dialogue.\nMake sure the texture pack is updated for the current version of the game.",
    "COOK_SLOT": "Place items to cook",
    "FUEL_SLOT": "Place fuel to cook",
    "CRAFT_SLOT": "Place items to craft",
    "NO_RECIPES": "These items do not craft into anything",
    "HOVER_OVER_ENTITY": "Use {1}",
    # items
    "BUCKET_EMPTY": "bucket",
    "BUCKET_LAVA": "lava bucket",
    "BUCKET_WATER": "water bucket",
    "BUSH_DESERT": "dead bush",
    "CHEST_BATTERED": "battered chest",
    "COIN_COPPER": "copper coin",
    "COIN_GOLD": "gold coin",
    "COPPER_BLOCK": "copper bricks",
    "DIRT_GRASS": "dirt",
    "DOOR_WOOD_BIRCH": "birch wood door",
    "DOOR_WOOD_ORANGE": "unknown wood door",
    "DOOR_WOOD_PINE": "pine wood door",
    "FLOWER_TALL_1": "flower",
    "FLOWER_TALL_2": "flower",
    "FLOWERS_RED": "red flowers",
    "FLOWERS_YELLOW": "yellow flowers",
    "GOLD_BLOCK": "gold bricks",
    "IRON_BLOCK": "iron bricks",
    "LEAVES_BIRCH": "leaves",
    "LEAVES_PINE": "leaves",
    "LEAVES_ORANGE": "leaves",
    "LEAVES_ORANGE_CORD": "tree cord",
    "ORANGE_TREE_FLOWER": "blue flower",
    "STONE": "rock",
    "STONE_ROCK": "stone",
    "WOOD_BIRCH": "birch wood",
    "WOOD_ORANGE": "unknown wood",
    "WOOD_PINE": "pine wood",
}


def english_text(section, key):
    if key in ENGLISH_EXCEPTIONS:
        return ENGLISH_EXCEPTIONS[key]
    if section in ("main_menu", "tooltips"):
        words = key[:-len("_BUTTON")] if key.endswith("_BUTTON") else key
        words = words.replace("_", " ").lower()
        return words[:1].upper() + words[1:]
    return key.replace("_", " ").lower()


ES_MX = {
    # main_menu
    "TRANSLATION_BY": "Traducción: Quenbrook",
    "CREDITS": "Créditos",
    "TRANSLATORS": "Traductores",
    "FONT": "Fuente",
    "VERSION_ALPHA": "Alfa",
    "BY_QUENBROOK": "Por: Quenbrook",
    "NEW_UPDATE": "¡Nueva actualización!",
    "PLAY_BUTTON": "Jugar",
    "CLICK_TO_PLAY": "Haz clic para jugar",
    "SELECT_GAME_TYPE": "Elige el tipo de juego",
    "SINGLEPLAYER": "Un jugador",
    "SURVIVAL": "Supervivencia",
    "CREATIVE": "Creativo",
    "MULTIPLAYER": "Multijugador",
    "GRAPHICS_OPTIONS": "Gráficos/Calidad",
    "CONTROLS": "Controles",
    "BLOCK_BORDERS": "Bordes de bloque",
    "PARTICLES": "Partículas",
    "LIGHTING_RESOLUTION": "Resolución de la iluminación",
    "TARGET_FPS": "FPS objetivo",
    "SMOOTH": "Suave",
    "4x4": "4x4",
    "2x2": "2x2",
    "BLOCKY": "Pixelado",
    "ON": "Sí",
    "OFF": "No",
    "MAXIMUM": "Máximo",
    "REDUCED": "Reducido",
    "MINIMUM": "Mínimo",
    "MOUSE_INTERACTION": "Uso del mouse",
    "RIGHT_CLICK": "Clic derecho",
    "SHIFT_CLICK": "Shift + clic",
    "HOLD_CLICK": "Mantener clic",
    "RIGHT_CLICK_INFO": "Usa el botón izquierdo para minar y pelear.\nUsa el botón derecho para colocar objetos o interactuar.",
    "SHIFT_CLICK_INFO": "Usa el botón izquierdo para minar y pelear.\nMantén Shift y usa el botón izquierdo para colocar objetos o interactuar.",
    "HOLD_CLICK_INFO": "Mantén el botón izquierdo para minar, pelear y colocar en espacios vacíos.\nHaz un clic izquierdo para colocar.",
    "TEXTURE_PACKS": "Paquetes de texturas",
    "LOAD_TEXTURES": "Cargar texturas",
    "USING_DEFAULT_TEXTURES": "¡Ahora usas las texturas originales!",
    "DEFAULT_TEXTURES": "Texturas originales",
    "INFO": "Información",
    "BACK_BUTTON": "Volver",
    "YES": "Sí",
    "NO": "No",
    "OKAY": "Aceptar",
    "CANCEL": "Cancelar",
    "SAVE_AND_QUIT": "Guardar y salir",
    "SAVE_FAILED": "¡No se pudo guardar el mundo! Sigues en él y no se perdió nada.\nCorrige el fallo de abajo y pulsa Guardar y salir otra vez.",
    "SAVE_FAILED_AT_EXIT": "No se pudo guardar el mundo antes de cerrar el juego.\nLo jugado desde la última vez que se guardó se perdió.",
    "PAUSE": "Pausa",
    "PAUSED": "En pausa",
    "UNPAUSE": "Reanudar",
    "HELP": "Ayuda",
    "SETTINGS": "Configuración",
    "LANGUAGES": "Idiomas",
    "SAVE_WARNING": "¡No salgas mientras se vea este icono!",
    "GENERATING": "Generando",
    "JOINING_MULTIPLAYER": "Entrando al multijugador",
    "ERROR": "¡Error!",
    "SUCCESS": "¡Listo!",
    "UNKNOWN_DATE": "Hace tiempo...",
    "UNKNOWN_VALUE": "¡Desconocido!",
    "NOT_KNOWN_YET": "Aún no se sabe",
    "NO_SAVED_WORLDS": "Todavía no hay mundos guardados.",
    "CREATE_NEW_WORLD": "Crear un mundo nuevo.",
    "UNTITLED_WORLD": "Sin nombre",
    "CONFIRM_DELETE_WORLD": "¿Seguro que quieres borrar este mundo?",
    "CONFIRM_LOAD_FUTURE": "Esta partida es de una fecha desconocida o futura.\nSe pueden perder datos. ¿Seguro que quieres cargarla?",
    "WORLD_FAILED_TO_LOAD": "¡No se pudo cargar '{1}'!\nQuizá no se guardó bien.\n¿Quieres borrar este mundo?",
    "INFORMATION_FOR_WORLD": "Información de '{1}':",
    "SAVE_DIRECTORY": "Carpeta de guardado",
    "DATE_CREATED": "Fecha de creación",
    "DATE_LAST_OPENED": "Abierto por última vez",
    "VERSION_CREATED": "Versión de creación",
    "VERSION_LAST_OPENED": "Última versión usada",
    "SEED_NUMBER": "Semilla",
    "SPAWN_POINT": "Punto de aparición",
    "EDIT_SAVE_INFO": "Editar la información de '{1}':",
    "WORLD_NAME": "Nombre del mundo",
    "TEXTURE_PACK_SUCCESS": "¡El paquete de texturas se cargó correctamente!",
    "TEXTURE_PACK_ERROR_SIZE": "La resolución de la imagen debe ser {1}x{2}.",
    "TEXTURE_PACK_ERROR": "Algo salió mal al cargar el archivo.",
    "TMP_HELP_TEXT": "¡Bienvenido a Stonewick 2!\nEl juego está en alfa. Habrá bugs, ¡y no de los que tienen patas!\nPuede ir lento, fallar, romperse o estar sin terminar. No pasa nada :)\n\nPor ahora no hay ayuda ni manual. ¿Aceptas el reto?\n\n¡Sigue a Stonewick 2 en Twitter y Discord para enterarte de las novedades!",
    "TMP_TEXTURE_PACK_HELP": "Para cargar texturas de un archivo en internet, pega la URL en el cuadro de diálogo.\nAsegúrate de que el paquete esté actualizado para la versión actual del juego.",
    # tooltips
    "COOK_SLOT": "Coloca objetos para cocinar",
    "FUEL_SLOT": "Coloca combustible para cocinar",
    "CRAFT_SLOT": "Coloca objetos para fabricar",
    "NO_RECIPES": "Con estos objetos no se fabrica nada",
    "HOVER_OVER_ENTITY": "Usar {1}",
    "OPEN_DOOR": "Abrir puerta",
    "CLOSE_DOOR": "Cerrar puerta",
    "SLEEP": "Dormir",
    "WAKE_UP": "Despertar",
    "SWITCH_TO_BACKGROUND": "Cambiar al fondo",
    "SWITCH_TO_FOREGROUND": "Cambiar al primer plano",
    # colors
    "BLACK": "negro",
    "BLUE": "azul",
    "BROWN": "café",
    "CYAN": "cian",
    "GREEN": "verde",
    "GREY": "gris",
    "LIGHT_GREEN": "verde claro",
    "ORANGE": "naranja",
    "PINK": "rosa",
    "PURPLE": "morado",
    "RED": "rojo",
    "VIOLET": "violeta",
    "WHITE": "blanco",
    "YELLOW": "amarillo",
    # inventory
    "CRAFTING": "fabricación",
    "CHEST_STORAGE": "contenido del cofre",
    "COOKING": "cocción",
    "FUEL": "combustible",
    # items
    "BED": "cama",
    "BEDROCK": "roca madre",
    "BOULDER": "peñasco",
    "BUCKET_EMPTY": "cubeta",
    "BUCKET_LAVA": "cubeta de lava",
    "BUCKET_WATER": "cubeta de agua",
    "BULB_FLOWER": "flor de bulbo",
    "BUSH": "arbusto",
    "BUSH_DESERT": "arbusto seco",
    "CACTUS": "cactus",
    "CACTUS_FLOWER": "flor de cactus",
    "CHEST": "cofre",
    "CHEST_BATTERED": "cofre desgastado",
    "COAL_ORE": "mineral de carbón",
    "COAL": "carbón",
    "CHARCOAL": "carbón vegetal",
    "COBWEB": "telaraña",
    "COBBLESTONE": "adoquín",
    "COIN_COPPER": "moneda de cobre",
    "COIN_GOLD": "moneda de oro",
    "COTTON": "algodón",
    "COPPER_ORE": "mineral de cobre",
    "COPPER_BLOCK": "ladrillos de cobre",
    "COPPER": "cobre",
    "DIAMOND": "diamante",
    "DIAMOND_ORE": "mineral de diamante",
    "DIRT": "tierra",
    "DIRT_GRASS": "tierra",
    "DOOR": "puerta",
    "DOOR_WOOD_BIRCH": "puerta de abedul",
    "DOOR_WOOD_ORANGE": "puerta de madera desconocida",
    "DOOR_WOOD_PINE": "puerta de pino",
    "CAMPFIRE": "fogata",
    "FLOWER_TALL_1": "flor",
    "FLOWER_TALL_2": "flor",
    "FLOWERS_RED": "flores rojas",
    "FLOWERS_YELLOW": "flores amarillas",
    "GOLD": "oro",
    "GOLD_BLOCK": "ladrillos de oro",
    "GOLD_ORE": "mineral de oro",
    "GRASS": "pasto",
    "GRAVEL": "grava",
    "IRON": "hierro",
    "IRON_BLOCK": "ladrillos de hierro",
    "IRON_ORE": "mineral de hierro",
    "LADDER": "escalera",
    "LAVA": "lava",
    "LEAVES_BIRCH": "hojas",
    "LEAVES_PINE": "hojas",
    "LEAVES_ORANGE": "hojas",
    "LEAVES_ORANGE_CORD": "cordón de árbol",
    "MOSSY_COBBLESTONE": "adoquín musgoso",
    "MOSSY_STONE_BRICKS": "ladrillos de piedra musgosos",
    "MUSHROOMS": "hongos",
    "NOTHING": "nada",
    "OBSIDIAN": "obsidiana",
    "ORANGE_TREE_FLOWER": "flor azul",
    "PEBBLED_DIRT": "tierra con guijarros",
    "PEBBLED_SAND": "arena con guijarros",
    "SAND": "arena",
    "SANDSTONE": "arenisca",
    "SAPLING": "retoño",
    "SNOW": "nieve",
    "SPIKES": "púas",
    "STICK": "palo",
    "STRING": "hilo",
    "STONE": "roca",
    "STONE_BRICKS": "ladrillos de piedra",
    "STONE_ROCK": "piedra",
    "TORCH": "antorcha",
    "VINE": "enredadera",
    "VINES": "enredaderas",
    "WATER": "agua",
    "WOOD_BIRCH": "madera de abedul",
    "WOOD_ORANGE": "madera desconocida",
    "WOOD_PINE": "madera de pino",
    "WOOD_PLANKS": "tablones de madera",
    "WOOL": "lana",
    "WOOD_PICKAXE": "pico de madera",
    "STONE_PICKAXE": "pico de piedra",
    "IRON_PICKAXE": "pico de hierro",
    "DIAMOND_PICKAXE": "pico de diamante",
    "WOOD_SHOVEL": "pala de madera",
    "STONE_SHOVEL": "pala de piedra",
    "IRON_SHOVEL": "pala de hierro",
    "DIAMOND_SHOVEL": "pala de diamante",
    "WOOD_AXE": "hacha de madera",
    "STONE_AXE": "hacha de piedra",
    "IRON_AXE": "hacha de hierro",
    "DIAMOND_AXE": "hacha de diamante",
    "WOOD_SWORD": "espada de madera",
    "STONE_SWORD": "espada de piedra",
    "IRON_SWORD": "espada de hierro",
    "DIAMOND_SWORD": "espada de diamante",
}

# German nouns keep their capitals, so item names start with one.
DE = {
    # main_menu
    "TRANSLATION_BY": "Übersetzung: Quenbrook",
    "CREDITS": "Mitwirkende",
    "TRANSLATORS": "Übersetzer",
    "FONT": "Schrift",
    "VERSION_ALPHA": "Alpha",
    "BY_QUENBROOK": "Von: Quenbrook",
    "NEW_UPDATE": "Neues Update!",
    "PLAY_BUTTON": "Spielen",
    "CLICK_TO_PLAY": "Zum Spielen klicken",
    "SELECT_GAME_TYPE": "Spielmodus wählen",
    "SINGLEPLAYER": "Einzelspieler",
    "SURVIVAL": "Überleben",
    "CREATIVE": "Kreativ",
    "MULTIPLAYER": "Mehrspieler",
    "GRAPHICS_OPTIONS": "Grafik/Qualität",
    "CONTROLS": "Steuerung",
    "BLOCK_BORDERS": "Blockränder",
    "PARTICLES": "Partikel",
    "LIGHTING_RESOLUTION": "Auflösung der Beleuchtung",
    "TARGET_FPS": "Ziel-FPS",
    "SMOOTH": "Weich",
    "4x4": "4x4",
    "2x2": "2x2",
    "BLOCKY": "Blockig",
    "ON": "An",
    "OFF": "Aus",
    "MAXIMUM": "Maximal",
    "REDUCED": "Reduziert",
    "MINIMUM": "Minimal",
    "MOUSE_INTERACTION": "Maussteuerung",
    "RIGHT_CLICK": "Rechtsklick",
    "SHIFT_CLICK": "Shift-Klick",
    "HOLD_CLICK": "Gedrückt halten",
    "RIGHT_CLICK_INFO": "Mit der linken Maustaste abbauen und kämpfen.\nMit der rechten Maustaste Dinge platzieren oder benutzen.",
    "SHIFT_CLICK_INFO": "Mit der linken Maustaste abbauen und kämpfen.\nMit Shift und linker Maustaste Dinge platzieren oder benutzen.",
    "HOLD_CLICK_INFO": "Linke Maustaste halten: abbauen, kämpfen und auf freie Felder setzen.\nLinke Maustaste kurz antippen: platzieren.",
    "TEXTURE_PACKS": "Texturpakete",
    "LOAD_TEXTURES": "Texturen laden",
    "USING_DEFAULT_TEXTURES": "Du verwendest jetzt die Standardtexturen!",
    "DEFAULT_TEXTURES": "Standardtexturen",
    "INFO": "Info",
    "BACK_BUTTON": "Zurück",
    "YES": "Ja",
    "NO": "Nein",
    "OKAY": "OK",
    "CANCEL": "Abbrechen",
    "SAVE_AND_QUIT": "Sichern & beenden",
    "SAVE_FAILED": "Die Welt ließ sich nicht speichern! Du bist noch in ihr, nichts ist verloren.\nBehebe den Fehler unten und drücke dann erneut Sichern & beenden.",
    "SAVE_FAILED_AT_EXIT": "Die Welt ließ sich vor dem Beenden nicht speichern.\nWas seit dem letzten Speichern gespielt wurde, ist verloren.",
    "PAUSE": "Pause",
    "PAUSED": "Pausiert",
    "UNPAUSE": "Weiterspielen",
    "HELP": "Hilfe",
    "SETTINGS": "Einstellungen",
    "LANGUAGES": "Sprachen",
    "SAVE_WARNING": "Nicht beenden, solange dieses Symbol zu sehen ist!",
    "GENERATING": "Welt wird erzeugt",
    "JOINING_MULTIPLAYER": "Verbindung zum Mehrspieler",
    "ERROR": "Fehler!",
    "SUCCESS": "Juhu!",
    "UNKNOWN_DATE": "Vor langer Zeit...",
    "UNKNOWN_VALUE": "Unbekannt!",
    "NOT_KNOWN_YET": "Noch nicht bekannt",
    "NO_SAVED_WORLDS": "Es gibt noch keine gespeicherten Welten.",
    "CREATE_NEW_WORLD": "Neue Welt erstellen.",
    "UNTITLED_WORLD": "Namenlos",
    "CONFIRM_DELETE_WORLD": "Willst du diese Welt wirklich löschen?",
    "CONFIRM_LOAD_FUTURE": "Dieser Spielstand stammt aus einer unbekannten oder neueren Version.\nDaten können verloren gehen. Willst du ihn wirklich laden?",
    "WORLD_FAILED_TO_LOAD": "'{1}' lässt sich nicht laden!\nSie wurde wohl nicht richtig gespeichert.\nMöchtest du diese Welt löschen?",
    "INFORMATION_FOR_WORLD": "Informationen zu '{1}':",
    "SAVE_DIRECTORY": "Speicherordner",
    "DATE_CREATED": "Erstellt am",
    "DATE_LAST_OPENED": "Zuletzt geöffnet am",
    "VERSION_CREATED": "Erstellt mit Version",
    "VERSION_LAST_OPENED": "Zuletzt geöffnet mit Version",
    "SEED_NUMBER": "Startwert",
    "SPAWN_POINT": "Startpunkt",
    "EDIT_SAVE_INFO": "Spielstand '{1}' bearbeiten:",
    "WORLD_NAME": "Name der Welt",
    "TEXTURE_PACK_SUCCESS": "Das Texturpaket wurde erfolgreich geladen!",
    "TEXTURE_PACK_ERROR_SIZE": "Die Bildauflösung muss {1}x{2} betragen.",
    "TEXTURE_PACK_ERROR": "Beim Laden der Datei ist etwas schiefgegangen.",
    "TMP_HELP_TEXT": "Willkommen bei Stonewick 2!\nDas Spiel ist in der Alpha. Rechne mit Bugs - und zwar nicht mit der krabbelnden Sorte!\nEs kann ruckeln, spinnen, kaputt und unfertig sein. Das ist okay :)\n\nEs gibt noch keine Hilfe und kein Handbuch. Herausforderung angenommen?\n\nFolge Stonewick 2 auf Twitter und Discord, um nichts zu verpassen!",
    "TMP_TEXTURE_PACK_HELP": "Für Texturen aus dem Internet füge einfach die URL der Datei in den Dialog ein.\nAchte darauf, dass das Texturpaket zur aktuellen Version des Spiels passt.",
    # tooltips
    "COOK_SLOT": "Zutaten zum Kochen hineinlegen",
    "FUEL_SLOT": "Brennstoff zum Kochen hineinlegen",
    "CRAFT_SLOT": "Gegenstände zum Herstellen hineinlegen",
    "NO_RECIPES": "Daraus lässt sich nichts herstellen",
    "HOVER_OVER_ENTITY": "{1} benutzen",
    "OPEN_DOOR": "Tür öffnen",
    "CLOSE_DOOR": "Tür schließen",
    "SLEEP": "Schlafen",
    "WAKE_UP": "Aufwachen",
    "SWITCH_TO_BACKGROUND": "Zum Hintergrund wechseln",
    "SWITCH_TO_FOREGROUND": "Zum Vordergrund wechseln",
    # colors
    "BLACK": "schwarz",
    "BLUE": "blau",
    "BROWN": "braun",
    "CYAN": "türkis",
    "GREEN": "grün",
    "GREY": "grau",
    "LIGHT_GREEN": "hellgrün",
    "ORANGE": "orange",
    "PINK": "rosa",
    "PURPLE": "purpur",
    "RED": "rot",
    "VIOLET": "violett",
    "WHITE": "weiß",
    "YELLOW": "gelb",
    # inventory
    "CRAFTING": "Herstellen",
    "CHEST_STORAGE": "Truheninhalt",
    "COOKING": "Kochen",
    "FUEL": "Brennstoff",
    # items
    "BED": "Bett",
    "BEDROCK": "Grundgestein",
    "BOULDER": "Felsbrocken",
    "BUCKET_EMPTY": "Eimer",
    "BUCKET_LAVA": "Lavaeimer",
    "BUCKET_WATER": "Wassereimer",
    "BULB_FLOWER": "Zwiebelblume",
    "BUSH": "Busch",
    "BUSH_DESERT": "Toter Busch",
    "CACTUS": "Kaktus",
    "CACTUS_FLOWER": "Kaktusblüte",
    "CHEST": "Truhe",
    "CHEST_BATTERED": "Ramponierte Truhe",
    "COAL_ORE": "Kohleerz",
    "COAL": "Kohle",
    "CHARCOAL": "Holzkohle",
    "COBWEB": "Spinnennetz",
    "COBBLESTONE": "Bruchstein",
    "COIN_COPPER": "Kupfermünze",
    "COIN_GOLD": "Goldmünze",
    "COTTON": "Baumwolle",
    "COPPER_ORE": "Kupfererz",
    "COPPER_BLOCK": "Kupferziegel",
    "COPPER": "Kupfer",
    "DIAMOND": "Diamant",
    "DIAMOND_ORE": "Diamanterz",
    "DIRT": "Erde",
    "DIRT_GRASS": "Erde",
    "DOOR": "Tür",
    "DOOR_WOOD_BIRCH": "Birkenholztür",
    "DOOR_WOOD_ORANGE": "Tür aus unbekanntem Holz",
    "DOOR_WOOD_PINE": "Kiefernholztür",
    "CAMPFIRE": "Lagerfeuer",
    "FLOWER_TALL_1": "Blume",
    "FLOWER_TALL_2": "Blume",
    "FLOWERS_RED": "Rote Blumen",
    "FLOWERS_YELLOW": "Gelbe Blumen",
    "GOLD": "Gold",
    "GOLD_BLOCK": "Goldziegel",
    "GOLD_ORE": "Golderz",
    "GRASS": "Gras",
    "GRAVEL": "Kies",
    "IRON": "Eisen",
    "IRON_BLOCK": "Eisenziegel",
    "IRON_ORE": "Eisenerz",
    "LADDER": "Leiter",
    "LAVA": "Lava",
    "LEAVES_BIRCH": "Laub",
    "LEAVES_PINE": "Laub",
    "LEAVES_ORANGE": "Laub",
    "LEAVES_ORANGE_CORD": "Baumranke",
    "MOSSY_COBBLESTONE": "Bemooster Bruchstein",
    "MOSSY_STONE_BRICKS": "Bemooste Steinziegel",
    "MUSHROOMS": "Pilze",
    "NOTHING": "Nichts",
    "OBSIDIAN": "Obsidian",
    "ORANGE_TREE_FLOWER": "Blaue Blume",
    "PEBBLED_DIRT": "Kieselige Erde",
    "PEBBLED_SAND": "Kieseliger Sand",
    "SAND": "Sand",
    "SANDSTONE": "Sandstein",
    "SAPLING": "Setzling",
    "SNOW": "Schnee",
    "SPIKES": "Stacheln",
    "STICK": "Stock",
    "STRING": "Faden",
    "STONE": "Fels",
    "STONE_BRICKS": "Steinziegel",
    "STONE_ROCK": "Stein",
    "TORCH": "Fackel",
    "VINE": "Ranke",
    "VINES": "Ranken",
    "WATER": "Wasser",
    "WOOD_BIRCH": "Birkenholz",
    "WOOD_ORANGE": "Unbekanntes Holz",
    "WOOD_PINE": "Kiefernholz",
    "WOOD_PLANKS": "Holzbretter",
    "WOOL": "Wolle",
    "WOOD_PICKAXE": "Holzspitzhacke",
    "STONE_PICKAXE": "Steinspitzhacke",
    "IRON_PICKAXE": "Eisenspitzhacke",
    "DIAMOND_PICKAXE": "Diamantspitzhacke",
    "WOOD_SHOVEL": "Holzschaufel",
    "STONE_SHOVEL": "Steinschaufel",
    "IRON_SHOVEL": "Eisenschaufel",
    "DIAMOND_SHOVEL": "Diamantschaufel",
    "WOOD_AXE": "Holzaxt",
    "STONE_AXE": "Steinaxt",
    "IRON_AXE": "Eisenaxt",
    "DIAMOND_AXE": "Diamantaxt",
    "WOOD_SWORD": "Holzschwert",
    "STONE_SWORD": "Steinschwert",
    "IRON_SWORD": "Eisenschwert",
    "DIAMOND_SWORD": "Diamantschwert",
}

# Item names only the German table has; they go at the end of its items.
DE_EXTRA_ITEMS = {
    "DANGLING_ROCKS": "Hängende Felsen",
    "STALAGMITE": "Stalagmit",
}

PT_BR = {
    # main_menu
    "TRANSLATION_BY": "Tradução: Quenbrook",
    "CREDITS": "Créditos",
    "TRANSLATORS": "Tradutores",
    "FONT": "Fonte",
    "VERSION_ALPHA": "Alfa",
    "BY_QUENBROOK": "Por: Quenbrook",
    "NEW_UPDATE": "Nova atualização!",
    "PLAY_BUTTON": "Jogar",
    "CLICK_TO_PLAY": "Clique para jogar",
    "SELECT_GAME_TYPE": "Escolha o tipo de jogo",
    "SINGLEPLAYER": "Um jogador",
    "SURVIVAL": "Sobrevivência",
    "CREATIVE": "Criativo",
    "MULTIPLAYER": "Multijogador",
    "GRAPHICS_OPTIONS": "Gráficos/Qualidade",
    "CONTROLS": "Controles",
    "BLOCK_BORDERS": "Bordas de bloco",
    "PARTICLES": "Partículas",
    "LIGHTING_RESOLUTION": "Resolução da iluminação",
    "TARGET_FPS": "FPS desejado",
    "SMOOTH": "Suave",
    "4x4": "4x4",
    "2x2": "2x2",
    "BLOCKY": "Pixelado",
    "ON": "Ligado",
    "OFF": "Desligado",
    "MAXIMUM": "Máximo",
    "REDUCED": "Reduzido",
    "MINIMUM": "Mínimo",
    "MOUSE_INTERACTION": "Uso do mouse",
    "RIGHT_CLICK": "Clique direito",
    "SHIFT_CLICK": "Shift + clique",
    "HOLD_CLICK": "Segurar clique",
    "RIGHT_CLICK_INFO": "Use o botão esquerdo para minerar e lutar.\nUse o botão direito para colocar itens ou interagir.",
    "SHIFT_CLICK_INFO": "Use o botão esquerdo para minerar e lutar.\nSegure Shift e use o botão esquerdo para colocar itens ou interagir.",
    "HOLD_CLICK_INFO": "Segure o botão esquerdo para minerar, lutar e colocar em espaços vazios.\nDê um toque no botão esquerdo para colocar.",
    "TEXTURE_PACKS": "Pacotes de texturas",
    "LOAD_TEXTURES": "Carregar texturas",
    "USING_DEFAULT_TEXTURES": "Agora você está usando as texturas padrão!",
    "DEFAULT_TEXTURES": "Texturas padrão",
    "INFO": "Informações",
    "BACK_BUTTON": "Voltar",
    "YES": "Sim",
    "NO": "Não",
    "OKAY": "OK",
    "CANCEL": "Cancelar",
    "SAVE_AND_QUIT": "Salvar e sair",
    "SAVE_FAILED": "Não foi possível salvar o mundo! Você continua nele e nada foi perdido.\nCorrija o erro abaixo e clique em Salvar e sair de novo.",
    "SAVE_FAILED_AT_EXIT": "Não foi possível salvar o mundo antes de fechar o jogo.\nO que foi jogado desde o último salvamento se perdeu.",
    "PAUSE": "Pausa",
    "PAUSED": "Pausado",
    "UNPAUSE": "Continuar",
    "HELP": "Ajuda",
    "SETTINGS": "Configurações",
    "LANGUAGES": "Idiomas",
    "SAVE_WARNING": "Não saia enquanto este ícone estiver aparecendo!",
    "GENERATING": "Gerando",
    "JOINING_MULTIPLAYER": "Entrando no multijogador",
    "ERROR": "Erro!",
    "SUCCESS": "Oba!",
    "UNKNOWN_DATE": "Há muito tempo...",
    "UNKNOWN_VALUE": "Desconhecido!",
    "NOT_KNOWN_YET": "Ainda não se sabe",
    "NO_SAVED_WORLDS": "Ainda não há mundos salvos.",
    "CREATE_NEW_WORLD": "Criar um novo mundo.",
    "UNTITLED_WORLD": "Sem nome",
    "CONFIRM_DELETE_WORLD": "Tem certeza de que quer excluir este mundo?",
    "CONFIRM_LOAD_FUTURE": "Este jogo salvo é de uma data desconhecida ou futura.\nDados podem ser perdidos. Tem certeza de que quer carregar?",
    "WORLD_FAILED_TO_LOAD": "Não foi possível carregar '{1}'!\nTalvez não tenha sido salvo direito.\nQuer excluir este mundo?",
    "INFORMATION_FOR_WORLD": "Informações de '{1}':",
    "SAVE_DIRECTORY": "Pasta do jogo salvo",
    "DATE_CREATED": "Data de criação",
    "DATE_LAST_OPENED": "Aberto pela última vez",
    "VERSION_CREATED": "Versão de criação",
    "VERSION_LAST_OPENED": "Última versão usada",
    "SEED_NUMBER": "Semente",
    "SPAWN_POINT": "Ponto de renascimento",
    "EDIT_SAVE_INFO": "Editar informações de '{1}':",
    "WORLD_NAME": "Nome do mundo",
    "TEXTURE_PACK_SUCCESS": "O pacote de texturas foi carregado com sucesso!",
    "TEXTURE_PACK_ERROR_SIZE": "A resolução da imagem deve ser {1}x{2}.",
    "TEXTURE_PACK_ERROR": "Algo deu errado ao carregar o arquivo.",
    "TMP_HELP_TEXT": "Bem-vindo a Stonewick 2!\nO jogo está em alfa. Espere bugs - e não do tipo que rasteja!\nPode ficar lento, travar, quebrar e estar inacabado. Tudo bem :)\n\nAinda não há ajuda nem manual. Desafio aceito?\n\nSiga Stonewick 2 no Twitter e no Discord para saber das novidades!",
    "TMP_TEXTURE_PACK_HELP": "Para usar texturas de um arquivo na internet, é só colar a URL na caixa de diálogo.\nConfira se o pacote de texturas está atualizado para esta versão do jogo.",
    # tooltips
    "COOK_SLOT": "Coloque itens para cozinhar",
    "FUEL_SLOT": "Coloque combustível para cozinhar",
    "CRAFT_SLOT": "Coloque itens para fabricar",
    "NO_RECIPES": "Estes itens não formam nenhuma receita",
    "HOVER_OVER_ENTITY": "Usar {1}",
    "OPEN_DOOR": "Abrir porta",
    "CLOSE_DOOR": "Fechar porta",
    "SLEEP": "Dormir",
    "WAKE_UP": "Acordar",
    "SWITCH_TO_BACKGROUND": "Mudar para o fundo",
    "SWITCH_TO_FOREGROUND": "Mudar para o primeiro plano",
    # colors
    "BLACK": "preto",
    "BLUE": "azul",
    "BROWN": "marrom",
    "CYAN": "ciano",
    "GREEN": "verde",
    "GREY": "cinza",
    "LIGHT_GREEN": "verde-claro",
    "ORANGE": "laranja",
    "PINK": "rosa",
    "PURPLE": "roxo",
    "RED": "vermelho",
    "VIOLET": "violeta",
    "WHITE": "branco",
    "YELLOW": "amarelo",
    # inventory
    "CRAFTING": "fabricação",
    "CHEST_STORAGE": "conteúdo do baú",
    "COOKING": "cozimento",
    "FUEL": "combustível",
    # items
    "BED": "cama",
    "BEDROCK": "rocha-mãe",
    "BOULDER": "rochedo",
    "BUCKET_EMPTY": "balde",
    "BUCKET_LAVA": "balde de lava",
    "BUCKET_WATER": "balde de água",
    "BULB_FLOWER": "flor de bulbo",
    "BUSH": "arbusto",
    "BUSH_DESERT": "arbusto seco",
    "CACTUS": "cacto",
    "CACTUS_FLOWER": "flor de cacto",
    "CHEST": "baú",
    "CHEST_BATTERED": "baú surrado",
    "COAL_ORE": "minério de carvão",
    "COAL": "carvão",
    "CHARCOAL": "carvão vegetal",
    "COBWEB": "teia de aranha",
    "COBBLESTONE": "pedregulho",
    "COIN_COPPER": "moeda de cobre",
    "COIN_GOLD": "moeda de ouro",
    "COTTON": "algodão",
    "COPPER_ORE": "minério de cobre",
    "COPPER_BLOCK": "tijolos de cobre",
    "COPPER": "cobre",
    "DIAMOND": "diamante",
    "DIAMOND_ORE": "minério de diamante",
    "DIRT": "terra",
    "DIRT_GRASS": "terra",
    "DOOR": "porta",
    "DOOR_WOOD_BIRCH": "porta de bétula",
    "DOOR_WOOD_ORANGE": "porta de madeira desconhecida",
    "DOOR_WOOD_PINE": "porta de pinho",
    "CAMPFIRE": "fogueira",
    "FLOWER_TALL_1": "flor",
    "FLOWER_TALL_2": "flor",
    "FLOWERS_RED": "flores vermelhas",
    "FLOWERS_YELLOW": "flores amarelas",
    "GOLD": "ouro",
    "GOLD_BLOCK": "tijolos de ouro",
    "GOLD_ORE": "minério de ouro",
    "GRASS": "grama",
    "GRAVEL": "cascalho",
    "IRON": "ferro",
    "IRON_BLOCK": "tijolos de ferro",
    "IRON_ORE": "minério de ferro",
    "LADDER": "escada",
    "LAVA": "lava",
    "LEAVES_BIRCH": "folhas",
    "LEAVES_PINE": "folhas",
    "LEAVES_ORANGE": "folhas",
    "LEAVES_ORANGE_CORD": "cipó de árvore",
    "MOSSY_COBBLESTONE": "pedregulho musgoso",
    "MOSSY_STONE_BRICKS": "tijolos de pedra musgosos",
    "MUSHROOMS": "cogumelos",
    "NOTHING": "nada",
    "OBSIDIAN": "obsidiana",
    "ORANGE_TREE_FLOWER": "flor azul",
    "PEBBLED_DIRT": "terra com seixos",
    "PEBBLED_SAND": "areia com seixos",
    "SAND": "areia",
    "SANDSTONE": "arenito",
    "SAPLING": "muda",
    "SNOW": "neve",
    "SPIKES": "espinhos",
    "STICK": "graveto",
    "STRING": "linha",
    "STONE": "rocha",
    "STONE_BRICKS": "tijolos de pedra",
    "STONE_ROCK": "pedra",
    "TORCH": "tocha",
    "VINE": "trepadeira",
    "VINES": "trepadeiras",
    "WATER": "água",
    "WOOD_BIRCH": "madeira de bétula",
    "WOOD_ORANGE": "madeira desconhecida",
    "WOOD_PINE": "madeira de pinho",
    "WOOD_PLANKS": "tábuas de madeira",
    "WOOL": "lã",
    "WOOD_PICKAXE": "picareta de madeira",
    "STONE_PICKAXE": "picareta de pedra",
    "IRON_PICKAXE": "picareta de ferro",
    "DIAMOND_PICKAXE": "picareta de diamante",
    "WOOD_SHOVEL": "pá de madeira",
    "STONE_SHOVEL": "pá de pedra",
    "IRON_SHOVEL": "pá de ferro",
    "DIAMOND_SHOVEL": "pá de diamante",
    "WOOD_AXE": "machado de madeira",
    "STONE_AXE": "machado de pedra",
    "IRON_AXE": "machado de ferro",
    "DIAMOND_AXE": "machado de diamante",
    "WOOD_SWORD": "espada de madeira",
    "STONE_SWORD": "espada de pedra",
    "IRON_SWORD": "espada de ferro",
    "DIAMOND_SWORD": "espada de diamante",
}

CREDIT = "Quenbrook"

# (file code, own name, contributors, texts or None for English, extra items)
LANGUAGES = [
    ("en-US", "English", [], None, {}),
    ("es-MX", "Español", [CREDIT], ES_MX, {}),
    ("de", "Deutsch", [CREDIT], DE, DE_EXTRA_ITEMS),
    ("pt-BR", "Português", [CREDIT], PT_BR, {}),
]

# What the game font can draw, and the advance of each glyph in pixels at
# text size 33. Rows of the font sheet, top to bottom.
FONT_ROWS = [
    ("ABCDEFGHIJKLMNOP", "13 13 13 13 13 12 13 13 6 13 13 14 19 13 13 13"),
    ("QRSTUVWXYZ ", "13 13 13 12 13 13 19 13 13 13 11"),
    ("abcdefghijklmnop", "13 13 13 13 13 11 13 13 6 8 13 6 19 13 13 13"),
    ("qrstuvwxyz", "13 11 13 12 13 13 19 13 13 13"),
    ("0123456789", "13 11 13 13 13 13 13 13 13 13"),
    ("~!@#$%^&*()_-+=[", "18 6 15 17 13 27 10 13 15 9 9 21 13 17 17 12"),
    ("]{}|\\;:'\",.<>?/`", "12 12 12 6 14 6 6 6 11 6 6 15 15 13 14 8"),
    ("™", "20"),
    ("ÄÁÀÃÂÅÆÇŒßËÉÈẼÊÏ", "13 13 13 14 13 13 19 13 19 13 13 13 13 14 13 11"),
    ("ÍÌĨÎÑÖÓÒÕÔØÜÚÙŨÛ", "8 8 11 10 14 13 13 13 14 13 13 13 13 13 13 13"),
    ("Ÿ", "13"),
    ("äáàãâåæçëéèẽêïíì", "13 13 13 14 13 13 19 13 13 13 13 13 13 11 8 8"),
    ("ĩîñöóòõôøœüúùũûÿ", "9 10 14 13 13 13 14 13 13 19 13 13 13 13 13 13"),
]
ADVANCE = {}
for chars, offsets in FONT_ROWS:
    for ch, off in zip(chars, offsets.split()):
        ADVANCE.setdefault(ch, int(off))
# Correct Spanish punctuation the font lacks; layout skips it harmlessly.
SKIPPED_BY_FONT = set("¿¡")

PLACEHOLDER = re.compile(r"\{[0-9]+\}")


def build_tables():
    english = {section: {k: english_text(section, k) for k in keys}
               for section, keys in SECTIONS}
    tables = {}
    for code, own_name, contributors, texts, extra_items in LANGUAGES:
        strings = {}
        for section, keys in SECTIONS:
            if texts is None:
                strings[section] = dict(english[section])
                continue
            missing = [k for k in keys if k not in texts]
            if missing:
                raise SystemExit(f"{code}: missing {missing}")
            strings[section] = {k: texts[k] for k in keys}
        if texts is not None:
            known = {k for _, keys in SECTIONS for k in keys}
            stray = sorted(set(texts) - known)
            if stray:
                raise SystemExit(f"{code}: keys without a section {stray}")
        strings["items"].update(extra_items)
        for section, keys in SECTIONS:
            for k in keys:
                check_text(code, k, strings[section][k], english[section][k])
        tables[code] = {
            "info": {"language": own_name, "iso639_1": code,
                     "contributors": contributors},
            "strings": strings,
        }
    return tables


def check_text(code, key, text, english):
    if sorted(PLACEHOLDER.findall(text)) != sorted(PLACEHOLDER.findall(english)):
        raise SystemExit(f"{code} {key}: placeholders differ from English")
    if text.count("\n") != english.count("\n"):
        raise SystemExit(f"{code} {key}: line breaks differ from English")
    if english and not text:
        raise SystemExit(f"{code} {key}: empty")
    bad = sorted({c for c in text
                  if c not in ADVANCE and c != "\n" and c not in SKIPPED_BY_FONT})
    if bad:
        raise SystemExit(f"{code} {key}: the game font cannot draw {bad}")


def render(table):
    return json.dumps(table, ensure_ascii=False, indent="\t") + "\n"


def text_width(text, size):
    """Widest line in pixels; a placeholder counts as a 12-letter name."""
    widest = 0
    for line in text.split("\n"):
        units = sum(ADVANCE.get(c, 0) for c in PLACEHOLDER.sub("", line))
        units += 12 * 13 * len(PLACEHOLDER.findall(line))
        widest = max(widest, units)
    return widest * size / 33


# Places where a text has a fixed room, in pixels: (keys, text size, room).
# Menu bars are 250 pixels wide and their labels start 50 pixels in; small
# buttons are (cells + 2) x 16 pixels wide with their labels centred.
FIT_PLACES = [
    (["PLAY_BUTTON", "SETTINGS", "INFO", "CREDITS", "BACK_BUTTON",
      "SINGLEPLAYER", "MULTIPLAYER", "UNPAUSE", "SAVE_AND_QUIT",
      "LOAD_TEXTURES", "DEFAULT_TEXTURES", "CANCEL", "NO"], 26.4, 190),
    (["GRAPHICS_OPTIONS", "CONTROLS", "LANGUAGES", "TEXTURE_PACKS"], 22, 192),
    (["SMOOTH", "BLOCKY", "ON", "OFF", "MAXIMUM", "REDUCED", "MINIMUM"], 22, 90),
    (["RIGHT_CLICK", "SHIFT_CLICK", "HOLD_CLICK"], 22, 138),
    (["SURVIVAL", "CREATIVE", "YES", "OKAY", "BACK_BUTTON"], 22, 154),
    (["BLOCK_BORDERS"], 20, 145),
    (["RIGHT_CLICK_INFO", "SHIFT_CLICK_INFO", "HOLD_CLICK_INFO"], 15, 438),
    (["TMP_TEXTURE_PACK_HELP"], 20, 660),
    (["TMP_HELP_TEXT"], 20, 880),
    (["WORLD_FAILED_TO_LOAD", "INFORMATION_FOR_WORLD", "EDIT_SAVE_INFO"],
     20, 385),
    (["CONFIRM_DELETE_WORLD"], 20, 585),
    (["NO_RECIPES"], 15, 250),
    (["SAVE_WARNING"], 20, 560),
    # The pause page's words of a save that failed, right of its buttons.
    (["SAVE_FAILED"], 20, 660),
]


def report_fit(tables):
    worst = 0
    for code, table in tables.items():
        flat = {k: v for sec in table["strings"].values() for k, v in sec.items()}
        for keys, size, room in FIT_PLACES:
            for k in keys:
                w = text_width(flat[k], size)
                if w > room:
                    worst += 1
                    print(f"{code:6} {k:24} {w:6.1f} > {room} px: {flat[k]!r}")
    print("all texts fit" if worst == 0 else f"{worst} texts may not fit")


def main(argv):
    tables = build_tables()
    if "--fit" in argv:
        report_fit(tables)
        return 0
    stale = []
    for code, table in tables.items():
        path = os.path.join(OUT_DIR, code + ".json")
        data = render(table).encode("utf-8")
        if "--check" in argv:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
            continue
        os.makedirs(OUT_DIR, exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        print("stale: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
