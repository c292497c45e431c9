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
    # row 0 is the top; '.' air. Letters: see LEGEND below.
    "..............................",
    "..................................",
    "........PP.....................",
    ".......PPPP.........BB.........",
    "......PPPPPP.......BBBB........",
    ".......PpPP.......BBBBBB.......",
    "........p..........BbB......Y..",
    "...t....p.....r.....b....u.YYY.",
    "GGGGGGGGGGGGGG:GGGGGGGGGGGs.sssss",
    "DDDDDDDDDDDDDD:DDDDDD~~~~Dss.sssss",
    "DDDDDDDDDDDDDDDDDDDD~~~~~DSSssssss",
    "SSDDDDDvDDDSSSSSSSSSSSSSSSSSSSSSSS",
    "SSSSSSSSSSSSSScSSSSSSiSSSSSSSSSSS",
    "SSS.....SSSSSSSSSSS..SSSSgSSSSSSS",
    "SSS..m..SSSSSdSSSS.....SSSSSSSSSS",
    "SSSS...SSSSSSSSSS..LLL..SSSSSSSSS",
    "SSSSSSSSSSSSSSSSSSLLLLLSSSSSSSSSS",
    "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
]
LEGEND = {
    'G': 'dirt_grass', 'D': 'dirt', 'S': 'stone', 'v': 'dirt_gravel', 'c': 'coal_ore', 'i': 'iron_ore',
    'g': 'gold_ore', 'd': 'diamond_ore', '~': 'water', 'L': 'lava', 'X': 'bedrock', 's': 'sand',
    'P': 'leaves_pine', 'p': 'wood_pine', 'B': 'leaves_birch', 'b': 'wood_birch', 'Y': 'cactus',
    't': 'grass_tall', 'r': 'flower_patch_red', 'u': 'bush_desert', 'm': 'mushrooms', ':': 'dirt_gravel',
}
BORDERED = {'dirt', 'dirt_grass', 'dirt_gravel', 'stone', 'coal_ore', 'iron_ore', 'gold_ore', 'diamond_ore',
            'water', 'lava', 'sand', 'leaves_pine', 'leaves_birch'}
SOLID = {'dirt', 'dirt_grass', 'dirt_gravel', 'stone', 'coal_ore', 'iron_ore', 'gold_ore', 'diamond_ore',
         'sand', 'bedrock'}


def world_preview(tex, frame=0):
    rows = [r.ljust(34, '.')[:34] for r in WORLD]
    H, W = len(rows), len(rows[0])
    k = 2
    img = np.zeros((H * 16, W * 16, 3), dtype=np.uint8)
    for y in range(H * 16):
        t = y / (H * 16.0)
        img[y, :] = (int(90 + 80 * t), int(140 + 70 * t), int(230 + 20 * t))

    def at(x, y):
        if 0 <= y < H and 0 <= x < W:
            return LEGEND.get(rows[y][x], 'air')
        return 'air'
    # background layer: stone behind caves below the surface, darkened
    for y in range(H):
        for x in range(W):
            if y >= 11 and at(x, y) == 'air':
                bg = tex['stone'].copy()
                bg[..., :3] = (bg[..., :3] * 0.5).astype(np.uint8)
                over_rgb(img, bg, x * 16, y * 16)
    for y in range(H):
        for x in range(W):
            fg = at(x, y)
            if fg == 'air':
                continue
            tid = fg
            if fg == 'water':
                tid = 'water%d' % (frame + 1)
            if fg == 'lava':
                tid = 'lava%d' % (frame + 1)
            if fg == 'cactus' and at(x, y - 1) != 'cactus':
                tid = 'cactus_cap'
            if fg == 'dirt_grass':
                ls, rs = at(x - 1, y) in SOLID, at(x + 1, y) in SOLID
                if not ls and rs:
                    tid = 'dirt_grass21'
                elif ls and not rs:
                    tid = 'dirt_grass22'
            pic = tex[tid][:16, :16].copy()
            if fg in BORDERED:
                m = 0
                if at(x - 1, y) == 'air':
                    m |= 1
                if at(x, y + 1) == 'air':
                    m |= 2
                if at(x + 1, y) == 'air':
                    m |= 4
                if at(x, y - 1) == 'air' and fg != 'dirt_grass':
                    m |= 8
                mask = tex['W%d' % m][..., 3].astype(np.float64) / 255
                pic[..., 3] = np.rint(pic[..., 3] * mask).astype(np.uint8)
            over_rgb(img, pic, x * 16, y * 16)
            if fg.startswith('wood') and at(x - 1, y).startswith('leaves') and at(x + 1, y).startswith('leaves'):
                over_rgb(img, tex[at(x - 1, y)], x * 16, y * 16)
    # objects and the player
    over_rgb(img, tex['boulder'], 17 * 16 - 8, 6 * 16)
    over_rgb(img, tex['char01'], 11 * 16, 6 * 16)
    over_rgb(img, tex['chest'], 5 * 16, 13 * 16)
    over_rgb(img, tex['torch'], 6 * 16, 14 * 16)
    over_rgb(img, tex['campfire_lit'], 22 * 16, 6 * 16)
    return Image.fromarray(scale(img, k))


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
    print(out)


if __name__ == '__main__':
    main()
