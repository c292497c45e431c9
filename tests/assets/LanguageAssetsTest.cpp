// Checks the shipped language tables and sounds: the English texts, that
// every translation carries the same keys, placeholders and line breaks, and
// that the texts only use characters the game font can draw.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

// Builds a path under the assets folder of the source tree. STONEWICK_SOURCE_DIR must be defined
// as a string literal when this file is compiled, or the file will not build.
std::string assetPath(const std::string& relative) {
    return std::string(STONEWICK_SOURCE_DIR) + "/assets/" + relative;
}

// Returns the whole file as raw bytes; binary mode keeps "\r\n" and UTF-8 bytes as they are. A
// file that cannot be opened adds a non-fatal failure and yields an empty string, so the caller
// keeps running and reports its own failure next.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot open " << path;
        return {};
    }
    // The two istreambuf_iterators copy every byte up to end of file, whitespace included.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads assets/languages/<code>.json. A missing file gives empty text, and json::parse throws on
// it just as it does on malformed JSON.
json loadLanguage(const std::string& code) {
    return json::parse(readFile(assetPath("languages/" + code + ".json")));
}

using SectionTexts = std::vector<std::pair<std::string, std::string>>;

// The English table, section by section, in file order.
const std::vector<std::pair<std::string, SectionTexts>> kEnglish = {
    {"main_menu", {
        {"TRANSLATION_BY", ""},
        {"CREDITS", "Credits"},
        {"TRANSLATORS", "Translators"},
        {"FONT", "Font"},
        {"VERSION_ALPHA", "Alpha"},
        {"BY_QUENBROOK", "By: Quenbrook"},
        {"NEW_UPDATE", "New update!"},
        {"PLAY_BUTTON", "Play"},
        {"CLICK_TO_PLAY", "Click to play"},
        {"SELECT_GAME_TYPE", "Select game type"},
        {"SINGLEPLAYER", "Singleplayer"},
        {"SURVIVAL", "Survival"},
        {"CREATIVE", "Creative"},
        {"MULTIPLAYER", "Multiplayer"},
        {"GRAPHICS_OPTIONS", "Graphics/Quality"},
        {"CONTROLS", "Controls"},
        {"BLOCK_BORDERS", "Block borders"},
        {"PARTICLES", "Particles"},
        {"LIGHTING_RESOLUTION", "Lighting resolution"},
        {"TARGET_FPS", "Target FPS"},
        {"SMOOTH", "Smooth"},
        {"4x4", "4x4"},
        {"2x2", "2x2"},
        {"BLOCKY", "Blocky"},
        {"ON", "On"},
        {"OFF", "Off"},
        {"MAXIMUM", "Maximum"},
        {"REDUCED", "Reduced"},
        {"MINIMUM", "Minimum"},
        {"MOUSE_INTERACTION", "Mouse interaction"},
        {"RIGHT_CLICK", "Right-click"},
        {"SHIFT_CLICK", "Shift-click"},
        {"HOLD_CLICK", "Click and hold"},
        {"RIGHT_CLICK_INFO", "Use left-mouse to mine and fight.\nUse right-mouse to place items or to interact."},
        {"SHIFT_CLICK_INFO", "Use left-mouse to mine and fight.\nHold shift and use left-mouse to place items or to interact."},
        {"HOLD_CLICK_INFO", "Hold left-mouse to mine, fight, and place in empty areas.\nTap left-mouse to place."},
        {"TEXTURE_PACKS", "Texture packs"},
        {"LOAD_TEXTURES", "Load textures"},
        {"USING_DEFAULT_TEXTURES", "You are now using default textures!"},
        {"DEFAULT_TEXTURES", "Default textures"},
        {"INFO", "Info"},
        {"BACK_BUTTON", "Back"},
        {"YES", "Yes"},
        {"NO", "No"},
        {"OKAY", "Okay"},
        {"CANCEL", "Cancel"},
        {"SAVE_AND_QUIT", "Save and quit"},
        {"SAVE_FAILED", "The world could not be saved! You are still in it, and nothing is lost.\nFix the fault below, then press Save and quit again."},
        {"SAVE_FAILED_AT_EXIT", "The world could not be saved before the game closed.\nWhat was played since its last save is lost."},
        {"PAUSE", "Pause"},
        {"PAUSED", "Paused"},
        {"UNPAUSE", "Unpause"},
        {"HELP", "Help"},
        {"SETTINGS", "Settings"},
        {"LANGUAGES", "Languages"},
        {"SAVE_WARNING", "Do not exit when this icon is showing!"},
        {"GENERATING", "Generating"},
        {"JOINING_MULTIPLAYER", "Joining multiplayer"},
        {"ERROR", "Error!"},
        {"SUCCESS", "Yay!"},
        {"UNKNOWN_DATE", "Before now..."},
        {"UNKNOWN_VALUE", "Unknown!"},
        {"NOT_KNOWN_YET", "Not known yet"},
        {"NO_SAVED_WORLDS", "There are no saved worlds yet."},
        {"CREATE_NEW_WORLD", "Create a new world."},
        {"UNTITLED_WORLD", "Nameless"},
        {"CONFIRM_DELETE_WORLD", "Are you sure you want to delete this world?"},
        {"CONFIRM_LOAD_FUTURE", "This save file is from an unknown, or future date.\nData may be lost. Are you sure you want to load?"},
        {"WORLD_FAILED_TO_LOAD", "'{1}' failed to load!\nIt probably wasn't saved properly.\nWould you like to delete this world?"},
        {"WORLD_CANNOT_OPEN_NOW", "'{1}' cannot be opened now:\n{2}\nNothing of it was changed. Try again later."},
        {"INFORMATION_FOR_WORLD", "Information for '{1}':"},
        {"SAVE_DIRECTORY", "Save directory"},
        {"DATE_CREATED", "Date created"},
        {"DATE_LAST_OPENED", "Date last opened"},
        {"VERSION_CREATED", "Version created"},
        {"VERSION_LAST_OPENED", "Version last opened"},
        {"SEED_NUMBER", "Seed number"},
        {"SPAWN_POINT", "Spawn point"},
        {"EDIT_SAVE_INFO", "Edit save information for '{1}':"},
        {"WORLD_NAME", "World name"},
        {"TEXTURE_PACK_SUCCESS", "The texture pack loaded successfully!"},
        {"TEXTURE_PACK_ERROR_SIZE", "The image resolution must be {1}x{2}."},
        {"TEXTURE_PACK_ERROR", "Something went wrong while loading the file."},
        {"TMP_HELP_TEXT", "Welcome to Stonewick 2!\nThe game is in alpha. Expect bugs - and not the crawly kind!\nIt may be laggy, glitchy, broken, and unfinished. It's okay :)\n\nThere currently is no help or manual. Challenge accepted?\n\nFollow Stonewick 2 on Twitter and Discord for updates!"},
        {"TMP_TEXTURE_PACK_HELP", "To load textures from a file on the internet, just paste the URL into the dialogue.\nMake sure the texture pack is updated for the current version of the game."},
    }},
    {"tooltips", {
        {"COOK_SLOT", "Place items to cook"},
        {"FUEL_SLOT", "Place fuel to cook"},
        {"CRAFT_SLOT", "Place items to craft"},
        {"NO_RECIPES", "These items do not craft into anything"},
        {"HOVER_OVER_ENTITY", "Use {1}"},
        {"OPEN_DOOR", "Open door"},
        {"CLOSE_DOOR", "Close door"},
        {"SLEEP", "Sleep"},
        {"WAKE_UP", "Wake up"},
        {"SWITCH_TO_BACKGROUND", "Switch to background"},
        {"SWITCH_TO_FOREGROUND", "Switch to foreground"},
    }},
    {"colors", {
        {"BLACK", "black"},
        {"BLUE", "blue"},
        {"BROWN", "brown"},
        {"CYAN", "cyan"},
        {"GREEN", "green"},
        {"GREY", "grey"},
        {"LIGHT_GREEN", "light green"},
        {"ORANGE", "orange"},
        {"PINK", "pink"},
        {"PURPLE", "purple"},
        {"RED", "red"},
        {"VIOLET", "violet"},
        {"WHITE", "white"},
        {"YELLOW", "yellow"},
    }},
    {"inventory", {
        {"CRAFTING", "crafting"},
        {"CHEST_STORAGE", "chest storage"},
        {"COOKING", "cooking"},
        {"FUEL", "fuel"},
    }},
    {"items", {
        {"BED", "bed"},
        {"BEDROCK", "bedrock"},
        {"BOULDER", "boulder"},
        {"BUCKET_EMPTY", "bucket"},
        {"BUCKET_LAVA", "lava bucket"},
        {"BUCKET_WATER", "water bucket"},
        {"BULB_FLOWER", "bulb flower"},
        {"BUSH", "bush"},
        {"BUSH_DESERT", "dead bush"},
        {"CACTUS", "cactus"},
        {"CACTUS_FLOWER", "cactus flower"},
        {"CHEST", "chest"},
        {"CHEST_BATTERED", "battered chest"},
        {"COAL_ORE", "coal ore"},
        {"COAL", "coal"},
        {"CHARCOAL", "charcoal"},
        {"COBWEB", "cobweb"},
        {"COBBLESTONE", "cobblestone"},
        {"COIN_COPPER", "copper coin"},
        {"COIN_GOLD", "gold coin"},
        {"COTTON", "cotton"},
        {"COPPER_ORE", "copper ore"},
        {"COPPER_BLOCK", "copper bricks"},
        {"COPPER", "copper"},
        {"DIAMOND", "diamond"},
        {"DIAMOND_ORE", "diamond ore"},
        {"DIRT", "dirt"},
        {"DIRT_GRASS", "dirt"},
        {"DOOR", "door"},
        {"DOOR_WOOD_BIRCH", "birch wood door"},
        {"DOOR_WOOD_ORANGE", "unknown wood door"},
        {"DOOR_WOOD_PINE", "pine wood door"},
        {"CAMPFIRE", "campfire"},
        {"FLOWER_TALL_1", "flower"},
        {"FLOWER_TALL_2", "flower"},
        {"FLOWERS_RED", "red flowers"},
        {"FLOWERS_YELLOW", "yellow flowers"},
        {"GOLD", "gold"},
        {"GOLD_BLOCK", "gold bricks"},
        {"GOLD_ORE", "gold ore"},
        {"GRASS", "grass"},
        {"GRAVEL", "gravel"},
        {"IRON", "iron"},
        {"IRON_BLOCK", "iron bricks"},
        {"IRON_ORE", "iron ore"},
        {"LADDER", "ladder"},
        {"LAVA", "lava"},
        {"LEAVES_BIRCH", "leaves"},
        {"LEAVES_PINE", "leaves"},
        {"LEAVES_ORANGE", "leaves"},
        {"LEAVES_ORANGE_CORD", "tree cord"},
        {"MOSSY_COBBLESTONE", "mossy cobblestone"},
        {"MOSSY_STONE_BRICKS", "mossy stone bricks"},
        {"MUSHROOMS", "mushrooms"},
        {"NOTHING", "nothing"},
        {"OBSIDIAN", "obsidian"},
        {"ORANGE_TREE_FLOWER", "blue flower"},
        {"PEBBLED_DIRT", "pebbled dirt"},
        {"PEBBLED_SAND", "pebbled sand"},
        {"SAND", "sand"},
        {"SANDSTONE", "sandstone"},
        {"SAPLING", "sapling"},
        {"SNOW", "snow"},
        {"SPIKES", "spikes"},
        {"STICK", "stick"},
        {"STRING", "string"},
        {"STONE", "rock"},
        {"STONE_BRICKS", "stone bricks"},
        {"STONE_ROCK", "stone"},
        {"TORCH", "torch"},
        {"VINE", "vine"},
        {"VINES", "vines"},
        {"WATER", "water"},
        {"WOOD_BIRCH", "birch wood"},
        {"WOOD_ORANGE", "unknown wood"},
        {"WOOD_PINE", "pine wood"},
        {"WOOD_PLANKS", "wood planks"},
        {"WOOL", "wool"},
        {"WOOD_PICKAXE", "wood pickaxe"},
        {"STONE_PICKAXE", "stone pickaxe"},
        {"IRON_PICKAXE", "iron pickaxe"},
        {"DIAMOND_PICKAXE", "diamond pickaxe"},
        {"WOOD_SHOVEL", "wood shovel"},
        {"STONE_SHOVEL", "stone shovel"},
        {"IRON_SHOVEL", "iron shovel"},
        {"DIAMOND_SHOVEL", "diamond shovel"},
        {"WOOD_AXE", "wood axe"},
        {"STONE_AXE", "stone axe"},
        {"IRON_AXE", "iron axe"},
        {"DIAMOND_AXE", "diamond axe"},
        {"WOOD_SWORD", "wood sword"},
        {"STONE_SWORD", "stone sword"},
        {"IRON_SWORD", "iron sword"},
        {"DIAMOND_SWORD", "diamond sword"},
    }},
};

// Extra item keys allowed only in the German file. The key-set test adds them to the expected
// "items" keys for "de" only, and the placeholder test requires their German texts to be
// non-empty.
const std::set<std::string> kGermanOnlyItems = {"DANGLING_ROCKS", "STALAGMITE"};

// Pairs a file's code with the name the file must give itself: ownName is checked against
// info.language and code against info.iso639_1.
struct LanguageFile {
    const char* code;
    const char* ownName;
};

// Every shipped language file, English included. Used by tests that check each file on its own
// terms.
const LanguageFile kLanguages[] = {
    {"en-US", "English"}, {"es-MX", "Español"}, {"de", "Deutsch"}, {"pt-BR", "Português"}};

// kLanguages without English. Tests that compare a file against kEnglish iterate this list, so
// English is never compared with itself.
const LanguageFile kTranslations[] = {
    {"es-MX", "Español"}, {"de", "Deutsch"}, {"pt-BR", "Português"}};

// Every character of the game font's sheet.
const char* const kFontCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz0123456789"
    "~!@#$%^&*()_-+=[]{}|\\;:'\",.<>?/`™"
    "ÄÁÀÃÂÅÆÇŒßËÉÈẼÊÏÍÌĨÎÑÖÓÒÕÔØÜÚÙŨÛŸ"
    "äáàãâåæçëéèẽêïíìĩîñöóòõôøœüúùũûÿ";

// Spanish opening marks: correct in the text, skipped by the font's layout.
const char* const kSkippedMarks = "¿¡";

// Turns UTF-8 bytes into code points without checking them. The lead byte picks how many
// continuation bytes follow: below 0x80 none, below 0xE0 one, below 0xF0 two, otherwise three.
// Example: "ä" is C3 A4, so extra is 1, cp starts as C3 & 1F = 0x03, then (0x03 << 6) | (A4 & 3F)
// = 0xC0 | 0x24 = 0xE4.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // 0x3F >> extra gives the lead byte's payload mask: 0x1F for two-byte, 0x0F for three-byte
        // and 0x07 for four-byte sequences.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Collects every token made of braces around digits only, such as "{1}". A multiset keeps repeats,
// so a translation that drops one of two "{1}" no longer compares equal.
std::multiset<std::string> placeholders(const std::string& text) {
    std::multiset<std::string> found;
    // The next search starts at open + 1, not after the close. In "{a{1}" the first brace yields
    // "a{1", which is rejected, and the second brace still finds "{1}". A '{' with no later '}'
    // ends the scan.
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        const std::string inner = text.substr(open + 1, close - open - 1);
        const bool digits = std::all_of(inner.begin(), inner.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
        if (!inner.empty() && digits) {
            found.insert(text.substr(open, close - open + 1));
        }
    }
    return found;
}

// Key names of one JSON section. As a set it ignores order, so file order never affects a
// comparison.
std::set<std::string> keysOf(const json& section) {
    std::set<std::string> keys;
    for (const auto& item : section.items()) keys.insert(item.key());
    return keys;
}

// Finds the section by a linear search of kEnglish. An unknown section name yields an empty set.
std::set<std::string> englishKeys(const std::string& section) {
    for (const auto& [name, texts] : kEnglish) {
        if (name != section) continue;
        std::set<std::string> keys;
        for (const auto& entry : texts) keys.insert(entry.first);
        return keys;
    }
    return {};
}

// Each file must parse and have its own name and code in info. contributors must be an array that
// is empty exactly for en-US, so every translation names at least one contributor. strings must
// hold exactly the five sections, each text being a string. An ASSERT failure here stops the whole
// test, not just that language.
TEST(LanguageAssets, EveryFileHasItsInfoAndTheFiveSectionsOfTexts) {
    for (const auto& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        json file;
        ASSERT_NO_THROW(file = loadLanguage(lang.code));
        EXPECT_EQ(file.at("info").at("language"), lang.ownName);
        EXPECT_EQ(file.at("info").at("iso639_1"), lang.code);
        const json& contributors = file.at("info").at("contributors");
        ASSERT_TRUE(contributors.is_array());
        EXPECT_EQ(contributors.empty(), std::string(lang.code) == "en-US");

        std::set<std::string> sections;
        for (const auto& section : file.at("strings").items()) {
            sections.insert(section.key());
            for (const auto& text : section.value().items()) {
                EXPECT_TRUE(text.value().is_string()) << text.key();
            }
        }
        EXPECT_EQ(sections, (std::set<std::string>{"main_menu", "tooltips", "colors",
                                                   "inventory", "items"}));
    }
}

// The English file must match kEnglish both ways: the key sets are equal, so keys missing from
// either side fail, and each text is equal byte for byte.
TEST(LanguageAssets, EnglishHasExactlyTheHouseTexts) {
    const json strings = loadLanguage("en-US").at("strings");
    size_t total = 0;
    for (const auto& [section, texts] : kEnglish) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(strings.contains(section));
        EXPECT_EQ(keysOf(strings.at(section)), englishKeys(section));
        for (const auto& [key, text] : texts) {
            ASSERT_TRUE(strings.at(section).contains(key)) << key;
            EXPECT_EQ(strings.at(section).at(key).get<std::string>(), text) << key;
        }
        total += texts.size();
    }
    // 85 main_menu + 11 tooltips + 14 colors + 4 inventory + 94 items = 208. This guards the table
    // itself: adding or removing an entry in kEnglish fails here until the number is updated.
    EXPECT_EQ(total, 208u);
}

// Each translation must have exactly the English keys in each section, no more and none elsewhere.
// strings.at throws if a whole section is missing.
TEST(LanguageAssets, TranslationsHaveTheEnglishKeysInTheSameSections) {
    for (const auto& lang : kTranslations) {
        SCOPED_TRACE(lang.code);
        const json strings = loadLanguage(lang.code).at("strings");
        for (const auto& [section, texts] : kEnglish) {
            std::set<std::string> expected = englishKeys(section);
            // German alone may carry the extra item keys. Any other file holding them fails.
            if (std::string(lang.code) == "de" && section == "items") {
                expected.insert(kGermanOnlyItems.begin(), kGermanOnlyItems.end());
            }
            EXPECT_EQ(keysOf(strings.at(section)), expected) << section;
        }
    }
}

// value(key, "") turns a missing key into an empty text, so it fails as empty rather than
// throwing. TRANSLATION_BY is empty in English, but every translation must fill it in, because
// empty texts are rejected here.
TEST(LanguageAssets, TranslationsKeepPlaceholdersAndLineBreaks) {
    for (const auto& lang : kTranslations) {
        SCOPED_TRACE(lang.code);
        const json strings = loadLanguage(lang.code).at("strings");
        for (const auto& [section, texts] : kEnglish) {
            for (const auto& [key, english] : texts) {
                const auto translated = strings.at(section).value(key, std::string());
                EXPECT_FALSE(translated.empty()) << key;
                // Placeholders are compared as multisets, so a translation may reorder "{1}" and
                // "{2}" but must keep each one as many times.
                EXPECT_EQ(placeholders(translated), placeholders(english)) << key;
                // The number of '\n' must match, so a translated text keeps the same count of
                // lines.
                EXPECT_EQ(std::count(translated.begin(), translated.end(), '\n'),
                          std::count(english.begin(), english.end(), '\n'))
                    << key;
            }
        }
        // The German-only items are not in kEnglish, so their texts are checked for being present
        // separately.
        if (std::string(lang.code) == "de") {
            for (const auto& key : kGermanOnlyItems) {
                EXPECT_FALSE(strings.at("items").value(key, std::string()).empty()) << key;
            }
        }
    }
}

// All keys share one name space, so a key in two sections would silently
// take whichever text loads last.
TEST(LanguageAssets, NoKeyIsInTwoSections) {
    // A file's keys are gathered across all its sections. emplace fails for a key already seen,
    // and it->second then names the section that held it first.
    for (const auto& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        const json strings = loadLanguage(lang.code).at("strings");
        std::map<std::string, std::string> sectionOf;
        for (const auto& section : strings.items()) {
            for (const auto& text : section.value().items()) {
                const auto [it, fresh] = sectionOf.emplace(text.key(), section.key());
                EXPECT_TRUE(fresh) << text.key() << " in " << it->second << " and "
                                   << section.key();
            }
        }
    }
}

// The allowed set is the decoded font sheet, plus the Spanish opening marks, plus newline. Both
// the sheet and the texts go through the same decoder. This relies on the narrow literals above
// being stored as UTF-8.
TEST(LanguageAssets, TextsUseOnlyCharactersTheGameFontDraws) {
    std::set<char32_t> drawable;
    for (char32_t c : decodeUtf8(kFontCharacters)) drawable.insert(c);
    for (char32_t c : decodeUtf8(kSkippedMarks)) drawable.insert(c);
    drawable.insert(U'\n');
    for (const auto& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        const json strings = loadLanguage(lang.code).at("strings");
        for (const auto& section : strings.items()) {
            for (const auto& text : section.value().items()) {
                for (char32_t c : decodeUtf8(text.value().get<std::string>())) {
                    // A failure prints the key and the code point in hex, e.g. "U+e4" for ä, so
                    // the missing glyph can be found.
                    EXPECT_TRUE(drawable.count(c))
                        << text.key() << " has U+" << std::hex << static_cast<uint32_t>(c);
                }
            }
        }
    }
}

// The default name goes straight into the world-name box, which takes at
// most 25 letters, digits and a little punctuation.
TEST(LanguageAssets, DefaultWorldNameFitsTheNameBox) {
    const std::string allowed =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ /{}=`,;'.-\\";
    for (const auto& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        const auto name =
            loadLanguage(lang.code).at("strings").at("main_menu").at("UNTITLED_WORLD").get<std::string>();
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 25u);
        EXPECT_EQ(name.find_first_not_of(allowed), std::string::npos) << name;
    }
}

// Each sound file must be longer than four bytes and start with "OggS", the marker of an Ogg page.
// The size assertion also catches a file that readFile could not open, and it ends the test at the
// first such file.
TEST(SoundAssets, EachSoundIsAnOggStream) {
    for (const char* name : {"btn_down.ogg", "btn_over.ogg", "quenbrook-splash.ogg"}) {
        SCOPED_TRACE(name);
        const std::string bytes = readFile(assetPath(std::string("sfx/") + name));
        ASSERT_GT(bytes.size(), 4u);
        EXPECT_EQ(bytes.substr(0, 4), "OggS");
    }
}

}  // namespace
