"""The block and item sheet textures.png: which picture each id gets.

Ids, sizes and flips follow the game's atlas description; positions are ours.
"""
from . import blocks as B
from . import plants as PL
from . import items as I
from . import palette as P
from .canvas import new

# (id, width, height in cells, flipX, flipY, id whose square it reuses)
TEXTURES = [
    ('missing',), ('stone',), ('stone_slate',), ('stone_syenite',), ('stone_gneiss',),
    ('stone_bricks_x',), ('stone_basalt_column',), ('stone_basalt_column_top',), ('rock',),
    ('boulder', 3, 2), ('spikes_floor',), ('spikes_ceiling', 1, 1, False, True, 'spikes_floor'),
    ('cobblestone',), ('cobblestone_moss',), ('stone_bricks',), ('stone_bricks_moss',),
    ('wood_pine',), ('leaves_pine',), ('planks_pine',), ('wood_birch',), ('leaves_birch',),
    ('planks_birch',), ('wood_orange',), ('leaves_orange',), ('planks_orange',),
    ('leaves_orange_flower',), ('flower_orange_tree',), ('vines_orange',), ('vines_orange_bottom',),
    ('torch',), ('torch1',), ('torch2', 1, 1, True, False, 'torch1'),
    ('dirt',), ('dirt_gravel',), ('dirt_grass',), ('dirt_grass11',), ('dirt_grass12',),
    ('dirt_grass21',), ('dirt_grass22',), ('bush',), ('bush_desert',), ('grass_tall',),
    ('grass_medium',), ('grass_short',), ('grass_double', 1, 2), ('flower_patch_yellow',),
    ('flower_patch_red',), ('flower_bulb',), ('flower_red_monocot', 1, 2), ('cotton_large', 2, 2),
    ('cotton_small', 1, 2), ('mushrooms',), ('mushrooms1',),
    ('mushrooms2', 1, 1, True, False, 'mushrooms1'), ('mushroom_tall', 1, 2), ('sand',),
    ('sand_gravel',), ('cactus',), ('cactus_cap',), ('cactus_cap_flower',), ('cactus_flower',),
    ('cactus_branches_left',), ('cactus_branches_right',), ('cactus_branches_left_and_right',),
    ('cactus_connects_right',), ('cactus_connects_left',), ('cobweb1', 1, 2),
    ('cobweb2', 1, 2, True, False, 'cobweb1'), ('cobweb3', 1, 2, False, True, 'cobweb1'),
    ('cobweb4', 1, 2, True, True, 'cobweb1'), ('sandstone',), ('bedrock',), ('coal_ore',),
    ('iron_ore',), ('gold_ore',), ('diamond_ore',), ('copper_ore',), ('vine',), ('vines',),
    ('roots_plant1',), ('roots_plant2',), ('gravel',), ('obsidian',), ('tnt',), ('sapling_pine',),
    ('sapling_birch',), ('sapling_orange',), ('water',), ('water1',), ('water2',), ('water3',),
    ('water4',), ('lava',), ('lava1',), ('lava2',), ('lava3',), ('lava4',), ('wool',), ('stick',),
    ('coal',), ('charcoal',), ('iron_ingot',), ('gold_ingot',), ('copper_ingot',), ('diamond',),
    ('cotton',), ('cotton_drop',), ('string',), ('rock_drop',), ('bucket_empty',),
    ('bucket_water',), ('bucket_lava',), ('chest_battered',), ('chest_battered_open',),
    ('chest',), ('chest_open',), ('campfire', 3, 2), ('campfire_lit', 3, 2), ('campfire_drop',),
    ('door_wood_pine', 1, 2), ('door_wood_pine_closed', 1, 2), ('door_wood_pine_drop',),
    ('door_wood_birch', 1, 2), ('door_wood_birch_closed', 1, 2), ('door_wood_birch_drop',),
    ('door_wood_orange', 1, 2), ('door_wood_orange_closed', 1, 2), ('door_wood_orange_drop',),
    ('bed', 2, 1), ('bed_drop',), ('ladder_wood',), ('coin_copper',), ('coin_gold',),
    ('iron_block',), ('gold_block',), ('copper_block',),
    ('pickaxe_wood',), ('pickaxe_stone',), ('pickaxe_iron',), ('pickaxe_diamond',),
    ('shovel_wood',), ('shovel_stone',), ('shovel_iron',), ('shovel_diamond',),
    ('axe_wood',), ('axe_stone',), ('axe_iron',), ('axe_diamond',),
    ('sword_wood',), ('sword_stone',), ('sword_iron',), ('sword_diamond',),
    ('blockSelector1',), ('blockSelector2',), ('blockSelector3',),
    ('heartFull',), ('heartHalf',), ('heartEmpty',), ('airFull',), ('airHalf',), ('airEmpty',),
] + [('break%d' % k,) for k in range(1, 8)]


# The order in which squares are laid out on the sheet (first fit, row by
# row), grouped so that a pack author finds related pictures side by side.
SHEET_ORDER = [
    # ground and building blocks
    'missing', 'stone', 'stone_slate', 'stone_syenite', 'stone_gneiss', 'stone_basalt_column',
    'stone_basalt_column_top', 'cobblestone', 'cobblestone_moss', 'stone_bricks', 'stone_bricks_moss',
    'stone_bricks_x', 'sandstone', 'bedrock', 'obsidian', 'gravel', 'dirt', 'dirt_gravel', 'dirt_grass',
    'dirt_grass11', 'dirt_grass12', 'dirt_grass21', 'dirt_grass22', 'sand', 'sand_gravel', 'tnt', 'wool',
    'iron_block', 'gold_block', 'copper_block', 'ladder_wood', 'torch',
    # ores, liquids, trees
    'coal_ore', 'iron_ore', 'gold_ore', 'diamond_ore', 'copper_ore',
    'water', 'water1', 'water2', 'water3', 'water4', 'lava', 'lava1', 'lava2', 'lava3', 'lava4',
    'wood_pine', 'leaves_pine', 'planks_pine', 'wood_birch', 'leaves_birch', 'planks_birch',
    'wood_orange', 'leaves_orange', 'leaves_orange_flower', 'planks_orange', 'vines_orange',
    'vines_orange_bottom', 'vine', 'vines', 'roots_plant1', 'roots_plant2', 'torch1',
    # tall things
    'boulder', 'campfire', 'campfire_lit', 'cotton_large', 'grass_double', 'flower_red_monocot',
    'cotton_small', 'mushroom_tall', 'cobweb1', 'door_wood_pine', 'door_wood_pine_closed',
    'door_wood_birch', 'door_wood_birch_closed', 'door_wood_orange', 'door_wood_orange_closed', 'bed',
    # small plants and cactus
    'rock', 'spikes_floor', 'bush', 'bush_desert', 'grass_tall', 'grass_medium', 'grass_short',
    'flower_patch_yellow', 'flower_patch_red', 'flower_bulb', 'mushrooms', 'mushrooms1',
    'sapling_pine', 'sapling_birch', 'sapling_orange', 'cactus', 'cactus_cap', 'cactus_cap_flower',
    'cactus_branches_left', 'cactus_branches_right', 'cactus_branches_left_and_right',
    'cactus_connects_right', 'cactus_connects_left',
    # items
    'stick', 'coal', 'charcoal', 'iron_ingot', 'gold_ingot', 'copper_ingot', 'diamond', 'coin_copper',
    'coin_gold', 'cotton', 'cotton_drop', 'string', 'rock_drop', 'flower_orange_tree', 'cactus_flower',
    'bucket_empty', 'bucket_water', 'bucket_lava', 'chest_battered', 'chest_battered_open', 'chest',
    'chest_open', 'campfire_drop', 'door_wood_pine_drop', 'door_wood_birch_drop', 'door_wood_orange_drop',
    'bed_drop',
    'pickaxe_wood', 'pickaxe_stone', 'pickaxe_iron', 'pickaxe_diamond',
    'shovel_wood', 'shovel_stone', 'shovel_iron', 'shovel_diamond',
    'axe_wood', 'axe_stone', 'axe_iron', 'axe_diamond',
    'sword_wood', 'sword_stone', 'sword_iron', 'sword_diamond',
    # interface pieces drawn in the world and the HUD
    'blockSelector1', 'blockSelector2', 'blockSelector3', 'heartFull', 'heartHalf', 'heartEmpty',
    'airFull', 'airHalf', 'airEmpty',
] + ['break%d' % k for k in range(1, 8)]


def entries():
    """Normalised records: (id, w, h, flipX, flipY, source id)."""
    out = []
    for t in TEXTURES:
        tid = t[0]
        w = t[1] if len(t) > 1 else 1
        h = t[2] if len(t) > 2 else 1
        fx = t[3] if len(t) > 3 else False
        fy = t[4] if len(t) > 4 else False
        src = t[5] if len(t) > 5 else tid
        out.append((tid, w, h, fx, fy, src))
    return out


def pictures():
    """Id to picture for every id that owns a square of the sheet."""
    dirt = B.dirt()
    water = [B.water_frame(k) for k in range(4)]
    lava = [B.lava_frame(k) for k in range(4)]
    pics = {
        'missing': B.missing(),
        'stone': B.stone(),
        'stone_slate': B.stone_slate(),
        'stone_syenite': B.stone_syenite(),
        'stone_gneiss': B.stone_gneiss(),
        'stone_bricks_x': B.stone_bricks_x(),
        'stone_basalt_column': B.basalt_column(False),
        'stone_basalt_column_top': B.basalt_column(True),
        'rock': PL.rock(),
        'boulder': PL.boulder(),
        'spikes_floor': PL.spikes_floor(),
        'cobblestone': B.cobblestone(False),
        'cobblestone_moss': B.cobblestone(True),
        'stone_bricks': B.stone_bricks(False),
        'stone_bricks_moss': B.stone_bricks(True),
        'wood_pine': B.trunk(P.PINE_BARK, 'wood-pine', 'pine'),
        'leaves_pine': B.leaves(P.LEAF_PINE, 'leaves-pine', 0.12, 'needle'),
        'planks_pine': B.planks(P.PINE_PLANK, 'planks-pine'),
        'wood_birch': B.trunk(P.BIRCH_BARK, 'wood-birch', 'birch'),
        'leaves_birch': B.leaves(P.LEAF_BIRCH, 'leaves-birch', 0.14),
        'planks_birch': B.planks(P.BIRCH_PLANK, 'planks-birch'),
        'wood_orange': B.trunk(P.ORANGE_BARK, 'wood-orange', 'orange'),
        'leaves_orange': B.leaves(P.LEAF_ORANGE, 'leaves-orange', 0.1),
        'planks_orange': B.planks(P.ORANGE_PLANK, 'planks-orange'),
        'leaves_orange_flower': B.leaves_orange_flower(),
        'flower_orange_tree': I.orange_blossom(),
        'vines_orange': PL.vines_orange(False),
        'vines_orange_bottom': PL.vines_orange(True),
        'torch': PL.torch(),
        'torch1': PL.torch_wall(),
        'dirt': dirt,
        'dirt_gravel': B.dirt_gravel(),
        'dirt_grass': PL.dirt_grass(),
        'dirt_grass11': PL.dirt_grass_full(dirt, 1),
        'dirt_grass12': PL.dirt_grass_full(dirt, 2),
        'dirt_grass21': PL.dirt_grass_side(True),
        'dirt_grass22': PL.dirt_grass_side(False),
        'bush': PL.bush(),
        'bush_desert': PL.bush_desert(),
        'grass_tall': PL.tuft('grass-tall', (8, 13)),
        'grass_medium': PL.tuft('grass-medium', (5, 8)),
        'grass_short': PL.tuft('grass-short', (2, 4), 6),
        'grass_double': PL.grass_double(),
        'flower_patch_yellow': PL.flowers(P.YELLOW, '#a0522d', 'flowers-yellow'),
        'flower_patch_red': PL.flowers(P.RED[1:], '#ffd24a', 'flowers-red'),
        'flower_bulb': PL.flower_bulb(),
        'flower_red_monocot': PL.flower_red_monocot(),
        'cotton_large': PL.cotton_plant(32, 32, 'cotton-large', [(8, 9), (20, 6), (14, 14), (25, 13), (6, 17), (18, 19)]),
        'cotton_small': PL.cotton_plant(16, 32, 'cotton-small', [(6, 12), (10, 17), (5, 21)]),
        'mushrooms': PL.mushrooms_floor(),
        'mushrooms1': PL.mushrooms_wall(),
        'mushroom_tall': PL.mushroom_tall(),
        'sand': B.sand(),
        'sand_gravel': B.sand_gravel(),
        'cactus': PL.cactus(),
        'cactus_cap': PL.cactus_cap(False),
        'cactus_cap_flower': PL.cactus_cap(True),
        'cactus_flower': PL.cactus_flower_item(),
        'cactus_branches_left': PL.cactus_branches(True, False),
        'cactus_branches_right': PL.cactus_branches(False, True),
        'cactus_branches_left_and_right': PL.cactus_branches(True, True),
        'cactus_connects_right': PL.cactus_connects(True),
        'cactus_connects_left': PL.cactus_connects(False),
        'cobweb1': PL.cobweb(),
        'sandstone': B.sandstone(),
        'bedrock': B.bedrock(),
        'coal_ore': B.coal_ore(),
        'iron_ore': B.iron_ore(),
        'gold_ore': B.gold_ore(),
        'diamond_ore': B.diamond_ore(),
        'copper_ore': B.copper_ore(),
        'vine': PL.vine(),
        'vines': PL.vines(),
        'roots_plant1': PL.roots(1),
        'roots_plant2': PL.roots(2),
        'gravel': B.gravel(),
        'obsidian': B.obsidian(),
        'tnt': B.tnt(),
        'sapling_pine': PL.sapling('pine'),
        'sapling_birch': PL.sapling('birch'),
        'sapling_orange': PL.sapling('orange'),
        'water': water[0],
        'lava': lava[0],
        'wool': B.wool(),
        'stick': I.stick(),
        'coal': I.coal_item(False),
        'charcoal': I.coal_item(True),
        'iron_ingot': I.ingot(P.IRON),
        'gold_ingot': I.ingot(P.GOLD),
        'copper_ingot': I.ingot(P.COPPER),
        'diamond': I.diamond_item(),
        'cotton': PL.cotton_plant(16, 16, 'cotton-block', [(5, 4), (10, 7)]),
        'cotton_drop': I.cotton_drop(),
        'string': I.string_item(),
        'rock_drop': PL.rock_drop(),
        'bucket_empty': I.bucket(None),
        'bucket_water': I.bucket('water'),
        'bucket_lava': I.bucket('lava'),
        'chest_battered': I.chest(True, False),
        'chest_battered_open': I.chest(True, True),
        'chest': I.chest(False, False),
        'chest_open': I.chest(False, True),
        'campfire': I.campfire(False),
        'campfire_lit': I.campfire(True),
        'campfire_drop': I.campfire_drop(),
        'bed': I.bed(),
        'bed_drop': I.bed_drop(),
        'ladder_wood': B.ladder(),
        'coin_copper': I.coin(P.COPPER),
        'coin_gold': I.coin(P.GOLD),
        'iron_block': B.metal_block(P.IRON, 'iron-block'),
        'gold_block': B.metal_block(P.GOLD, 'gold-block'),
        'copper_block': B.metal_block(P.COPPER, 'copper-block'),
        'blockSelector1': I.block_selector(1),
        'blockSelector2': I.block_selector(2),
        'blockSelector3': I.block_selector(3),
        'heartFull': I.heart('full'),
        'heartHalf': I.heart('half'),
        'heartEmpty': I.heart('empty'),
        'airFull': I.air('full'),
        'airHalf': I.air('half'),
        'airEmpty': I.air('empty'),
    }
    for k in range(4):
        pics['water%d' % (k + 1)] = water[k]
        pics['lava%d' % (k + 1)] = lava[k]
    for kind in ('pine', 'birch', 'orange'):
        pics['door_wood_%s' % kind] = I.door(kind, False)
        pics['door_wood_%s_closed' % kind] = I.door(kind, True)
        pics['door_wood_%s_drop' % kind] = I.door_drop(kind)
    for kind in ('pickaxe', 'shovel', 'axe', 'sword'):
        for mat in ('wood', 'stone', 'iron', 'diamond'):
            pics['%s_%s' % (kind, mat)] = I.tool(kind, mat)
    for k in range(1, 8):
        pics['break%d' % k] = I.break_stage(k)
    return pics
