"""Plants and small ground things: grass tops, tufts, flowers, mushrooms,
cactus segments, vines, roots, saplings, torches, spikes, rocks, cobwebs."""
import math

import numpy as np

from . import palette as P
from .canvas import (new, rng, px, rect, line, disc, ellipse, grid, rgba, outline,
                     flip_x, tile_noise, voronoi, shade_cells, from_index, paste)

G = P.GRASS

# depth of the grass fringe in each column; wraps so neighbours join
FRINGE = [5, 6, 4, 5, 7, 5, 4, 6, 5, 4, 6, 7, 5, 4, 5, 6]


def _grass_rows(img, depth_of_column, x_range=range(16)):
    f = tile_noise('grass-top', cells=(8,), weights=(1,))
    for x in x_range:
        d = depth_of_column(x)
        for y in range(d):
            c = G[3] if f[y, x] > 0.45 else G[2]
            if y == 0:
                c = G[5] if f[0, x] > 0.5 else G[4]
            elif y == 1 and f[1, x] > 0.6:
                c = G[4]
            if y == d - 1:
                c = G[1]
            img[y, x] = rgba(c)


def dirt_grass():
    img = new(16, 16)
    _grass_rows(img, lambda x: FRINGE[x])
    # blades hanging a pixel lower here and there
    for x in (1, 6, 10, 13):
        px(img, x, FRINGE[x], G[0])
    return img


def dirt_grass_side(left=True):
    """Grass over the top that also wraps down the open side."""
    img = dirt_grass()
    side = [4, 4, 4, 4, 4, 3, 3, 4, 3, 2, 2, 3, 2, 1, 1, 0]
    f = tile_noise('grass-side', cells=(8,), weights=(1,))
    for y in range(16):
        w = side[y]
        for x in range(w):
            c = G[2] if f[y, x] > 0.5 else G[3]
            if x == 0:
                c = G[4]
            if x == w - 1:
                c = G[1]
            img[y, x] = rgba(c)
    return img if left else flip_x(img)


def dirt_grass_full(dirt_img, variant):
    """A complete grass block (dirt included) in two looks of its own."""
    img = dirt_img.copy()
    top = dirt_grass()
    if variant == 1:
        # lusher: a thicker turf with clover leaves
        for x in range(16):
            for y in range(FRINGE[x] + 2):
                img[y, x] = rgba(G[2] if (x + y) % 3 else G[3])
        paste(img, top, 0, 0)
        for (x, y) in ((3, 5), (9, 6), (13, 4)):
            px(img, x, y, G[4])
            px(img, x + 1, y, G[4])
            px(img, x, y + 1, G[1])
    else:
        # drier: yellow-tipped turf
        t = top.copy()
        for x in range(16):
            if x % 3 == 0:
                t[0, x] = rgba('#c9c36a')
            if x % 5 == 2:
                t[1, x] = rgba('#a3a24a')
        paste(img, t, 0, 0)
    return img


def tuft(name, heights, n=7):
    img = new(16, 16)
    r = rng(name)
    xs = np.linspace(1, 14, n).round().astype(int)
    for i, x in enumerate(xs):
        h = int(r.integers(heights[0], heights[1] + 1))
        lean = int(r.integers(-2, 3))
        c = G[4] if i % 2 else G[3]
        line(img, int(x), 15, int(x) + lean, 15 - h, c)
        px(img, int(x), 15, G[1])
        px(img, int(x) + lean, 15 - h, G[5])
    return img


def grass_double():
    img = new(16, 32)
    r = rng('grass-double')
    for i, x in enumerate((2, 4, 6, 8, 10, 12, 14)):
        h = int(r.integers(14, 27))
        lean = int(r.integers(-3, 4))
        c = G[4] if i % 2 else G[3]
        line(img, x, 31, x + lean, 31 - h, c)
        px(img, x, 31, G[1])
        px(img, x, 30, G[2])
        tip = (x + lean, 31 - h)
        if i in (1, 3, 5):
            # seed heads
            rect(img, tip[0], tip[1] - 2, 1, 3, '#c9b56a')
            px(img, tip[0], tip[1] - 3, '#e6d58c')
    return img


def bush():
    img = new(16, 16)
    pal = P.LEAF_ORANGE
    for (cx, cy, rr) in ((5, 10, 4.5), (10, 9, 5), (8, 6, 4), (12, 12, 3.5), (3, 12, 3.5)):
        disc(img, cx, cy, rr, pal[2])
    a = img[..., 3] > 0
    f = tile_noise('bush', cells=(8,), weights=(1,))
    for y in range(16):
        for x in range(16):
            if not a[y, x]:
                continue
            above = y == 0 or not a[y - 1, x]
            below = y == 15 or not a[y + 1, x]
            c = pal[3] if f[y, x] > 0.55 else pal[2]
            if above:
                c = pal[4]
            elif below or f[y, x] < 0.18:
                c = pal[1]
            img[y, x] = rgba(c)
    img[15, :] = np.where(img[15, :, 3:4] > 0, rgba(pal[0]), img[15, :])
    for (x, y) in ((6, 5), (11, 7), (4, 9)):
        px(img, x, y, pal[4])
    return img


def bush_desert():
    img = new(16, 16)
    tw, tw2 = '#7a6046', '#a08462'
    line(img, 8, 15, 8, 9, tw)
    line(img, 8, 11, 4, 6, tw)
    line(img, 8, 10, 12, 5, tw)
    line(img, 5, 8, 2, 7, tw2)
    line(img, 11, 7, 14, 7, tw2)
    line(img, 4, 6, 5, 3, tw2)
    line(img, 12, 5, 11, 2, tw2)
    line(img, 8, 9, 8, 4, tw2)
    line(img, 7, 14, 3, 12, tw)
    line(img, 9, 14, 13, 12, tw)
    for (x, y) in ((5, 3), (11, 2), (8, 4), (2, 7), (14, 7), (3, 12), (13, 12)):
        px(img, x, y, '#b7a35a')
    return img


def flowers(petal, centre, name):
    img = new(16, 16)
    r = rng(name)
    # leaves at the foot
    for x, h in ((2, 3), (5, 4), (9, 3), (12, 4), (14, 2)):
        line(img, x, 15, x + (1 if x < 8 else -1), 15 - h, G[3])
        px(img, x, 15, G[1])
    for (x, top) in ((3, 8), (8, 5), (12, 9)):
        line(img, x, 15, x, top + 2, G[2])
        px(img, x + 1, top + 4, G[4])
        for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            px(img, x + dx, top + dy, petal[2])
        px(img, x - 1, top - 1, petal[3])
        px(img, x + 1, top + 1, petal[1])
        px(img, x, top, centre)
    return img


def flower_bulb():
    img = new(16, 16)
    line(img, 8, 15, 8, 7, G[2])
    # two broad leaves
    for i in range(5):
        px(img, 7 - i // 2 - 1, 15 - i, G[3])
        px(img, 9 + i // 2 + 1, 15 - i, G[3])
        px(img, 7 - i // 2 - 2, 15 - i, G[2] if i < 4 else G[3])
    # the bulb: a closed cup of violet petals
    b = P.PURPLE
    rows = ['..bccb..', '.bcddcb.', 'abcddcba', 'abccccba', '.abbbba.', '..aaaa..']
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != '.':
                px(img, 4 + x, 1 + y, {'a': b[0], 'b': b[1], 'c': b[2], 'd': b[3]}[ch])
    return img


def flower_red_monocot():
    img = new(16, 32)
    line(img, 8, 31, 8, 9, G[2])
    line(img, 9, 31, 9, 14, G[1])
    for i in range(12):
        px(img, 7 - i // 3, 31 - i, G[3])
        px(img, 10 + i // 4, 31 - i - 2, G[4] if i % 3 else G[3])
    line(img, 8, 20, 5, 16, G[3])
    red = P.RED
    rows = ['a.....a', 'ba...ab', 'cbaaabc', '.cbbbc.', '.ccdcc.', '..cdc..', '...d...', '...e...']
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != '.':
                px(img, 5 + x, 2 + y, {'a': red[4], 'b': red[3], 'c': red[2], 'd': red[1], 'e': G[2]}[ch])
    px(img, 8, 3, '#ffd24a')
    px(img, 7, 2, '#ffd24a')
    px(img, 9, 2, '#ffd24a')
    return img


def _boll(img, x, y):
    for dx, dy, c in ((0, 0, '#ffffff'), (1, 0, '#eeeeee'), (0, 1, '#e4e4e4'), (1, 1, '#c8c8d0'),
                      (-1, 0, '#f4f4f4'), (0, -1, '#ffffff'), (-1, 1, '#bdbdc6'), (2, 1, '#b0b0ba')):
        px(img, x + dx, y + dy, c)
    px(img, x, y + 2, '#6b4a2e')


def cotton_plant(w, h, name, bolls):
    img = new(w, h)
    r = rng(name)
    stem = '#5f4630'
    base = w // 2
    for k in range(max(2, w // 6)):
        x = base + int(r.integers(-w // 4, w // 4 + 1))
        line(img, base, h - 1, x, h - 1 - int(h * 0.55), stem)
    for _ in range(w * h // 28):
        x, y = int(r.integers(2, w - 2)), int(r.integers(h // 4, h - 4))
        c = P.LEAF_BIRCH[1] if r.random() < 0.5 else P.LEAF_BIRCH[2]
        px(img, x, y, c)
        px(img, x + 1, y, P.LEAF_BIRCH[3])
        px(img, x, y + 1, P.LEAF_BIRCH[0])
    for (x, y) in bolls:
        _boll(img, x, y)
    return img


def mushrooms_floor():
    img = new(16, 16)
    m = P.SHROOM
    for (x, y, w) in ((2, 10, 5), (7, 7, 6), (12, 11, 3)):
        stem_x = x + w // 2
        rect(img, stem_x, y + 2, 1 if w < 5 else 2, 15 - y - 1, m[4])
        px(img, stem_x, 15, m[3])
        rect(img, x, y + 1, w, 1, m[1])
        rect(img, x + 1, y, w - 2, 1, m[2])
        px(img, x + 1, y, m[3])
        rect(img, x, y + 2, w, 1, m[0])
    return img


def mushrooms_wall():
    """Shelf fungi growing out of a wall on the left."""
    img = new(16, 16)
    m = P.SHROOM
    for (y, w) in ((3, 7), (8, 9), (12, 5)):
        for x in range(w):
            px(img, x, y, m[2] if x < w - 1 else m[1])
        for x in range(w - 1):
            px(img, x, y - 1, m[3] if x < w - 2 else m[2])
        for x in range(w - 3):
            px(img, x, y - 2, m[3])
        rect(img, 0, y + 1, w - 1, 1, m[4])
        px(img, w - 2, y + 1, m[0])
        px(img, 1, y - 2, m[5])
    return img


def mushroom_tall():
    img = new(16, 32)
    m = P.SHROOM
    rect(img, 6, 12, 4, 20, m[4])
    rect(img, 6, 12, 1, 20, m[5])
    rect(img, 9, 12, 1, 20, '#c9b08a')
    rect(img, 5, 29, 6, 3, m[4])
    rect(img, 5, 31, 6, 1, '#a89070')
    rect(img, 6, 18, 4, 1, '#d9c29c')
    cap = ['....aaaaaa....', '..abbbbbbbba..', '.abbccbbbcbba.', 'abbcccbbcccbba',
           'abbbbbbbbbbbba', 'addddddddddda.', '.eeeeeeeeeee..']
    for y, row in enumerate(cap):
        for x, ch in enumerate(row):
            if ch != '.':
                px(img, 1 + x, 5 + y, {'a': m[1], 'b': m[2], 'c': m[3], 'd': m[0], 'e': '#c9b08a'}[ch])
    return img


# -------------------------------------------------------------- cactus ---

C = P.CACTUS


def _cactus_column(img, x0, y0, y1):
    """A vertical cactus body 10 px wide from row y0 to y1 (inclusive)."""
    cols = [C[0], C[2], C[3], C[4], C[3], C[3], C[2], C[3], C[2], C[0]]
    for i, c in enumerate(cols):
        rect(img, x0 + i, y0, 1, y1 - y0 + 1, c)
    # ribs and spines, repeating every 4 rows so segments join
    for y in range(y0, y1 + 1):
        if y % 4 == 1:
            px(img, x0 + 2, y, C[5])
            px(img, x0 + 7, (y + 2), C[5]) if y + 2 <= y1 else None
        if y % 4 == 3:
            px(img, x0 - 1, y, C[5]) if x0 > 0 else None
            px(img, x0 + 10, y, C[5]) if x0 + 10 < 16 else None
    return img


def cactus():
    img = new(16, 16)
    return _cactus_column(img, 3, 0, 15)


def cactus_cap(flower=False):
    img = new(16, 16)
    _cactus_column(img, 3, 3, 15)
    # round the top
    for x in range(3, 13):
        img[0:3, x] = (0, 0, 0, 0)
    rect(img, 5, 1, 6, 1, C[0])
    rect(img, 4, 2, 8, 1, C[2])
    px(img, 4, 2, C[0])
    px(img, 11, 2, C[0])
    rect(img, 5, 2, 3, 1, C[4])
    rect(img, 3, 3, 1, 1, C[0])
    rect(img, 12, 3, 1, 1, C[0])
    px(img, 6, 0, C[5])
    px(img, 10, 1, C[5])
    if flower:
        p = P.PINK
        rect(img, 6, 0, 4, 2, p[2])
        px(img, 5, 0, p[1])
        px(img, 10, 0, p[1])
        px(img, 7, 0, p[3])
        px(img, 8, 1, '#ffe066')
        px(img, 7, 1, p[1])
    return img


ARM_TOP, ARM_BOTTOM = 7, 14  # rows of the horizontal part of a branch


def _arm_stub(img, x0, x1):
    """The horizontal piece of a branch between columns x0..x1."""
    rows = [C[0], C[4], C[3], C[3], C[2], C[3], C[2], C[0]]
    for i, c in enumerate(rows):
        rect(img, x0, ARM_TOP + i, x1 - x0 + 1, 1, c)
    for x in range(x0, x1 + 1):
        if x % 4 == 2:
            px(img, x, ARM_TOP - 1, C[5])


def cactus_branches(left, right):
    img = cactus()
    if left:
        _arm_stub(img, 0, 3)
    if right:
        _arm_stub(img, 12, 15)
    return img


def cactus_connects(to_right):
    """The elbow at the foot of a branch, joining its trunk on one side."""
    img = new(16, 16)
    _cactus_column(img, 3, 0, ARM_BOTTOM - 3)
    _arm_stub(img, 3, 15)
    # round the outer lower corner of the elbow
    px(img, 3, ARM_BOTTOM, (0, 0, 0, 0))
    px(img, 4, ARM_BOTTOM, C[0])
    px(img, 3, ARM_BOTTOM - 1, C[0])
    rect(img, 4, ARM_TOP, 8, 1, C[3])
    return img if to_right else flip_x(img)


def cactus_flower_item():
    img = new(16, 16)
    p = P.PINK
    rows = ['....ab....', '..abcba...', '.abccdcba.', 'abcdeedcba', '.abcddcba.',
            '..abccba..', '...ffff...', '....gg....', '....gg....']
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != '.':
                px(img, 3 + x, 3 + y, {'a': p[0], 'b': p[1], 'c': p[2], 'd': p[3], 'e': '#ffe066',
                                       'f': C[2], 'g': C[3]}[ch])
    return img


# --------------------------------------------------------------- vines ---

def vine_strand(img, x, name, leaf=P.LEAF_ORANGE, fruit=None, length=16):
    r = rng(name)
    for y in range(length):
        dx = [0, 0, 1, 1, 0, 0, -1, -1][(y + int(r.integers(0, 1))) % 8]
        px(img, x + dx, y, leaf[1])
        if y % 4 == 1:
            px(img, x + dx + 1, y, leaf[3])
            px(img, x + dx + 2, y, leaf[2])
            px(img, x + dx + 1, y + 1, leaf[1])
        if y % 4 == 3:
            px(img, x + dx - 1, y, leaf[3])
            px(img, x + dx - 2, y, leaf[2])
            px(img, x + dx - 1, y + 1, leaf[1])
        if fruit and y % 8 == 6:
            px(img, x + dx + 1, y, fruit)
    return img


def vine():
    img = new(16, 16)
    return vine_strand(img, 8, 'vine', P.LEAF_BIRCH)


def vines():
    img = new(16, 16)
    vine_strand(img, 3, 'vines-a', P.LEAF_BIRCH)
    vine_strand(img, 8, 'vines-b', P.LEAF_ORANGE)
    vine_strand(img, 13, 'vines-c', P.LEAF_BIRCH)
    return img


def vines_orange(bottom=False):
    img = new(16, 16)
    if not bottom:
        vine_strand(img, 5, 'vo-a', P.LEAF_ORANGE, P.BLOSSOM[1])
        vine_strand(img, 11, 'vo-b', P.LEAF_ORANGE, P.BLOSSOM[1])
    else:
        vine_strand(img, 5, 'vo-a', P.LEAF_ORANGE, P.BLOSSOM[1], length=11)
        vine_strand(img, 11, 'vo-b', P.LEAF_ORANGE, P.BLOSSOM[1], length=7)
        for (x, y) in ((5, 11), (11, 7)):
            px(img, x, y, P.BLOSSOM[2])
            px(img, x - 1, y + 1, P.BLOSSOM[1])
            px(img, x + 1, y + 1, P.BLOSSOM[1])
            px(img, x, y + 1, P.BLOSSOM[3])
            px(img, x, y + 2, P.BLOSSOM[0])
    return img


def roots(variant):
    img = new(16, 16)
    c0, c1, c2 = '#3e2a1c', '#5d4029', '#80603f'
    r = rng('roots%d' % variant)
    starts = (2, 7, 12) if variant == 1 else (4, 10)
    for i, x in enumerate(starts):
        length = int(r.integers(9, 16))
        for y in range(length):
            if r.random() < 0.25:
                x += int(r.integers(-1, 2))
            px(img, x, y, c1)
            px(img, x + 1, y, c0)
            if y % 5 == 2 and y < length - 2:
                line(img, x, y, x - 2, y + 3, c2)
        px(img, x, length, c2)
    return img


def sapling(kind):
    img = new(16, 16)
    line(img, 8, 15, 8, 8, '#6b4a2e')
    px(img, 8, 15, '#3d2a1a')
    if kind == 'pine':
        L = P.LEAF_PINE
        for i, (y, w) in enumerate(((3, 1), (5, 3), (7, 5), (9, 7), (11, 5))):
            rect(img, 8 - w // 2, y, w, 2, L[2 + (i % 2)])
            px(img, 8 - w // 2, y + 1, L[1])
        px(img, 8, 2, L[4])
    elif kind == 'birch':
        L = P.LEAF_BIRCH
        line(img, 8, 10, 5, 6, '#e8e2d4')
        line(img, 8, 9, 11, 5, '#e8e2d4')
        for (x, y) in ((4, 5), (11, 4), (8, 3), (6, 7), (10, 7), (5, 3)):
            rect(img, x, y, 2, 2, L[2])
            px(img, x, y, L[4])
            px(img, x + 1, y + 1, L[1])
    else:
        L = P.LEAF_ORANGE
        disc(img, 8, 7, 3.6, L[2])
        disc(img, 7, 6, 2, L[3])
        px(img, 6, 5, L[4])
        px(img, 10, 9, L[1])
        px(img, 9, 8, P.BLOSSOM[1])
        px(img, 9, 7, P.BLOSSOM[2])
    return img


# ------------------------------------------------------- torch, spikes ---

FLAME = ['..a..', '.aba.', '.bcb.', 'abdcb', '.bdb.']


def _flame(img, x, y):
    for dy, row in enumerate(FLAME):
        for dx, ch in enumerate(row):
            if ch != '.':
                px(img, x + dx, y + dy, {'a': P.LAVA[3], 'b': P.LAVA[4], 'c': P.LAVA[5], 'd': P.LAVA[6]}[ch])


def torch():
    img = new(16, 16)
    rect(img, 7, 9, 2, 7, '#7a5434')
    rect(img, 7, 9, 1, 7, '#9c7046')
    rect(img, 6, 7, 4, 2, '#3a2a20')
    rect(img, 6, 7, 4, 1, '#5a4030')
    _flame(img, 5, 2)
    return img


def torch_wall():
    """Torch fixed to a wall on its left, leaning out."""
    img = new(16, 16)
    for i in range(6):
        x, y = 1 + i, 14 - i
        rect(img, x, y, 2, 2, '#7a5434')
        px(img, x, y, '#9c7046')
    rect(img, 0, 13, 2, 3, '#4a4f59')
    rect(img, 6, 6, 3, 3, '#3a2a20')
    px(img, 6, 6, '#5a4030')
    _flame(img, 5, 1)
    return img


def spikes_floor():
    img = new(16, 16)
    s = P.STONE
    for (x0, w, h) in ((1, 5, 9), (5, 6, 14), (10, 5, 10)):
        for y in range(h):
            half = (w * (y + 1)) / (2.0 * h)
            cx = x0 + w / 2.0
            a, b = int(round(cx - half)), int(round(cx + half))
            yy = 15 - h + 1 + y
            for x in range(a, max(b, a + 1)):
                c = s[4] if x < cx - 0.5 else s[2]
                if x == a:
                    c = s[5] if y > 0 else s[4]
                if x == max(b, a + 1) - 1 and b - a > 1:
                    c = s[1]
                px(img, x, yy, c)
    return img


def rock():
    img = new(16, 16)
    s = P.STONE
    rows = ['..abbb..', '.abcccd.', 'abccccde', 'bcccccde', '.ddddee.']
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != '.':
                px(img, 4 + x, 11 + y, {'a': s[5], 'b': s[4], 'c': s[3], 'd': s[2], 'e': s[1]}[ch])
    return img


def rock_drop():
    s = P.STONE
    rows = ['....aabb....', '..aabbbcc...', '.abbbccccd..', 'abbcccccccd.', 'abcccccccdde',
            'bccccccccdde', '.ccccccddde.', '..ddddddee..', '....eeee....']
    img = new(16, 16)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != '.':
                px(img, 2 + x, 4 + y, {'a': s[5], 'b': s[4], 'c': s[3], 'd': s[2], 'e': s[1]}[ch])
    return outline(img, s[0])


def boulder():
    img = new(48, 32)
    s = P.STONE
    ellipse(img, 23.5, 19.5, 19.5, 12.5, s[3])
    rect(img, 6, 28, 36, 4, (0, 0, 0, 0))
    ellipse(img, 23.5, 23, 18, 8.5, s[3])
    a = img[..., 3] > 0
    lab, _ = voronoi('boulder-cracks', 6, size=48, h=32)
    f = tile_noise('boulder', size=48, h=32, cells=(4, 8, 16), weights=(0.4, 0.4, 0.2))
    for y in range(32):
        for x in range(48):
            if not a[y, x]:
                continue
            # light from the upper left
            lit = (x - 23.5) / 19.5 * 0.6 + (y - 19) / 12 * 0.8 + (f[y, x] - 0.5) * 0.6
            i = 5 if lit < -0.75 else 4 if lit < -0.25 else 3 if lit < 0.25 else 2 if lit < 0.65 else 1
            img[y, x] = rgba(s[i])
    edge = np.zeros_like(a)
    edge[:, :-1] |= lab[:, :-1] != lab[:, 1:]
    edge[:-1, :] |= lab[:-1, :] != lab[1:, :]
    img[edge & a & (f > 0.35)] = rgba(s[1])
    img = outline(img, s[0])
    return img


def cobweb():
    """A web in the corner of a floor and a wall on the left, two cells high."""
    img = new(16, 32)
    c = (236, 236, 244, 200)
    c2 = (214, 214, 226, 150)
    ox, oy = 0, 31
    for a in (0.12, 0.55, 1.0, 1.45):
        ex = ox + math.cos(a) * 17
        ey = oy - math.sin(a) * 33
        line(img, ox, oy, int(round(min(ex, 15))), int(round(max(ey, 0))), c)
    for rr in (0.4, 0.75):
        prev = None
        for a in np.linspace(0.12, 1.45, 4):
            x = int(round(ox + math.cos(a) * 16 * rr))
            y = int(round(oy - math.sin(a) * 32 * rr))
            if prev:
                line(img, prev[0], prev[1], x, y, c2)
            prev = (x, y)
    return img
