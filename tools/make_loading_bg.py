#!/usr/bin/python3
"""Builds the backdrop of the world-generation screen: assets/images/loading_bg.png.

The loading screen scales the picture so that its 100 rows span the window's
height and pins it to the left edge; black bars then hide about the top and
bottom sixth, and white text sits in the middle. So the picture is 100 pixels
high and 400 wide (enough for windows up to four times as wide as high), its
interest lies in the middle rows, and it stays dark.

It shows a slice of a world at night, built of 4-pixel blocks: sky and hills,
grass and dirt, stone with ores, caves with a pool and a torch.

Run with Debian's python3:  /usr/bin/python3 tools/make_loading_bg.py
The output is the same, byte for byte, on every run.
"""
import os

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "images", "loading_bg.png")

WIDTH, HEIGHT = 400, 100
B = 4  # pixels per block
COLS, ROWS = WIDTH // B, HEIGHT // B
SEED = 4711
DIM = 0.62  # the whole picture is darkened so the text over it reads

SKY_TOP = np.array([6, 10, 28])
SKY_LOW = np.array([26, 44, 78])
HILLS = np.array([34, 48, 78])
NEAR_HILLS = np.array([24, 34, 56])
GRASS = np.array([58, 118, 46])
DIRT = np.array([96, 66, 44])
STONE = np.array([92, 92, 100])
DEEP = np.array([64, 64, 74])
WATER = np.array([38, 78, 160])
ORES = {
    "coal": np.array([24, 24, 28]),
    "iron": np.array([206, 160, 120]),
    "gold": np.array([250, 210, 70]),
    "gem": np.array([90, 230, 230]),
}


def smooth(rng, n, scale):
    """1-D value noise: random points every `scale` samples, joined by cosine steps."""
    points = rng.random_sample(n // scale + 2)
    out = np.empty(n)
    for i in range(n):
        k, t = divmod(i / scale, 1)
        k = int(k)
        t = (1 - np.cos(t * np.pi)) / 2
        out[i] = points[k] * (1 - t) + points[k + 1] * t
    return out


def smooth2(rng, w, h, scale):
    grid = (rng.random_sample((h // scale + 2, w // scale + 2)) * 255).astype(np.uint8)
    big = Image.fromarray(grid, "L").resize(((w // scale + 2) * scale, (h // scale + 2) * scale), Image.BILINEAR)
    return np.asarray(big, dtype=np.float64)[:h, :w] / 255


def build():
    rng = np.random.RandomState(SEED)
    img = np.zeros((HEIGHT, WIDTH, 3), dtype=np.float64)

    # sky, a few stars, far hills
    for y in range(HEIGHT):
        t = min(y / 44, 1)
        img[y, :] = SKY_TOP * (1 - t) + SKY_LOW * t
    for _ in range(70):
        x, y = rng.randint(0, WIDTH), rng.randint(0, 34)
        img[y, x] = np.array([200, 210, 240]) * (0.5 + 0.5 * rng.random_sample())
    hills = 28 + 9 * smooth(rng, WIDTH, 50)
    near = 34 + 6 * smooth(rng, WIDTH, 23)
    for x in range(WIDTH):
        img[int(hills[x]) :, x] = HILLS
        img[int(near[x]) :, x] = NEAR_HILLS

    # the ground, one block at a time
    surface = (9 + 3.5 * smooth(rng, COLS, 14) + 1.5 * smooth(rng, COLS, 4)).astype(int)
    caves = smooth2(rng, COLS, ROWS, 5)
    ore_roll = rng.random_sample((ROWS, COLS))
    ore_kind = rng.random_sample((ROWS, COLS))
    texture = rng.random_sample((HEIGHT, WIDTH))
    kinds = np.full((ROWS, COLS), "", dtype=object)
    for bx in range(COLS):
        for by in range(surface[bx], ROWS):
            depth = by - surface[bx]
            if depth == 0:
                kind = "grass"
            elif depth < 3 + (bx * 7 % 3 == 0):
                kind = "dirt"
            else:
                kind = "stone"
                if depth > 3 and caves[by, bx] > 0.64:
                    kind = "cave"
                elif ore_roll[by, bx] < 0.06:
                    r = ore_kind[by, bx]
                    kind = "coal" if r < 0.5 else "iron" if r < 0.8 else "gold" if r < 0.93 or by < 20 else "gem"
            kinds[by, bx] = kind
    # water lies on the floors of the deep caves
    for bx in range(COLS):
        for by in range(21, ROWS - 1):
            if kinds[by, bx] == "cave" and kinds[by + 1, bx] != "cave":
                kinds[by, bx] = "water"

    for by in range(ROWS):
        for bx in range(COLS):
            kind = kinds[by, bx]
            if not kind:
                continue
            for py in range(B):
                for px in range(B):
                    x, y = bx * B + px, by * B + py
                    n = texture[y, x]
                    depth_dark = 1 - 0.35 * (by / ROWS)
                    if kind == "grass":
                        c = GRASS * (1.15 if py == 0 else 0.85 + 0.2 * n) if py < 2 else DIRT * (0.8 + 0.3 * n)
                    elif kind == "dirt":
                        c = DIRT * (0.75 + 0.35 * n)
                    elif kind == "cave":
                        c = STONE * (0.3 + 0.08 * n)  # the stone wall behind the hollow
                    elif kind == "water":
                        c = WATER * (1.1 if py == 0 else 0.85 + 0.15 * n)
                    else:
                        base = STONE if by < 17 else DEEP
                        c = base * (0.78 + 0.3 * n)
                        if kind in ORES and (px + py * 3 + bx) % 4 in (0, 2) and 0 < px < 3 and 0 < py < 3:
                            c = ORES[kind] * (0.85 + 0.3 * n)
                    if px == B - 1 or py == B - 1:
                        c = c * 0.8  # the seam between two blocks
                    img[y, x] = c * depth_dark

    # a torch on a cave wall, with its warm glow
    cave_cells = [(by, bx) for by in range(14, ROWS - 2) for bx in range(40, 70)
                  if kinds[by, bx] == "cave" and kinds[by + 1, bx] not in ("cave", "water")]
    if cave_cells:
        by, bx = cave_cells[len(cave_cells) // 2]
        tx, ty = bx * B + 1, by * B
        yy, xx = np.mgrid[0:HEIGHT, 0:WIDTH]
        glow = np.exp(-(((xx - tx) ** 2 + (yy - ty) ** 2) / (2 * 11.0 ** 2)))
        img += glow[..., None] * np.array([90, 52, 14])
        img[ty + 1 : ty + 4, tx : tx + 2] = (110, 74, 40)
        img[ty - 1 : ty + 1, tx : tx + 2] = (255, 200, 80)

    # a few trees standing on the grass
    for bx in (7, 23, 31, 58, 77, 91):
        sy = surface[bx] * B
        x = bx * B + 1
        img[sy - 9 : sy, x : x + 2] = (70, 48, 30)
        for dy in range(-16, -7):
            half = 4 - abs(dy + 12) // 2
            img[sy + dy, x - half + 1 : x + half + 1] = np.array([34, 86, 40]) * (0.85 + 0.15 * ((dy + bx) % 2))

    return np.clip(img * DIM, 0, 255).astype(np.uint8)


def main():
    Image.fromarray(build(), "RGB").save(OUT, optimize=True)
    print(f"wrote {os.path.relpath(OUT, ROOT)} ({os.path.getsize(OUT)} bytes)")


if __name__ == "__main__":
    main()
