#!/usr/bin/python3
"""Builds the main-menu title image: assets/images/header.png.

The menu draws the image at its own size with its top-left corner at the top-left
of a 900-pixel-wide screen, with the social buttons over its left end; so the
name is centred on x = 450 and the rest of the image stays transparent.

"STONEWICK 2" is set in five-by-seven block capitals, each block a bevelled
7-pixel stone; blocks open to the sky carry a grass cap, the I burns as a
candle wick, and the 2 is cut from gold.

Run with Debian's python3:  /usr/bin/python3 tools/make_header.py
The output is the same, byte for byte, on every run.
"""
import os

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "images", "header.png")

WIDTH, HEIGHT = 720, 100
CENTRE_X = 450
TOP = 24  # top edge of the highest block row
BLOCK = 6
TEXT = "STONEWICK 2"

LETTERS = {
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#.#.#", "#..##", "#...#"],
    "E": ["####", "#...", "#...", "###.", "#...", "#...", "####"],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "C": [".###", "#...", "#...", "#...", "#...", "#...", ".###"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    " ": ["..", "..", "..", "..", "..", "..", ".."],
}

STONE = np.array([132, 134, 142])
GOLD = np.array([236, 184, 48])
GRASS = np.array([92, 172, 58])
OUTLINE = np.array([22, 22, 32])


def noise(x, y, seed):
    """A repeatable pseudo-random number in [0, 1) for a pixel (integer hash, no RNG state)."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return h / 4294967296.0


def terminus_rows(ch):
    from PIL import ImageDraw, ImageFont
    font = ImageFont.truetype("/usr/share/fonts/opentype/terminus/terminus-bold.otb", 14)
    im = Image.new("L", (14, 14), 0)
    ImageDraw.Draw(im).text((0, 0), ch, font=font, fill=255)
    a = np.array(im)[2:12] > 127
    cols = np.where(a.any(axis=0))[0]
    if len(cols) == 0:
        return ["..."] * 10
    a = a[:, cols[0]:cols[-1] + 1]
    return ["".join("#" if v else "." for v in row) for row in a]


def block_cells(text):
    """The block grid of the text: a list of (column, row, material) cells."""
    cells = []
    col = 0
    for ch in text:
        rows = terminus_rows(ch)
        material = "gold" if ch == "2" else "stone"
        for r, line in enumerate(rows):
            for c, mark in enumerate(line):
                if mark == "#":
                    cells.append((col + c, r, material, ch))
        col += len(rows[0]) + 1
    return cells, col - 1


def paint_letters(img, solid, gold, grass_top, left):
    """Stone (or gold) with bevelled outer edges and faint seams between the blocks."""
    h, w = solid.shape
    for y in range(h):
        for x in range(w):
            if not solid[y, x]:
                continue
            base = GOLD if gold[y, x] else STONE
            n = noise(x // 2, y // 2, 7)
            c = base * (0.84 + 0.24 * n)
            up = solid[y - 1, x]
            left = solid[y, x - 1]
            down = solid[y + 1, x]
            right = solid[y, x + 1]
            if not up or not left:
                c = c * 1.25 + 20
            elif not solid[y - 2, x] or not solid[y, x - 2]:
                c = c * 1.1 + 6
            elif not down or not right:
                c = c * 0.6
            elif not solid[y + 2, x] or not solid[y, x + 2]:
                c = c * 0.78
            elif (x - left) % BLOCK == 0 or (y - TOP) % BLOCK == 0:
                c = c * 0.86  # mortar between the blocks
            if gold[y, x] and noise(x, y, 11) > 0.94:
                c = np.array([255, 250, 215])  # glints in the gold
            img[y, x, :3] = np.clip(c, 0, 255)
            img[y, x, 3] = 255
    # grass along the flat tops, with a few blades hanging over the edge
    for y in range(h):
        for x in range(w):
            if grass_top[y, x]:
                depth = 2 + (1 if noise(x, y, 3) > 0.55 else 0) + (1 if noise(x, y, 5) > 0.85 else 0)
                for d in range(depth):
                    if solid[y + d, x]:
                        g = GRASS * (1.3 if d == 0 else 1.0 if d == 1 else 0.75)
                        img[y + d, x, :3] = np.clip(g, 0, 255)
                if noise(x, y, 9) > 0.7:
                    img[y - 1, x, :3] = np.clip(GRASS * 1.15, 0, 255)
                    img[y - 1, x, 3] = 255


def paint_flame(img, cx, bottom):
    """A small candle flame standing on the I."""
    art = [
        "...#...",
        "...#...",
        "..#o#..",
        "..#o#..",
        ".#oyo#.",
        ".#oyo#.",
        ".#oyyo#",
        "#oyyyo#",
        "#oyWyo#",
        ".#oyo#.",
        "..###..",
    ]
    colours = {"#": (200, 64, 20), "o": (244, 132, 28), "y": (255, 214, 72), "W": (255, 250, 220)}
    scale = 2
    x0 = cx - len(art[0]) * scale // 2
    y0 = bottom - len(art) * scale
    for r, line in enumerate(art):
        for c, ch in enumerate(line):
            if ch in colours:
                ys = slice(y0 + r * scale, y0 + (r + 1) * scale)
                xs = slice(x0 + c * scale, x0 + (c + 1) * scale)
                img[ys, xs, :3] = colours[ch]
                img[ys, xs, 3] = 255


def build():
    img = np.zeros((HEIGHT, WIDTH, 4), dtype=np.uint8)
    cells, cols = block_cells(TEXT)
    occupied = {(c, r) for c, r, _, _ in cells}
    left = CENTRE_X - cols * BLOCK // 2

    solid = np.zeros((HEIGHT, WIDTH), dtype=bool)
    gold = np.zeros_like(solid)
    grass_top = np.zeros_like(solid)
    for c, r, material, ch in cells:
        x0, y0 = left + c * BLOCK, TOP + r * BLOCK
        solid[y0 : y0 + BLOCK, x0 : x0 + BLOCK] = True
        if material == "gold":
            gold[y0 : y0 + BLOCK, x0 : x0 + BLOCK] = True
        flat = (c - 1, r) in occupied or (c + 1, r) in occupied
        if (c, r - 1) not in occupied and flat and material == "stone" and ch != "I":
            grass_top[y0, x0 : x0 + BLOCK] = True

    art = np.zeros_like(img)
    paint_letters(art, solid, gold, grass_top, left)
    wick_col = next(c for c, r, _, ch in cells if ch == "I" and r == 0)
    wick_width = sum(1 for c, r, _, ch in cells if ch == "I" and r == 0)
    paint_flame(art, left + wick_col * BLOCK + wick_width * BLOCK // 2, TOP)

    drawn = art[:, :, 3] > 0
    # a soft drop shadow, then a dark outline hugging the letters
    shadow = np.zeros_like(drawn)
    shadow[4:, 4:] = drawn[:-4, :-4]
    img[shadow] = (0, 0, 0, 100)
    outline = np.zeros_like(drawn)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            outline |= np.roll(np.roll(drawn, dy, axis=0), dx, axis=1)
    img[outline] = (*OUTLINE, 255)
    img[drawn] = art[drawn]
    return img


def main():
    Image.fromarray(build(), "RGBA").save(OUT, optimize=True)
    print(f"wrote {os.path.relpath(OUT, ROOT)} ({os.path.getsize(OUT)} bytes)")


if __name__ == "__main__":
    main()
