#!/usr/bin/python3
"""Lay out every texture of a pack at 4x with its name, plus a small scene.

    /usr/bin/python3 tools/contact_sheet.py [images folder] [output png]

Reads textures.json and its sheets the way the game does (flips, then the
compositing list over the unflipped snapshot), so what you see is what the
atlas holds. Also draws a little world at 2x with the border masks applied,
to judge tiling, contrast and how things read at play size.
"""
import json
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont


def load_pack(folder):
    with open(os.path.join(folder, 'textures.json'), encoding='utf-8') as f:
        desc = json.load(f)
    tex, order, groups = {}, [], []
    for image in desc['images']:
        meta = image['meta']
        u = meta.get('unit_size', 0)
        src = np.array(Image.open(os.path.join(folder, meta['file'])).convert('RGBA'))
        names = []
        for tid, r in image['textures'].items():
            w = int(u * r['width']) if 'width' in r else u
            h = int(u * r['height']) if 'height' in r else u
            x, y = int(r.get('x', 0) * u), int(r.get('y', 0) * u)
            pic = src[y:y + h, x:x + w].copy()
            if r.get('flipX') is True:
                pic = pic[:, ::-1]
            if r.get('flipY') is True:
                pic = pic[::-1]
            tex[tid] = pic
            order.append(tid)
            names.append(tid)
        groups.append((meta['file'], names))
    snapshot = {k: v.copy() for k, v in tex.items()}
    for key, layers in desc.get('compositing', {}).items():
        if key not in tex:
            continue
        h, w = tex[key].shape[:2]
        out = np.zeros((h, w, 4), dtype=np.float64)
        for layer in layers:
            lid = layer.get('id')
            if lid not in snapshot:
                continue
            l = np.zeros((h, w, 4))
            s = snapshot[lid][:h, :w]
            l[:s.shape[0], :s.shape[1]] = s
            a = l[..., 3:4] / 255.0
            out[..., :3] = l[..., :3] * a + out[..., :3] * (1 - a)
            out[..., 3:4] = 255 * (a + out[..., 3:4] / 255 * (1 - a))
        tex[key] = np.clip(np.rint(out), 0, 255).astype(np.uint8)
    return desc, tex, order, groups


def checker(w, h, a=(70, 74, 84), b=(88, 92, 102), s=8):
    ys, xs = np.mgrid[0:h, 0:w]
    m = ((xs // s + ys // s) % 2).astype(bool)
    img = np.zeros((h, w, 3), dtype=np.uint8)
    img[~m] = a
    img[m] = b
    return img


def over_rgb(bg, pic, x, y):
    if x < 0:
        pic, x = pic[:, -x:], 0
    if y < 0:
        pic, y = pic[-y:], 0
    h, w = pic.shape[:2]
    H, W = bg.shape[:2]
    x1, y1 = min(x + w, W), min(y + h, H)
    if x1 <= x or y1 <= y:
        return
    p = pic[:y1 - y, :x1 - x].astype(np.float64)
    a = p[..., 3:4] / 255.0
    d = bg[y:y1, x:x1].astype(np.float64)
    bg[y:y1, x:x1] = np.clip(np.rint(p[..., :3] * a + d * (1 - a)), 0, 255).astype(np.uint8)


def scale(pic, k):
    return pic.repeat(k, axis=0).repeat(k, axis=1)


def contact(tex, groups, font):
    cell_w, pad = 150, 10
    cols = 8
    blocks = []
    for file, names in groups:
        rows = []
        row, row_h = [], 0
        for tid in names:
            pic = tex[tid]
            k = 4 if max(pic.shape[:2]) <= 64 else (2 if max(pic.shape[:2]) <= 128 else 1)
            pw, ph = pic.shape[1] * k, pic.shape[0] * k
            span = max(1, int(math.ceil((pw + pad) / float(cell_w))))
            if sum(s for (_, _, s, _) in row) + span > cols:
                rows.append((row, row_h))
                row, row_h = [], 0
            row.append((tid, k, span, (pw, ph)))
            row_h = max(row_h, ph + 18)
        if row:
            rows.append((row, row_h))
        blocks.append((file, rows))
    total_h = sum(30 + sum(h + pad for (_, h) in rows) for (_, rows) in blocks) + pad
    W = cols * cell_w + pad
    img = np.zeros((total_h, W, 3), dtype=np.uint8)
    img[:] = (30, 32, 38)
    labels = []
    y = pad
    for file, rows in blocks:
        labels.append((pad, y + 6, file, (255, 220, 120)))
        y += 30
        for row, rh in rows:
            x = pad
            for (tid, k, span, (pw, ph)) in row:
                img[y:y + ph, x:x + pw] = checker(pw, ph)
                over_rgb(img, scale(tex[tid], k), x, y)
                labels.append((x, y + ph + 3, '%s %dx%d' % (tid, tex[tid].shape[1], tex[tid].shape[0]), (220, 224, 232)))
                x += span * cell_w
            y += rh + pad
    out = Image.fromarray(img)
    d = ImageDraw.Draw(out)
    for (x, yy, text, c) in labels:
        d.text((x, yy), text, fill=c, font=font)
    return out


# ------------------------------------------------------- a small world ---

WORLD = [
    # '.' is air; letters are blocks (see LEGEND); the bottom rows are underground
    "................................................",
    "................................................",
    "........PPP.........................OOO.........",
    ".......PPPPP.......................OOOOO........",
    "......PPPPPPP.........BBB.........OOOOOOO.......",
    ".......PPpPP.........BBBBB........OOfOfOO.......",
    "........PpP.........BBBbBBB.......OOoOOO........",
    ".........p...........BBbBB.........Vo.V.........",
    ".........p.............b...........V..V.........",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGss.sss",
    "DDDDDDDDDDDDDDDDD~~~~~DDDDDDDDDDDDDDDDDDDsssssss",
    "DDDDDvDDDDDDDDDDDD~~~DDDDDDDDDDDDDvDDDDDDYYYYYYY",
    "SSSSSDDDDDSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSYYYYYYY",
    "SSSSSSSSSSSSSScSSSSSS......SSSSSSSSgSSSSSSSSSSSS",
    "SSSSiSSSSSSS.............................SSSSSSS",
    "SSSSSSSSSSS...............................SSSSSS",
    "SSSSSSSSSSS..........SSSS.....LLLLL......SSSSSSS",
    "SSSSdSSSSSSSSSSSSSSSSSSSSSSSSLLLLLLLSSSSSSSSSSSS",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
]
LEGEND = {
    'G': 'dirt_grass', 'D': 'dirt', 'S': 'stone', 'v': 'dirt_gravel', 'c': 'coal_ore', 'i': 'iron_ore',
    'g': 'gold_ore', 'd': 'diamond_ore', '~': 'water', 'L': 'lava', 'X': 'bedrock', 's': 'sand',
    'Y': 'sandstone', 'P': 'leaves_pine', 'p': 'wood_pine', 'B': 'leaves_birch', 'b': 'wood_birch',
    'O': 'leaves_orange', 'f': 'leaves_orange_flower', 'o': 'wood_orange', 'V': 'vines_orange',
}
BORDERED = {'dirt', 'dirt_grass', 'dirt_gravel', 'stone', 'coal_ore', 'iron_ore', 'gold_ore', 'diamond_ore',
            'water', 'lava', 'sand', 'sandstone', 'leaves_pine', 'leaves_birch', 'leaves_orange',
            'leaves_orange_flower'}
SOLID = {'dirt', 'dirt_grass', 'dirt_gravel', 'stone', 'coal_ore', 'iron_ore', 'gold_ore', 'diamond_ore',
         'sand', 'sandstone', 'bedrock'}
# things drawn on top: (texture id, column, row of its top-left cell)
SPRITES = [
    ('grass_tall', 2, 8), ('grass_medium', 3, 8), ('flower_patch_red', 5, 8), ('grass_short', 12, 8),
    ('bush', 13, 8), ('flower_patch_yellow', 15, 8), ('sapling_pine', 16, 8), ('grass_double', 18, 7),
    ('flower_red_monocot', 19, 7), ('cotton_large', 25, 7), ('boulder', 28, 7), ('mushroom_tall', 31, 7),
    ('flower_bulb', 33, 8), ('grass_medium', 41, 8), ('bush_desert', 42, 8), ('cactus', 46, 8),
    ('cactus_branches_left', 46, 7), ('cactus_connects_right', 45, 7), ('cactus_cap_flower', 45, 6),
    ('cactus', 46, 6), ('cactus_cap', 46, 5), ('char01', 10, 7),
    ('cobweb1', 12, 14), ('cobweb3', 20, 14), ('mushrooms', 13, 15), ('roots_plant1', 16, 14),
    ('roots_plant2', 17, 14), ('spikes_floor', 26, 16), ('spikes_ceiling', 24, 14), ('rock', 27, 16),
    ('torch1', 11, 14), ('torch', 22, 15), ('chest', 18, 15), ('campfire_lit', 36, 14),
    ('door_wood_pine_closed', 6, 7), ('mushrooms1', 11, 13), ('ladder_wood', 41, 14),
    ('ladder_wood', 41, 15), ('vine', 42, 13), ('vine', 42, 14), ('bed', 32, 15), ('char41', 32, 14),
]


def world_preview(tex, frame=0, k=2):
    rows = [r.ljust(48, '.')[:48] for r in WORLD]
    H, W = len(rows), len(rows[0])
    img = np.zeros((H * 16, W * 16, 3), dtype=np.uint8)
    for y in range(H * 16):
        t = y / (H * 16.0)
        img[y, :] = (int(110 + 70 * t), int(160 + 60 * t), int(235 + 15 * t))

    def at(x, y):
        if 0 <= y < H and 0 <= x < W:
            return LEGEND.get(rows[y][x], 'air')
        return 'air'
    # the background layer: stone behind the caves, darkened to half
    for y in range(12, H - 1):
        for x in range(W):
            if True:
                bg = tex['stone'].copy()
                bg[..., :3] = (bg[..., :3] * 0.5).astype(np.uint8)
                over_rgb(img, bg, x * 16, y * 16)
    for y in range(H):
        for x in range(W):
            fg = at(x, y)
            if fg == 'air':
                continue
            tid = fg
            if fg in ('water', 'lava'):
                tid = '%s%d' % (fg, frame + 1)
            if fg == 'vines_orange' and at(x, y + 1) != 'vines_orange':
                tid = 'vines_orange_bottom'
            if fg == 'dirt_grass':
                ls, rs = at(x - 1, y) in SOLID, at(x + 1, y) in SOLID
                if not ls and rs:
                    tid = 'dirt_grass21'
                elif ls and not rs:
                    tid = 'dirt_grass22'
            pic = tex[tid][:16, :16].copy()
            if fg in BORDERED:
                m = 0
                m |= 1 if at(x - 1, y) == 'air' else 0
                m |= 2 if at(x, y + 1) == 'air' else 0
                m |= 4 if at(x + 1, y) == 'air' else 0
                m |= 8 if at(x, y - 1) == 'air' and fg != 'dirt_grass' else 0
                mask = tex['W%d' % m][..., 3].astype(np.float64) / 255
                pic[..., 3] = np.rint(pic[..., 3] * mask).astype(np.uint8)
            over_rgb(img, pic, x * 16, y * 16)
            l, r = at(x - 1, y), at(x + 1, y)
            if fg.startswith('wood') and l.startswith('leaves') and r.startswith('leaves'):
                n = min(len(l), len(r))
                if l[:n] == r[:n]:
                    over_rgb(img, tex[l[:n]], x * 16, y * 16)
    for (tid, cx, cy) in SPRITES:
        over_rgb(img, tex[tid], cx * 16, cy * 16)
    return Image.fromarray(scale(img, k))


# ------------------------------------------------ interface mock-ups ---

SLOTS = [(5 + 32 * (i % 10), [97, 63, 31, -1][i // 10]) for i in range(40)]


def gui_preview(tex, world, font):
    """The HUD over the world, the open inventory, and a menu page, at 1x."""
    W = 900
    H = 360
    hud = world.crop((0, 0, W, H)).copy()
    base = np.array(hud.convert('RGB'))
    x0 = (W - 330) // 2
    over_rgb(base, tex['inventoryGraphic'][98:], x0, 0)
    items = ['pickaxe_iron', 'sword_diamond', 'dirt_grass', 'torch', 'planks_birch', 'water', 'chest',
             'door_wood_orange_drop', 'bucket_lava', 'coal']
    for i in range(10):
        over_rgb(base, tex['inventoryBox2' if i == 2 else 'inventoryBox1'], x0 + SLOTS[i][0], 0)
        over_rgb(base, tex[items[i]], x0 + SLOTS[i][0] + 8, 8)
    over_rgb(base, tex['itemBarGrey'], x0 + SLOTS[0][0] + 3, 3)
    over_rgb(base, tex['itemBarGreen'][:, :17], x0 + SLOTS[0][0] + 3, 3)
    for i, st in enumerate(['Full'] * 6 + ['Half'] + ['Empty'] * 3):
        over_rgb(base, tex['heart' + st], W // 2 - 168 + 3 + 12 * i, 37)
    for i, st in enumerate(['Full'] * 7 + ['Half', 'Empty', 'Empty']):
        over_rgb(base, tex['air' + st], W // 2 + 168 - 3 - 120 + 12 * i, 37)
    over_rgb(base, tex['editFG'], W // 2 - 160 - 48 + 4, 4)
    over_rgb(base, tex['collapseDown'], W // 2 + 164, 4)
    over_rgb(base, tex['genIcon2'], W - 29, H - 29)
    over_rgb(base, tex['blockSelector1'], 14 * 16, 8 * 16)

    inv = np.array(world.crop((0, 200, W, 200 + H)).convert('RGB'))
    inv[:] = (inv * 0.6).astype(np.uint8)
    over_rgb(inv, tex['inventoryGraphic'], x0, 0)
    for i in range(40):
        over_rgb(inv, tex['inventoryBox1'], x0 + SLOTS[i][0], SLOTS[i][1])
    for i, it in enumerate(items + ['stone', 'cobblestone', 'iron_ingot', 'gold_ingot', 'diamond', 'stick']):
        over_rgb(inv, tex[it], x0 + SLOTS[i][0] + 8, SLOTS[i][1] + 8)
    cx = W // 2 - 128
    over_rgb(inv, tex['craftingBG'], cx, 150)
    for k in range(3):
        over_rgb(inv, tex['inventoryBox1'], cx + 4 + 37 * k, 154)
        over_rgb(inv, tex['inventoryBox1'], cx + 4 + 37 * k, 194)
    over_rgb(inv, tex['planks_pine'], cx + 4 + 8, 162)
    over_rgb(inv, tex['stick'], cx + 4 + 8, 202)
    over_rgb(inv, tex['trashClosed'], W // 2 + 165 + 16, 100)
    over_rgb(inv, tex['campfireBG'], 40, 170)
    for k in range(3):
        for yy in (175, 214, 253):
            over_rgb(inv, tex['inventoryBox1'], 44 + 32 * k, yy)
    over_rgb(inv, tex['chestBG'], W - 340, 240)
    for c in range(10):
        for yy in (242, 274):
            over_rgb(inv, tex['inventoryBox1'], W - 340 + 5 + 32 * c, yy)
    over_rgb(inv, tex['collapseUp'], W // 2 + 164, 4)

    menu = np.array(world.crop((0, 0, W, H)).convert('RGB'))
    bg = tex['menuBG']
    stretched = np.repeat(bg, int(math.ceil(H / bg.shape[0])), axis=0)[:H]
    over_rgb(menu, stretched, 0, 0)
    labels = []
    for (y, t, lab) in ((160, 'menuBarOut', 'Play'), (210, 'menuBarOver', 'Settings'), (260, 'menuBarDown', '> Info')):
        bar = tex[t]
        hh = int(round(32 * 1.2))
        rows = (np.arange(hh) * bar.shape[0] / hh).astype(int)
        over_rgb(menu, bar[rows], int(144 - 17 * 8 * 1.2), int(y - 8 * 1.2))
        labels.append((int(144 - 17 * 8 * 1.2) + 50, y, lab))
    for k, (piece_set, xx) in enumerate(((1, 420), (2, 560), (3, 700))):
        over_rgb(menu, tex['buttonLeft%d' % piece_set], xx, 300)
        for i in range(4):
            over_rgb(menu, tex['buttonMiddle%d' % piece_set], xx + 16 + 16 * i, 300)
        over_rgb(menu, tex['buttonRight%d' % piece_set], xx + 80, 300)
    for i, b in enumerate(('discordButton', 'twitterButton', 'patreonButton', 'redditButton')):
        over_rgb(menu, tex[b], 5 + 37 * i, 5)
    over_rgb(menu, tex['newspaper'], 130, 20)
    out = np.concatenate([base, inv, menu], axis=0)
    img = Image.fromarray(out)
    d = ImageDraw.Draw(img)
    for (x, y, lab) in labels:
        d.text((x, 2 * H + y - 4), lab, fill=(255, 255, 255), font=font)
    for k, xx in enumerate((420, 560, 700)):
        d.text((xx + 30, 2 * H + 310), 'Button', fill=(0, 0, 0) if k < 2 else (0x22, 0x55, 0x77), font=font)
    return img


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'assets', 'images')
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, 'tmp', 'contact_sheet.png')
    os.makedirs(os.path.dirname(out), exist_ok=True)
    desc, tex, order, groups = load_pack(folder)
    font = ImageFont.load_default()
    sheet = contact(tex, groups, font)
    sheet.save(out)
    for f in range(4):
        world_preview(tex, f).save(out.replace('.png', '_world%d.png' % f))
    world1 = world_preview(tex, 0, 1)
    world1.save(out.replace('.png', '_world_1x.png'))
    gui_preview(tex, world1, font).save(out.replace('.png', '_gui.png'))
    print(out)


if __name__ == '__main__':
    main()
