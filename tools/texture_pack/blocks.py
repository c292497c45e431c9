"""Full-cell blocks: terrain, stones, ores, liquids, wood, leaves, building blocks.

Every tile here wraps: patterns are built from wrapped noise and wrapped
cells, so a wall of one block shows no seams.
"""
import numpy as np

from . import palette as P
from .canvas import (new, rng, px, rect, line, grid, tile_noise, quantize, voronoi,
                     shade_cells, from_index, cell_edges, rgba, over, paste)


# ------------------------------------------------------------ stones ---

def stone():
    f = tile_noise('stone', cells=(2, 4, 8), weights=(0.35, 0.4, 0.25))
    img = quantize(f, P.STONE[1:5], (0.22, 0.55, 0.84))
    # a few short cracks, wrapped, give the rock its grain
    r = rng('stone-cracks')
    for _ in range(3):
        x, y = int(r.integers(16)), int(r.integers(16))
        for k in range(int(r.integers(2, 4))):
            img[y % 16, x % 16] = P.STONE[0]
            img[(y - 1) % 16, x % 16] = P.STONE[4] if k == 0 else img[(y - 1) % 16, x % 16]
            x += 1
            y += int(r.integers(0, 2))
    return img


def stone_slate():
    f = tile_noise('slate', cells=(2, 4), weights=(0.6, 0.4))
    img = quantize(f, P.SLATE[1:5], (0.3, 0.6, 0.85))
    # cleavage: horizontal, slightly stepped layers
    for y0 in (3, 8, 13):
        r = rng('slate%d' % y0)
        y = y0
        for x in range(16):
            if r.random() < 0.15:
                y += 1 if y == y0 else -1
            img[y % 16, x] = P.SLATE[0]
            if r.random() < 0.5:
                img[(y - 1) % 16, x] = P.SLATE[4]
    return img


def stone_syenite():
    f = tile_noise('syenite', cells=(4, 8), weights=(0.6, 0.4))
    img = quantize(f, P.SYENITE[1:5], (0.3, 0.55, 0.8))
    r = rng('syenite-grains')
    pink, dark, pale = '#c98e88', '#2c2529', '#ece2dc'
    for col, n in ((pink, 9), (dark, 7), (pale, 5)):
        for _ in range(n):
            x, y = int(r.integers(16)), int(r.integers(16))
            img[y, x] = rgba(col)
            if r.random() < 0.5:
                img[y, (x + 1) % 16] = rgba(col)
    return img


def stone_gneiss():
    # wavy light and dark bands that wrap horizontally
    img = new(16, 16)
    wob = tile_noise('gneiss-w', cells=(2,), weights=(1,))
    grain = tile_noise('gneiss-g', cells=(8,), weights=(1,))
    cols = [P.GNEISS[1], P.GNEISS[2], P.GNEISS[3], P.GNEISS[4], P.GNEISS[3], P.GNEISS[2], P.GNEISS[0], P.GNEISS[2]]
    for y in range(16):
        for x in range(16):
            v = (y + 2.5 * np.sin(2 * np.pi * x / 16) + 2 * wob[y, x] + 0.8 * grain[y, x]) % 16
            img[y, x] = cols[int(v / 2) % 8]
    return img


def basalt_column(top=False):
    img = new(16, 16)
    f = tile_noise('basalt', cells=(4, 8), weights=(0.6, 0.4))
    body = quantize(f, P.BASALT[2:5], (0.4, 0.75))
    img[:] = body
    # two columns per block: joints at x 0 and 8, facets lit from the left
    for x0 in (0, 8):
        rect(img, x0, 0, 1, 16, P.BASALT[0])
        rect(img, x0 + 1, 0, 1, 16, P.BASALT[5])
        rect(img, x0 + 2, 0, 1, 16, P.BASALT[4])
        rect(img, x0 + 7, 0, 1, 16, P.BASALT[1])
    # horizontal cross joints, staggered between the columns
    for x0, y0 in ((0, 5), (8, 12)):
        rect(img, x0 + 1, y0, 7, 1, P.BASALT[0])
        rect(img, x0 + 1, y0 + 1, 6, 1, P.BASALT[4])
    if top:
        # the hexagonal tops of the two columns, seen a little from above
        for x0 in (0, 8):
            rect(img, x0, 0, 8, 5, P.BASALT[1])
            rect(img, x0 + 1, 1, 6, 3, P.BASALT[4])
            rect(img, x0 + 2, 1, 4, 1, P.BASALT[5])
            px(img, x0 + 1, 1, P.BASALT[3])
            px(img, x0 + 6, 3, P.BASALT[3])
            rect(img, x0, 4, 8, 1, P.BASALT[0])
    return img


def cobblestone(moss=False):
    lab, _ = voronoi('cobble', 8)
    idx = shade_cells(lab, 3, 5, 1)
    idx[cell_edges(lab)] = 0
    r = rng('cobble-tone')
    tones = r.integers(-1, 2, size=lab.max() + 1)
    base = idx == 3
    idx[base] = (3 + tones[lab])[base]
    f = tile_noise('cobble-grain', cells=(8,), weights=(1,))
    idx[(idx >= 2) & (idx <= 4) & (f > 0.8)] -= 1
    img = from_index(np.clip(idx, 0, 5), P.STONE)
    if moss:
        add_moss(img, 'cobble-moss', 0.3)
    return img


def add_moss(img, name, amount=0.42):
    f = tile_noise(name, cells=(2, 4, 8), weights=(0.4, 0.4, 0.2))
    m = f > (1 - amount)
    edge = (f > (1 - amount - 0.08)) & ~m
    img[m] = rgba(P.GRASS[2])
    img[m & (tile_noise(name + 'h', cells=(8,), weights=(1,)) > 0.6)] = rgba(P.GRASS[3])
    img[edge & (rng(name).random((16, 16)) < 0.5)] = rgba(P.GRASS[1])


def stone_bricks(moss=False):
    img = new(16, 16, P.STONE[3])
    f = tile_noise('bricks', cells=(4, 8), weights=(0.5, 0.5))
    img[f > 0.62] = rgba(P.STONE[4])
    img[f < 0.25] = rgba(P.STONE[2])
    # two courses of 8 px, bricks 8 wide, joints offset by half a brick
    for y0, offs in ((0, 0), (8, 4)):
        rect(img, 0, y0 + 7, 16, 1, P.STONE[0])
        rect(img, 0, y0, 16, 1, P.STONE[5])
        for x in (offs, offs + 8):
            rect(img, (x - 1) % 16, y0, 1, 8, P.STONE[0])
            rect(img, x % 16, y0 + 1, 1, 6, P.STONE[4])
        rect(img, 0, y0 + 6, 16, 1, P.STONE[2])
        for x in (offs, offs + 8):
            px(img, (x - 1) % 16, y0 + 6, P.STONE[0])
    if moss:
        add_moss(img, 'bricks-moss', 0.38)
    return img


def stone_bricks_x():
    img = new(16, 16, P.STONE[3])
    f = tile_noise('bricks-x', cells=(4, 8), weights=(0.5, 0.5))
    img[f > 0.65] = rgba(P.STONE[4])
    frame_c, lit = P.STONE[0], P.STONE[5]
    rect(img, 0, 15, 16, 1, frame_c)
    rect(img, 15, 0, 1, 16, frame_c)
    rect(img, 0, 0, 15, 1, lit)
    rect(img, 0, 0, 1, 15, lit)
    # a carved saltire, deep on the lower edge of each stroke
    for i in range(3, 13):
        px(img, i, i, P.STONE[1])
        px(img, i, i + 1, P.STONE[0])
        px(img, 15 - i, i, P.STONE[1])
        px(img, 15 - i, i + 1, P.STONE[0])
    rect(img, 3, 3, 10, 1, P.STONE[2])
    rect(img, 3, 12, 10, 1, P.STONE[4])
    rect(img, 3, 3, 1, 10, P.STONE[2])
    rect(img, 12, 3, 1, 10, P.STONE[4])
    return img


def sandstone():
    img = new(16, 16)
    f = tile_noise('sandstone', cells=(8,), weights=(1,))
    bands = [4, 4, 3, 3, 3, 2, 3, 3, 4, 3, 3, 2, 2, 3, 3, 1]
    for y in range(16):
        for x in range(16):
            v = bands[y] + (1 if f[y, x] > 0.75 else 0) - (1 if f[y, x] < 0.15 else 0)
            img[y, x] = P.SANDSTONE[max(0, min(5, v))]
    rect(img, 0, 0, 16, 1, P.SANDSTONE[5])
    rect(img, 0, 5, 16, 1, P.SANDSTONE[1])
    rect(img, 0, 11, 16, 1, P.SANDSTONE[1])
    return img


def bedrock():
    lab, _ = voronoi('bedrock', 7)
    idx = shade_cells(lab, 1, 3, 0)
    f = tile_noise('bedrock-n', cells=(8,), weights=(1,))
    idx[(idx == 1) & (f > 0.6)] = 2
    idx[(idx == 3) & (f > 0.7)] = 4
    return from_index(idx, P.BEDROCK)


def obsidian():
    f = tile_noise('obsidian', cells=(2, 4, 8), weights=(0.4, 0.4, 0.2))
    img = quantize(f, P.OBSIDIAN[0:4], (0.3, 0.6, 0.85))
    r = rng('obsidian-glint')
    for _ in range(5):
        x, y = int(r.integers(16)), int(r.integers(16))
        img[y, x] = rgba(P.OBSIDIAN[5])
        img[y, (x + 1) % 16] = rgba(P.OBSIDIAN[4])
    return img


def dirt():
    f = tile_noise('dirt', cells=(4, 8), weights=(0.55, 0.45))
    img = quantize(f, P.DIRT[1:5], (0.28, 0.55, 0.82))
    r = rng('dirt-specks')
    for _ in range(8):
        x, y = int(r.integers(16)), int(r.integers(16))
        img[y, x] = rgba(P.DIRT[0])
    for _ in range(4):
        x, y = int(r.integers(16)), int(r.integers(16))
        img[y, x] = rgba(P.DIRT[5])
        img[y, (x + 1) % 16] = rgba(P.DIRT[4])
    return img


def pebbles(base, name, n, pal=P.GRAVEL):
    """Scatter small shaded stones over a tile."""
    img = base.copy()
    r = rng(name)
    shapes = [
        ['.ab.', 'abbc', '.cc.'],
        ['ab.', 'bbc', '.c.'],
        ['.ab', 'abc', 'bc.'],
        ['ab', 'bc'],
    ]
    for i in range(n):
        s = shapes[int(r.integers(len(shapes)))]
        tone = int(r.integers(0, 2))
        legend = {'a': pal[4 + tone], 'b': pal[2 + tone], 'c': pal[1]}
        x0, y0 = int(r.integers(16)), int(r.integers(16))
        for dy, row in enumerate(s):
            for dx, ch in enumerate(row):
                if ch != '.':
                    img[(y0 + dy) % 16, (x0 + dx) % 16] = rgba(legend[ch])
        # a shadow below each pebble
        img[(y0 + len(s)) % 16, (x0 + 1) % 16] = rgba(P.DIRT[0]) if pal is P.GRAVEL else img[(y0 + len(s)) % 16, (x0 + 1) % 16]
    return img


def dirt_gravel():
    return pebbles(dirt(), 'dirt-gravel', 7)


def sand():
    f = tile_noise('sand', cells=(4, 8), weights=(0.5, 0.5))
    img = quantize(f, P.SAND[1:5], (0.25, 0.55, 0.85))
    r = rng('sand-grains')
    for _ in range(10):
        x, y = int(r.integers(16)), int(r.integers(16))
        img[y, x] = rgba(P.SAND[0] if r.random() < 0.5 else P.SAND[5])
    return img


def sand_gravel():
    return pebbles(sand(), 'sand-gravel', 6)


def gravel():
    lab, _ = voronoi('gravel', 14)
    idx = shade_cells(lab, 2, 4, 1)
    idx[cell_edges(lab)] = 0
    r = rng('gravel-tone')
    tone = r.integers(-1, 2, size=lab.max() + 1)
    m = idx == 2
    idx[m] = (2 + tone[lab])[m]
    brown = r.random(lab.max() + 1) < 0.3
    img = from_index(np.clip(idx, 0, 5), P.GRAVEL)
    for i in np.nonzero(brown)[0]:
        mm = (lab == i) & (idx >= 2)
        img[mm] = rgba(P.DIRT[4])
    return img


# -------------------------------------------------------------- ores ---

ORE_SHAPES = [
    ['.ab.', 'abbc', '.bcc'],
    ['aab', 'abc', '.cc'],
    ['.a.', 'abb', 'bcc', '.c.'],
    ['ab.', 'abbc', '.cc.'],
]


def ore(name, pal, spots, outline_c=None, gem=False):
    """An overlay: clusters of mineral, transparent elsewhere (laid on stone)."""
    img = new(16, 16)
    r = rng(name)
    hi, mid, lo = pal[-1], pal[len(pal) // 2], pal[1]
    for (x0, y0) in spots:
        s = ORE_SHAPES[int(r.integers(len(ORE_SHAPES)))]
        for dy, row in enumerate(s):
            for dx, ch in enumerate(row):
                if ch == '.':
                    continue
                c = {'a': hi, 'b': mid, 'c': lo}[ch]
                img[y0 + dy, x0 + dx] = rgba(c)
    if outline_c is not None:
        a = img[..., 3] > 0
        rim = np.zeros_like(a)
        rim[1:, :] |= a[:-1, :]
        rim[:, 1:] |= a[:, :-1]
        rim[:-1, :] |= a[1:, :]
        rim[:, :-1] |= a[:, 1:]
        rim &= ~a
        img[rim] = rgba(outline_c, 200)
    if gem:
        for (x0, y0) in spots[:3]:
            px(img, x0 + 1, y0, '#ffffff')
    return img


SPOTS_A = [(2, 2), (10, 1), (6, 7), (11, 11), (1, 11)]
SPOTS_B = [(1, 1), (9, 3), (4, 8), (11, 10), (2, 12)]


def coal_ore():
    return ore('coal', [P.COAL[0], P.COAL[0], P.COAL[1], P.COAL[2], P.COAL[3], '#6a6a74'], SPOTS_A,
               outline_c=P.STONE[1])


def iron_ore():
    return ore('iron', P.IRON_ORE, SPOTS_B, outline_c=P.STONE[0])


def gold_ore():
    return ore('gold', P.GOLD, SPOTS_A, outline_c=P.GOLD[0])


def copper_ore():
    img = ore('copper', P.COPPER, SPOTS_B, outline_c=P.COPPER[0])
    for (x, y) in ((3, 2), (11, 4), (13, 12)):
        img[y, x] = rgba(P.PATINA[1])
    return img


def diamond_ore():
    return ore('diamond', P.DIAMOND, SPOTS_A, outline_c=P.DIAMOND[0], gem=True)


# ----------------------------------------------------------- liquids ---

def water_frame(k):
    """Frame k (0..3) of water; wave marks move 4 px a frame, so 4 frames loop."""
    f = tile_noise('water', cells=(2, 4), weights=(0.5, 0.5))
    img = new(16, 16)
    for y in range(16):
        for x in range(16):
            img[y, x] = rgba(P.WATER[2] if f[y, x] < 0.55 else P.WATER[3], 200)
    for (x0, y0) in ((1, 3), (9, 7), (4, 11), (12, 14)):
        for dx, dy in ((0, 0), (1, -1), (2, -1), (3, 0)):
            img[(y0 + dy) % 16, (x0 + dx + 4 * k) % 16] = rgba(P.WATER[5], 215)
    for (x0, y0) in ((7, 1), (0, 9), (11, 5)):
        for dx in range(3):
            img[y0, (x0 + dx - 4 * k) % 16] = rgba(P.WATER[1], 205)
    return img


LAVA_BLOBS = [(3, 3, 3.2), (11, 5, 2.6), (6, 11, 3.6), (14, 13, 2.2), (0, 8, 1.8)]
LAVA_CRUST = [(9, 1, 3), (1, 6, 2), (12, 9, 3), (4, 15, 2)]


def lava_frame(k):
    """Frame k (0..3): glowing blobs drift 4 px a frame, the crust the other way."""
    img = new(16, 16, P.LAVA[2])
    ys, xs = np.mgrid[0:16, 0:16]
    level = np.zeros((16, 16))
    for (bx, by, r) in LAVA_BLOBS:
        cx, cy = (bx + 4 * k) % 16, (by + 4 * k) % 16
        dx = np.abs(xs + 0.5 - cx - 0.5)
        dx = np.minimum(dx, 16 - dx)
        dy = np.abs(ys + 0.5 - cy - 0.5)
        dy = np.minimum(dy, 16 - dy)
        d = np.sqrt(dx * dx + dy * dy) / r
        level = np.maximum(level, 1 - d)
    img[level > 0.0] = rgba(P.LAVA[3])
    img[level > 0.35] = rgba(P.LAVA[4])
    img[level > 0.7] = rgba(P.LAVA[5])
    for (x0, y0, n) in LAVA_CRUST:
        for i in range(n):
            img[y0, (x0 + i - 4 * k) % 16] = rgba(P.LAVA[1])
        img[(y0 + 1) % 16, (x0 + 1 - 4 * k) % 16] = rgba(P.LAVA[0])
    for (x, y) in ((5, 2), (12, 12)):
        img[(y + 4 * k) % 16, (x + 4 * k) % 16] = rgba(P.LAVA[6])
    return img


# ------------------------------------------------------ wood & leaves ---

def trunk(pal, name, kind):
    """A tree trunk: 12 px of bark in a 16 px cell, clear at the sides."""
    img = new(16, 16)
    x0, x1 = 2, 14
    f = tile_noise(name, cells=(2, 8), weights=(0.4, 0.6))
    for y in range(16):
        for x in range(x0, x1):
            img[y, x] = rgba(pal[2])
    if kind == 'birch':
        for y in range(16):
            for x in range(x0, x1):
                img[y, x] = rgba(pal[4] if f[y, x] > 0.35 else pal[3])
        # dark lenticels: short horizontal dashes, wrapped vertically
        r = rng(name + '-marks')
        for _ in range(7):
            x, y, n = int(r.integers(x0, x1 - 2)), int(r.integers(16)), int(r.integers(2, 5))
            for i in range(n):
                if x + i < x1:
                    img[y, x + i] = rgba(pal[0])
            if r.random() < 0.5 and x + n < x1:
                img[(y + 1) % 16, x + 1] = rgba(pal[1])
        rect(img, x0, 0, 1, 16, pal[2])
        rect(img, x1 - 1, 0, 1, 16, pal[2])
        rect(img, x0 + 1, 0, 1, 16, pal[5])
    else:
        # vertical furrows that wander a little and wrap top to bottom
        r = rng(name + '-furrows')
        for fx in ((4, 7, 10, 12) if kind == 'pine' else (4, 8, 11)):
            x = fx
            for y in range(16):
                if r.random() < 0.2:
                    x = max(x0 + 1, min(x1 - 2, x + int(r.integers(-1, 2))))
                img[y, x] = rgba(pal[0])
                if x + 1 < x1 - 1:
                    img[y, x + 1] = rgba(pal[3]) if f[y, x] > 0.5 else img[y, x + 1]
        rect(img, x0, 0, 1, 16, pal[0])
        rect(img, x1 - 1, 0, 1, 16, pal[1])
        rect(img, x0 + 1, 0, 1, 16, pal[4])
        if kind == 'orange':
            for y in (2, 3, 9, 10):
                px(img, 6, y, pal[4])
                px(img, 12, (y + 4) % 16, pal[4])
    return img


def planks(pal, name):
    img = new(16, 16)
    f = tile_noise(name, cells=(2, 8), weights=(0.5, 0.5), size=16)
    for y in range(16):
        for x in range(16):
            v = f[y, x]
            img[y, x] = rgba(pal[3] if v > 0.55 else pal[2])
    # four boards 4 px high; butt joints staggered
    joints = [3, 11, 7, 14]
    for b in range(4):
        y0 = 4 * b
        rect(img, 0, y0 + 3, 16, 1, pal[0])
        rect(img, 0, y0, 16, 1, pal[4])
        j = joints[b]
        rect(img, j, y0, 1, 3, pal[0])
        px(img, (j + 1) % 16, y0 + 1, pal[1])
        # grain
        r = rng('%s-grain%d' % (name, b))
        for _ in range(2):
            x, n = int(r.integers(16)), int(r.integers(3, 6))
            for i in range(n):
                if (x + i) % 16 != j:
                    img[y0 + 1 + (b % 2), (x + i) % 16] = rgba(pal[1])
    return img


def leaves(pal, name, holes=0.1, style='round'):
    img = new(16, 16)
    f = tile_noise(name, cells=(4, 8), weights=(0.5, 0.5))
    lab, pts = voronoi(name + '-clumps', 10)
    idx = shade_cells(lab, 2, 3, 1)
    idx[(idx == 2) & (f > 0.7)] = 4
    idx[(idx == 1) & (f < 0.25)] = 0
    img = from_index(idx, pal)
    if style == 'needle':
        # fir sprays: drooping chevrons of needles on a dark mass
        img[:] = rgba(pal[1])
        img[f > 0.6] = rgba(pal[2])
        for (x, y) in ((3, 1), (11, 3), (7, 7), (15, 9), (2, 11), (10, 13)):
            for i in range(4):
                c = pal[4] if i == 0 else pal[3]
                img[(y + i) % 16, (x - i) % 16] = rgba(c)
                img[(y + i) % 16, (x + i) % 16] = rgba(c)
                img[(y + i + 1) % 16, (x - i) % 16] = rgba(pal[0])
                img[(y + i + 1) % 16, (x + i) % 16] = rgba(pal[0])
            img[(y + 1) % 16, x % 16] = rgba(pal[2])
    # gaps in the canopy let light and the sky through
    hole = (tile_noise(name + '-holes', cells=(8,), weights=(1,)) < holes)
    img[hole] = (0, 0, 0, 0)
    return img


def leaves_orange_flower():
    img = leaves(P.LEAF_ORANGE, 'leaves-orange', 0.1)
    r = rng('orange-blossoms')
    for (x, y) in ((3, 3), (11, 2), (7, 8), (13, 11), (2, 12)):
        img[y, x] = rgba(P.BLOSSOM[4])
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            img[(y + dy) % 16, (x + dx) % 16] = rgba(P.BLOSSOM[2])
        img[(y + 1) % 16, (x + 1) % 16] = rgba(P.BLOSSOM[0])
    return img


# ---------------------------------------------------- building blocks ---

def metal_block(pal, name):
    img = new(16, 16, pal[3])
    f = tile_noise(name, cells=(2, 4), weights=(0.5, 0.5))
    img[f > 0.7] = rgba(pal[4])
    img[f < 0.2] = rgba(pal[2])
    # four plates with a bevel and a rivet each
    for (x0, y0) in ((0, 0), (8, 0), (0, 8), (8, 8)):
        rect(img, x0, y0, 8, 1, pal[5] if len(pal) > 5 else pal[4])
        rect(img, x0, y0, 1, 8, pal[4])
        rect(img, x0, y0 + 7, 8, 1, pal[1])
        rect(img, x0 + 7, y0, 1, 8, pal[1])
        px(img, x0 + 2, y0 + 2, pal[5] if len(pal) > 5 else pal[4])
        px(img, x0 + 3, y0 + 3, pal[1])
        line(img, x0 + 3, y0 + 5, x0 + 5, y0 + 3, pal[4])
    return img


def wool():
    img = new(16, 16)
    f = tile_noise('wool', cells=(4, 8), weights=(0.4, 0.6))
    img = quantize(f, P.WOOL[1:5], (0.25, 0.5, 0.75))
    # knit: small chevrons in rows of 4
    for y0 in range(0, 16, 4):
        for x0 in range(0, 16, 4):
            px(img, x0, y0 + 1, P.WOOL[0])
            px(img, x0 + 1, y0 + 2, P.WOOL[0])
            px(img, x0 + 2, y0 + 1, P.WOOL[0])
            px(img, x0 + 1, y0, P.WOOL[4])
    return img


def missing():
    img = new(16, 16, '#000000')
    for y in range(16):
        for x in range(16):
            if (x // 4 + y // 4) % 2 == 0:
                img[y, x] = rgba('#ff00dc')
    return img


def tnt():
    img = new(16, 16)
    # a bundle of red sticks, a paper band and a fuse socket on top
    for x in range(16):
        stick = x // 4
        for y in range(16):
            c = P.RED[3] if x % 4 in (1, 2) else P.RED[2]
            if x % 4 == 0:
                c = P.RED[1]
            if x % 4 == 1 and y % 16 in range(0, 16):
                c = P.RED[4] if y < 5 or y > 11 else c
            img[y, x] = rgba(c)
    rect(img, 0, 0, 16, 1, P.RED[4])
    rect(img, 0, 15, 16, 1, P.RED[0])
    rect(img, 0, 5, 16, 6, '#e9dfc6')
    rect(img, 0, 5, 16, 1, '#fff6e0')
    rect(img, 0, 10, 16, 1, '#a8987a')
    # a warning mark on the band: three dark bars, no lettering
    for x in (3, 7, 11):
        rect(img, x, 7, 2, 2, '#2b2024')
    return img


def ladder():
    pal = P.PINE_PLANK
    img = new(16, 16)
    for x in (2, 12):
        rect(img, x, 0, 2, 16, pal[3])
        rect(img, x, 0, 1, 16, pal[4])
        rect(img, x + 2, 0, 1, 16, pal[0])
    for y in (2, 6, 10, 14):
        rect(img, 4, y, 8, 2, pal[2])
        rect(img, 4, y, 8, 1, pal[4])
        rect(img, 4, y + 2, 8, 1, (0, 0, 0, 90))
    return img
