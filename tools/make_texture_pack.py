#!/usr/bin/python3
"""Generate the default texture pack: the six sheets and textures.json.

Run with Debian's python (it has PIL and numpy):
    /usr/bin/python3 tools/make_texture_pack.py [output folder]
The output folder defaults to assets/images. The result is the same bytes on
every run: all randomness is seeded and PNGs carry no time stamps.
"""
import json
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from texture_pack import sheet_textures, sky, character, gui, borders  # noqa: E402
from texture_pack.layout import Sheet  # noqa: E402

META = {
    "name": "Default Stonewick 2 Texture Pack",
    "namespace": "stonewick_2",
    "author": "Quenbrook",
    "game_version": "2.0.8",
}

COMPOSITING = [
    ("stone", ["black", "stone"]),
    ("dirt", ["black", "dirt"]),
    ("dirt_gravel", ["dirt", "dirt_gravel"]),
    ("dirt_grass", ["dirt", "dirt_grass"]),
    ("dirt_grass11", ["black", "dirt_grass11"]),
    ("dirt_grass12", ["black", "dirt_grass12"]),
    ("dirt_grass21", ["black", "dirt", "dirt_grass21"]),
    ("dirt_grass22", ["black", "dirt", "dirt_grass22"]),
    ("coal_ore", ["stone", "coal_ore"]),
    ("iron_ore", ["stone", "iron_ore"]),
    ("gold_ore", ["stone", "gold_ore"]),
    ("diamond_ore", ["stone", "diamond_ore"]),
    ("copper_ore", ["stone", "copper_ore"]),
]


def record(x, y, w=1, h=1, flip_x=False, flip_y=False):
    r = {"x": x, "y": y}
    if w != 1:
        r["width"] = w
    if h != 1:
        r["height"] = h
    if flip_x:
        r["flipX"] = True
    if flip_y:
        r["flipY"] = True
    return r


def build_textures_sheet():
    sheet = Sheet(32, 16, 16)
    pics = sheet_textures.pictures()
    spots = {}
    records = []
    ents = sheet_textures.entries()
    size = {e[0]: (e[1], e[2]) for e in ents}
    owners = [e[0] for e in ents if e[5] == e[0]]
    if sorted(owners) != sorted(sheet_textures.SHEET_ORDER):
        raise ValueError('the sheet order must list every id that owns a square once')
    for tid in sheet_textures.SHEET_ORDER:
        spots[tid] = sheet.place(pics[tid], *size[tid])
    for (tid, w, h, fx, fy, src) in ents:
        x, y = spots[src]
        records.append((tid, record(x, y, w, h, fx, fy)))
    return sheet.img, records


def write_png(img, path):
    Image.fromarray(img, 'RGBA').save(path, optimize=True)


def dump_json(desc):
    """JSON with one texture per line: diffs stay readable."""
    lines = ['{']
    lines.append('  "meta": %s,' % json.dumps(desc["meta"]))
    lines.append('  "images": [')
    for i, image in enumerate(desc["images"]):
        lines.append('    {')
        lines.append('      "meta": %s,' % json.dumps(image["meta"]))
        lines.append('      "textures": {')
        items = list(image["textures"].items())
        for j, (tid, rec) in enumerate(items):
            lines.append('        %s: %s%s' % (json.dumps(tid), json.dumps(rec), ',' if j + 1 < len(items) else ''))
        lines.append('      }')
        lines.append('    }' + (',' if i + 1 < len(desc["images"]) else ''))
    lines.append('  ],')
    lines.append('  "compositing": {')
    comp = list(desc["compositing"].items())
    for j, (key, layers) in enumerate(comp):
        lines.append('    %s: %s%s' % (json.dumps(key), json.dumps(layers), ',' if j + 1 < len(comp) else ''))
    lines.append('  }')
    lines.append('}')
    return '\n'.join(lines) + '\n'


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'assets', 'images')
    os.makedirs(out, exist_ok=True)

    images = []

    write_png(borders.utility_sheet(), os.path.join(out, 'utility.png'))
    images.append(({"file": "utility.png", "unit_size": 16}, [("black", record(0, 0))]))

    tex_img, tex_records = build_textures_sheet()
    write_png(tex_img, os.path.join(out, 'textures.png'))
    images.append(({"file": "textures.png", "unit_size": 16}, tex_records))

    write_png(sky.sky_sheet(), os.path.join(out, 'sky.png'))
    images.append(({"file": "sky.png", "unit_size": 16},
                   [(tid, record(x, y, w, h)) for (tid, x, y, w, h) in sky.SKY_TEXTURES]))

    gui_img, gui_records = gui.gui_sheet()
    write_png(gui_img, os.path.join(out, 'gui.png'))
    images.append(({"file": "gui.png", "unit_size": 1},
                   [(tid, {"x": x, "y": y, "width": w, "height": h}) for (tid, x, y, w, h) in gui_records]))

    write_png(borders.borders_sheet(), os.path.join(out, 'borders.png'))
    images.append(({"file": "borders.png", "unit_size": 16},
                   [("W%d" % m, record(m, 0)) for m in range(16)]))

    char_img, char_records = character.tarnel_sheet()
    write_png(char_img, os.path.join(out, 'tarnel.png'))
    images.append(({"file": "tarnel.png", "unit_size": 16},
                   [(tid, record(x, y, w, h)) for (tid, x, y, w, h) in char_records]))

    desc = {
        "meta": META,
        "images": [{"meta": m, "textures": dict(recs)} for (m, recs) in images],
        "compositing": {key: [{"id": l} for l in layers] for (key, layers) in COMPOSITING},
    }
    with open(os.path.join(out, 'textures.json'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(dump_json(desc))


if __name__ == '__main__':
    main()
