"""Item icons, placed objects and the in-world HUD pieces of the block sheet."""
import math

import numpy as np

from . import palette as P
from .canvas import (new, rng, px, rect, frame, line, disc, ellipse, grid, rgba, outline,
                     flip_x, tile_noise, paste, over)

INK = P.INK
HANDLE = {'h': '#9c7046', 'H': '#5e4029'}

# Tool heads: o outline, l light, m mid, d dark; handles h and H.
PICKAXE = [
    "................",
    "....ooooo.......",
    "...olllllooo....",
    "....oommmmmmoo..",
    "......ooommmddo.",
    ".......oHhooddo.",
    "......oHho..odo.",
    ".....oHho...odo.",
    "....oHho.....odo",
    "...oHho......odo",
    "..oHho........oo",
    ".oHho...........",
    "oHho............",
    "ohho............",
    ".oo.............",
    "................",
]
SHOVEL = [
    "................",
    "..........ooo...",
    ".........ollloo.",
    "........ollmmmdo",
    "........olmmmmdo",
    ".........ommmddo",
    "........oHoddoo.",
    ".......oHhooo...",
    "......oHho......",
    ".....oHho.......",
    "....oHho........",
    "...oHho.........",
    "..oHho..........",
    ".oHho...........",
    "oHho............",
    ".oo.............",
]
AXE = [
    "................",
    ".....oooo.......",
    "....ollllo..oo..",
    "...ollmmmmooHho.",
    "...olmmmmmoHhoo.",
    "...olmmmmoHho...",
    "....odddoHho....",
    ".....oooHho.....",
    "......oHho......",
    ".....oHho.......",
    "....oHho........",
    "...oHho.........",
    "..oHho..........",
    ".oHho...........",
    ".ooo............",
    "................",
]
SWORD = [
    "................",
    "............ooo.",
    "...........ollo.",
    "..........ollmo.",
    ".........ollmo..",
    "........ollmo...",
    ".......ollmo....",
    "..oo..ollmo.....",
    "..odoollmo......",
    "...odlmmo.......",
    "....odmo........",
    "...oHoddo.......",
    "..oHho.odo......",
    ".oHho...oo......",
    ".ooo............",
    "................",
]
TOOL_SHAPES = {'pickaxe': PICKAXE, 'shovel': SHOVEL, 'axe': AXE, 'sword': SWORD}
MATERIALS = {
    'wood': (P.PINE_PLANK[0], P.PINE_PLANK[4], P.PINE_PLANK[3], P.PINE_PLANK[1]),
    'stone': (P.STONE[0], P.STONE[5], P.STONE[3], P.STONE[2]),
    'iron': (P.IRON[0], P.IRON[5], P.IRON[4], P.IRON[2]),
    'diamond': (P.DIAMOND[0], P.DIAMOND[5], P.DIAMOND[3], P.DIAMOND[2]),
}


def axe(material):
    o, l, m, d = MATERIALS[material]
    img = new(16, 16)
    # blade in a frame turned 45 degrees: u along the handle, v away from it
    for y in range(16):
        for x in range(16):
            u = ((x - 10.5) - (y - 5.5)) / 1.4142
            v = (-(x - 10.5) - (y - 5.5)) / 1.4142
            if 0.0 <= v <= 6.2 and abs(u) <= 1.6 + v * 0.55:
                c = m
                if v > 5.0:
                    c = l
                elif u > 0.9 + v * 0.55 - 1.0:
                    c = d
                img[y, x] = rgba(c)
    for i in range(12):
        x, y = 1 + i, 14 - i
        px(img, x, y, HANDLE['h'])
        px(img, x + 1, y, HANDLE['H'])
    return outline(img, INK)


def tool(kind, material):
    if kind == 'axe':
        return axe(material)
    o, l, m, d = MATERIALS[material]
    legend = {'o': INK, 'l': l, 'm': m, 'd': d, 'h': HANDLE['h'], 'H': HANDLE['H']}
    img = grid(TOOL_SHAPES[kind], legend)
    # the head's outline takes the material's own dark, the handle's the ink
    return img


def _icon(rows, legend):
    return grid(rows, legend, 16)


INGOT = [
    "................",
    "................",
    "................",
    "................",
    "................",
    ".....ooooooooo..",
    "....ollllllllmo.",
    "...ollllllllmmdo",
    "..ommmmmmmmmmddo",
    "..olmmmmmmmmmddo",
    "..olmmmmmmmmmddo",
    "..oddddddddddddo",
    "..ooooooooooooo.",
    "................",
    "................",
    "................",
]


def ingot(pal):
    return _icon(INGOT, {'o': pal[0], 'l': pal[-1], 'm': pal[-3], 'd': pal[1]})


def coal_item(char=False):
    pal = ['#0c0c0e', '#1d1d22', '#2f2f36', '#4d4d57', '#74747e'] if not char else \
          ['#120c09', '#241915', '#3a2a22', '#57423a', '#7a5f52']
    rows = [
        "................",
        "................",
        "................",
        "......oooo......",
        "....oollmmoo....",
        "...olllmmmmdo...",
        "..ollmmmmmmddo..",
        "..olmmmmmdmddo..",
        ".olmmmdmmmmmddo.",
        ".ommmmmmmmdmddo.",
        ".odmmmmmmmmdddo.",
        "..oddmmmmdddoo..",
        "...ooddddddo....",
        ".....oooooo.....",
        "................",
        "................",
    ]
    img = _icon(rows, {'o': pal[0], 'l': pal[4], 'm': pal[2], 'd': pal[1]})
    if char:
        # charcoal keeps the grain of the wood it was
        for y in (6, 8, 10):
            for x in range(4, 12):
                if img[y, x, 3] and (x + y) % 3 == 0:
                    img[y, x] = rgba(pal[3])
    else:
        for (x, y) in ((6, 5), (9, 8), (5, 9)):
            img[y, x] = rgba(pal[4])
    return img


def diamond_item():
    d = P.DIAMOND
    rows = [
        "................",
        "................",
        "................",
        "....ooooooo.....",
        "...owwlllmmo....",
        "..owllllmmmmo...",
        ".oooooooooooo...",
        ".ollwlllmmmdo...",
        "..ollllmmmdo....",
        "...olllmmdo.....",
        "....ollmdo......",
        ".....olmo.......",
        "......oo........",
        "................",
        "................",
        "................",
    ]
    img = _icon(rows, {'o': d[0], 'w': d[5], 'l': d[4], 'm': d[3], 'd': d[2]})
    for y in range(6, 7):
        for x in range(1, 13):
            img[y, x] = rgba(d[1])
    return paste(new(16, 16), img, 1, 1)


def stick():
    img = new(16, 16)
    for i in range(10):
        x, y = 3 + i, 13 - i
        px(img, x, y, '#9c7046')
        px(img, x + 1, y, '#6b4a2e')
    px(img, 7, 8, '#6b4a2e')
    px(img, 6, 8, '#9c7046')
    return outline(img, INK)


def cotton_drop():
    img = new(16, 16)
    for (cx, cy, r) in ((6, 8, 3.5), (10, 7, 3.5), (8, 10, 3.5), (8, 5, 3)):
        disc(img, cx, cy, r, '#f4f4f8')
    a = img[..., 3] > 0
    for y in range(16):
        for x in range(16):
            if a[y, x] and (y == 15 or not a[y + 1, x]):
                img[y, x] = rgba('#c4c4d0')
            elif a[y, x] and (x == 15 or not a[y, x + 1]):
                img[y, x] = rgba('#dadae4')
    for (x, y) in ((6, 4), (8, 3), (5, 7)):
        px(img, x, y, '#ffffff')
    return outline(img, '#6e6e7e')


def string_item():
    img = new(16, 16)
    c, d = '#ecebe4', '#a9a79c'
    ellipse(img, 8, 8, 5.5, 4.5, c)
    ellipse(img, 8, 8, 4.5, 3.5, (0, 0, 0, 0))
    ellipse(img, 8, 8, 3.5, 2.5, d)
    ellipse(img, 8, 8, 2.5, 1.5, (0, 0, 0, 0))
    line(img, 13, 9, 15, 13, c)
    line(img, 2, 7, 1, 3, d)
    return outline(img, '#57554d')


def bucket(content=None):
    i = P.IRON
    rows = [
        "................",
        "....oooooooo....",
        "...o........o...",
        "..o..........o..",
        "..oooooooooooo..",
        "..oaaaaaaaaaao..",
        "..olllmmmmmddo..",
        "..olllmmmmmddo..",
        "..oolllmmmmdoo..",
        "...olllmmmmdo...",
        "...olllmmmmdo...",
        "...oolllmmddo...",
        "....olllmmdo....",
        "....oooooooo....",
        "................",
        "................",
    ]
    legend = {'o': i[0], 'l': i[4], 'm': i[3], 'd': i[2], 'a': i[1]}
    img = _icon(rows, legend)
    if content == 'water':
        rect(img, 3, 4, 10, 2, P.WATER[3])
        rect(img, 4, 4, 4, 1, P.WATER[5])
    elif content == 'lava':
        rect(img, 3, 4, 10, 2, P.LAVA[4])
        rect(img, 4, 4, 3, 1, P.LAVA[6])
        px(img, 10, 5, P.LAVA[2])
    return img


def coin(pal):
    img = new(16, 16)
    disc(img, 7.5, 7.5, 6, pal[1])
    disc(img, 7.5, 7.5, 5, pal[3])
    disc(img, 7, 7, 3.6, pal[4])
    disc(img, 8, 8, 2.5, pal[3])
    # an embossed leaf
    px(img, 7, 6, pal[-1])
    px(img, 8, 7, pal[-1])
    px(img, 7, 8, pal[2])
    px(img, 4, 4, pal[-1])
    return outline(img, pal[0])


# ------------------------------------------------------------- chests ---

def chest(battered=False, open_=False):
    wood = P.PINE_PLANK if not battered else ['#3b342c', '#514639', '#67594a', '#7c6e5c', '#928470']
    band = P.IRON if not battered else ['#3a2b22', '#5e3f2a', '#7c5236', '#946a48', '#a88260', '#b89574']
    img = new(16, 16)
    body_top = 7
    # body
    rect(img, 1, body_top, 14, 8, wood[2])
    for y in (body_top + 2, body_top + 5):
        rect(img, 1, y, 14, 1, wood[1])
    rect(img, 1, body_top, 14, 1, wood[3])
    rect(img, 1, 14, 14, 1, wood[0])
    if open_:
        # lid swung back, the dark inside showing
        rect(img, 2, 3, 12, 4, '#1a1210')
        rect(img, 2, 5, 12, 2, '#2a1d16')
        rect(img, 1, 0, 14, 3, wood[2])
        rect(img, 1, 0, 14, 1, wood[4])
        rect(img, 1, 2, 14, 1, wood[1])
        rect(img, 1, 3, 1, 4, wood[1])
        rect(img, 14, 3, 1, 4, wood[1])
        for x in (3, 12):
            rect(img, x, 0, 1, 3, band[2])
    else:
        rect(img, 1, 2, 14, 5, wood[2])
        rect(img, 1, 2, 14, 1, wood[4])
        rect(img, 1, 4, 14, 1, wood[3])
        rect(img, 1, 6, 14, 1, wood[0])
        for x in (3, 12):
            rect(img, x, 2, 1, 5, band[2])
            px(img, x, 2, band[4])
    for x in (3, 12):
        rect(img, x, body_top, 1, 8, band[2])
        px(img, x, body_top, band[4])
    # lock plate
    rect(img, 7, body_top - (0 if open_ else 1), 2, 3, band[3])
    px(img, 7, body_top + 1 - (0 if open_ else 1), '#1a1210')
    if battered:
        px(img, 5, body_top + 3, '#1a1512')
        px(img, 6, body_top + 3, '#1a1512')
        px(img, 10, 12, '#1a1512')
        px(img, 13, body_top + 1, wood[0])
        if not open_:
            px(img, 9, 3, '#1a1512')
            px(img, 10, 3, wood[0])
    img = outline(img, INK)
    return img


# ----------------------------------------------------------- campfire ---

def _log(img, x0, y0, x1, y1, pal, thick=3):
    for t in range(thick):
        c = pal[3] if t == 0 else pal[2] if t == 1 else pal[1]
        line(img, x0, y0 + t, x1, y1 + t, c)
    r = thick / 2.0
    disc(img, x1, y1 + r - 0.5, r - 0.1, '#c9a36a')
    px(img, x1, int(y1 + r - 0.5), '#8a6a44')


def _thick_line(img, x0, y0, x1, y1, cols):
    """A line a few pixels wide: one colour per parallel stroke, left to right."""
    for k, c in enumerate(cols):
        line(img, x0 + k, y0, x1 + k, y1, c)


def campfire(lit):
    img = new(48, 32)
    s = P.STONE
    bark = P.PINE_BARK
    # three logs leaning together, a fourth lying across the front
    _thick_line(img, 13, 29, 22, 11, [bark[1], bark[3], bark[2], bark[1]])
    _thick_line(img, 32, 29, 24, 11, [bark[1], bark[3], bark[2], bark[1]])
    _thick_line(img, 22, 29, 23, 10, [bark[2], bark[4], bark[3], bark[1]])
    for (x, y) in ((22, 10), (23, 10), (25, 10)):
        px(img, x, y, '#c9a36a')
    if lit:
        fl = [P.LAVA[3], P.LAVA[4], P.LAVA[5], P.LAVA[6]]
        for (cx, h, w) in ((24, 24, 7.5), (17, 13, 3.5), (31, 14, 3.5), (24, 14, 3.2)):
            for y in range(h):
                t = y / float(h)
                half = w * (1 - t) ** 0.8
                yy = 28 - y
                for x in range(int(round(cx - half)), int(round(cx + half)) + 1):
                    d = abs(x - cx) / max(half, 0.5)
                    i = 0 if d > 0.72 else 1 if d > 0.4 else 2 if t < 0.6 else 1
                    if t < 0.3 and d < 0.3:
                        i = 3
                    px(img, x, yy, fl[i])
        for (x, y) in ((21, 2), (27, 4), (18, 8), (30, 9)):
            px(img, x, y, fl[1])
    # the stone ring in front
    for (cx, w) in ((9, 6), (15, 6), (21, 5), (27, 6), (33, 5), (39, 6)):
        ellipse(img, cx, 29.5, w / 2.0, 2.5, s[3])
        px(img, cx - 1, 28, s[5])
        px(img, int(cx + w / 2.0) - 1, 30, s[1])
    _log(img, 11, 27, 37, 27, bark, 2)
    if not lit:
        for (x, y) in ((20, 26), (26, 26), (23, 25)):
            px(img, x, y, '#8a8480')
    return outline(img, INK)


def campfire_drop():
    img = new(16, 16)
    bark = P.PINE_BARK
    _log(img, 2, 11, 12, 6, bark, 2)
    _log(img, 13, 11, 3, 6, bark, 2)
    for x in (2, 6, 10, 13):
        ellipse(img, x + 0.5, 13.5, 1.6, 1.2, P.STONE[3])
    return outline(img, INK)


# -------------------------------------------------------------- doors ---

DOOR_WOODS = {
    'pine': P.PINE_PLANK,
    'birch': P.BIRCH_PLANK,
    'orange': P.ORANGE_PLANK,
}


def _door_face(pal, w, h):
    """A plank door face with a frame, two braces and a handle."""
    img = new(w, h, pal[2])
    for x in range(0, w, 4):
        rect(img, x, 0, 1, h, pal[1])
        rect(img, x + 1, 0, 1, h, pal[3])
    frame(img, 0, 0, w, h, pal[0])
    for y in (4, h - 6):
        rect(img, 1, y, w - 2, 2, pal[4])
        rect(img, 1, y + 2, w - 2, 1, pal[0])
    return img


def door(kind, closed):
    pal = DOOR_WOODS[kind]
    img = new(16, 32)
    metal = P.IRON
    if closed:
        # seen edge-on: a thick slab in the middle of the cell
        face = new(6, 32, pal[2])
        rect(face, 0, 0, 6, 32, pal[2])
        rect(face, 1, 0, 1, 32, pal[4])
        rect(face, 4, 0, 1, 32, pal[1])
        frame(face, 0, 0, 6, 32, pal[0])
        for y in (4, 26):
            rect(face, 1, y, 4, 2, metal[3])
        rect(face, 4, 15, 2, 3, '#2a2522')
        paste(img, face, 5, 0)
    else:
        face = _door_face(pal, 15, 32)
        # hinges on the left edge, next to the frame post, handle on the right
        for y in (5, 25):
            rect(face, 0, y, 3, 2, metal[3])
            px(face, 0, y, metal[1])
        rect(face, 11, 15, 2, 3, metal[4])
        px(face, 11, 17, metal[1])
        if kind == 'birch':
            # a small window of glass
            rect(face, 5, 9, 5, 5, '#7fb0c8')
            frame(face, 5, 9, 5, 5, pal[0])
            px(face, 6, 10, '#cde6f0')
        elif kind == 'orange':
            # a carved diamond
            for i in range(3):
                px(face, 7 - i, 11 + i, pal[0])
                px(face, 7 + i, 11 + i, pal[0])
                px(face, 7 - i, 15 - i, pal[0])
                px(face, 7 + i, 15 - i, pal[0])
        paste(img, face, 0, 0)
    return img


def door_drop(kind):
    pal = DOOR_WOODS[kind]
    face = _door_face(pal, 8, 14)
    for y in (2, 10):
        rect(face, 0, y, 1, 1, P.IRON[3])
    rect(face, 6, 7, 1, 2, P.IRON[4])
    if kind == 'birch':
        rect(face, 3, 4, 3, 2, '#7fb0c8')
    elif kind == 'orange':
        px(face, 3, 6, pal[0])
        px(face, 4, 7, pal[0])
        px(face, 3, 8, pal[0])
        px(face, 2, 7, pal[0])
    img = new(16, 16)
    paste(img, face, 4, 1)
    return outline(img, INK)


# ---------------------------------------------------------------- bed ---

def bed():
    img = new(32, 16)
    wood = P.ORANGE_PLANK
    cloth = P.CLOTH
    # headboard on the left, foot board on the right, legs
    rect(img, 0, 1, 3, 15, wood[2])
    rect(img, 0, 1, 3, 1, wood[4])
    rect(img, 1, 2, 1, 13, wood[1])
    rect(img, 29, 5, 3, 11, wood[2])
    rect(img, 29, 5, 3, 1, wood[4])
    rect(img, 3, 10, 26, 3, wood[3])
    rect(img, 3, 10, 26, 1, wood[4])
    rect(img, 3, 12, 26, 1, wood[1])
    rect(img, 3, 13, 2, 3, wood[1])
    rect(img, 27, 13, 2, 3, wood[1])
    # mattress and sheet
    rect(img, 3, 7, 26, 3, '#ece6d8')
    rect(img, 3, 9, 26, 1, '#c4bcaa')
    # pillow
    rect(img, 3, 4, 7, 3, '#ffffff')
    rect(img, 3, 6, 7, 1, '#cfcac0')
    px(img, 3, 4, '#dcd6ca')
    # blanket over the rest
    rect(img, 10, 6, 19, 4, cloth[2])
    rect(img, 10, 6, 19, 1, cloth[3])
    rect(img, 10, 9, 19, 1, cloth[1])
    for x in (14, 20, 26):
        rect(img, x, 7, 1, 2, cloth[1])
    rect(img, 10, 6, 1, 4, cloth[1])
    return outline(img, INK)


def bed_drop():
    img = new(16, 16)
    full = bed()
    small = full[::2, ::2].copy()
    paste(img, small, 0, 5)
    return img


# ------------------------------------------------------------ HUD bits ---

def _heart_mask(w=11, h=10):
    m = np.zeros((h, w), dtype=bool)
    for y in range(h):
        for x in range(w):
            X = (x + 0.5 - w / 2.0) / (w / 2.0) * 1.25
            Y = -((y + 0.5) / h * 2.4 - 1.35)
            if (X * X + Y * Y - 1) ** 3 - X * X * Y ** 3 <= 0:
                m[y, x] = True
    return m


def heart(state):
    img = new(16, 16)
    m = _heart_mask()
    h, w = m.shape
    red, dark = P.RED, ('#2a1c22', '#3d2a31')
    for y in range(h):
        for x in range(w):
            if not m[y, x]:
                continue
            filled = state == 'full' or (state == 'half' and x < w // 2 + 1)
            if filled:
                c = red[3]
                if y > h * 0.6 or x > w * 0.75:
                    c = red[2]
            else:
                c = dark[1] if y < h / 2 else dark[0]
            img[1 + y, x] = rgba(c)
    if state != 'empty':
        px(img, 2, 3, red[4])
        px(img, 3, 2, '#ffffff')
        px(img, 2, 2, red[4])
    return outline(img, INK)


def air(state):
    img = new(16, 16)
    w = P.WATER
    if state == 'full':
        disc(img, 5, 6, 4, w[4])
        disc(img, 5.5, 6.5, 3, w[3])
        disc(img, 5, 6, 2.2, (0, 0, 0, 0))
        disc(img, 5.5, 6.5, 1.8, (196, 226, 250, 120))
        px(img, 3, 4, '#ffffff')
        px(img, 4, 3, '#ffffff')
        return outline(img, w[0])
    if state == 'half':
        disc(img, 5, 7, 2.6, w[4])
        disc(img, 5, 7, 1.4, (196, 226, 250, 120))
        px(img, 4, 5, '#ffffff')
        return outline(img, w[0])
    # a burst bubble: a few droplets where it was
    for (x, y) in ((2, 4), (8, 4), (5, 2), (2, 9), (8, 9), (5, 11)):
        px(img, x, y, w[3])
    return img


def block_selector(kind):
    img = new(16, 16)
    col = {1: '#ffffff', 2: '#ffe36b', 3: '#ff6b5a'}[kind]
    arm = 5 if kind != 3 else 3
    for (x, y, dx, dy) in ((0, 0, 1, 1), (15, 0, -1, 1), (0, 15, 1, -1), (15, 15, -1, -1)):
        for i in range(arm):
            px(img, x + dx * i, y, col)
            px(img, x, y + dy * i, col)
            px(img, x + dx * i, y + dy, (0, 0, 0, 140))
            px(img, x + dx, y + dy * i, (0, 0, 0, 140))
        px(img, x, y, col)
    if kind == 2:
        # a dotted full frame for the second look
        for i in range(2, 14, 2):
            for (x, y) in ((i, 0), (i, 15), (0, i), (15, i)):
                px(img, x, y, col)
    return img


def _crack_segments():
    """A branching crack, grown from the centre; stage k shows the first part."""
    r = rng('cracks')
    segs = []
    tips = [(8.0, 8.0, a) for a in (0.3, 2.0, 3.6, 5.1)]
    for gen in range(6):
        new_tips = []
        for (x, y, a) in tips:
            a2 = a + (r.random() - 0.5) * 0.9
            l = 2.0 + r.random() * 1.6
            x2, y2 = x + math.cos(a2) * l, y + math.sin(a2) * l
            segs.append((gen, x, y, x2, y2))
            if 0 <= x2 < 16 and 0 <= y2 < 16:
                new_tips.append((x2, y2, a2))
                if r.random() < 0.35:
                    new_tips.append((x2, y2, a2 + (0.9 if r.random() < 0.5 else -0.9)))
        tips = new_tips[:10]
    return segs


def break_stage(k):
    img = new(16, 16)
    c = (16, 12, 14, 190)
    for (gen, x0, y0, x1, y1) in _crack_segments():
        if gen < k - 1 or (k == 1 and gen == 0):
            line(img, int(x0), int(y0), int(x1), int(y1), c)
    if k >= 5:
        # the stone starts to crumble: lighter chips along the cracks
        a = img[..., 3] > 0
        chip = np.zeros_like(a)
        chip[1:, 1:] = a[:-1, :-1]
        chip &= ~a
        r = rng('chips%d' % k)
        chip &= r.random(a.shape) < (0.15 * (k - 4))
        img[chip] = (255, 255, 255, 70)
    return img


def orange_blossom():
    """The flower an orange tree drops: five petals round a golden heart."""
    b = P.BLOSSOM
    rows = [
        "................",
        "................",
        "......oo........",
        ".....owwo.oo....",
        "..oo.owlooowo...",
        ".owwooollowlo...",
        ".owllolyyolo....",
        "..oolloyyyloo...",
        "....oolyyllwwo..",
        "...owllooollwo..",
        "..owwlo.olllo...",
        "..olllo..ooo....",
        "...ooo.gg.......",
        ".......gG.......",
        "........g.......",
        "................",
    ]
    return grid(rows, {'o': b[0], 'w': b[4], 'l': b[2], 'y': '#ffd24a', 'g': P.GRASS[3], 'G': P.GRASS[1]}, 16)
