#!/usr/bin/python3
"""Builds the night sky's star field: assets/images/stars.png.

The sky stretches this square over about 1330 by 1330 screen pixels (more on
large windows), turns it about the middle of the bottom screen edge and fades
it in at night, so the image is a uniform field with no edge or centre of its
own: transparent, with stars of a few sizes and tints and a faint band of haze
and dust across it.

Run with Debian's python3:  /usr/bin/python3 tools/make_stars.py
The output is the same, byte for byte, on every run.
"""
import os

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "images", "stars.png")

SIZE = 1024
SEED = 20814


def smooth_noise(rng, cells, size):
    """Value noise: a coarse random grid blown up with bilinear filtering."""
    grid = (rng.random_sample((cells, cells)) * 255).astype(np.uint8)
    return np.asarray(Image.fromarray(grid, "L").resize((size, size), Image.BILINEAR), dtype=np.float64) / 255


def haze(rng):
    """A soft diagonal band, clumpy along its length, brightest on its spine."""
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float64)
    angle = np.radians(33)
    distance = (x - SIZE / 2) * np.sin(angle) - (y - SIZE / 2) * np.cos(angle)
    band = np.exp(-((distance / 150.0) ** 2))
    clumps = 0.55 * smooth_noise(rng, 12, SIZE) + 0.45 * smooth_noise(rng, 40, SIZE)
    strength = band * np.clip(clumps * 1.6 - 0.45, 0, 1)
    return strength, band


def add_star(img, x, y, colour, alpha, kind):
    def put(px, py, a):
        px %= SIZE
        py %= SIZE  # wrap so the field has no empty margin
        if a > img[py, px, 3]:
            img[py, px, :3] = colour
            img[py, px, 3] = a

    put(x, y, alpha)
    if kind >= 1:  # a bright star: a small plus
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            put(x + dx, y + dy, alpha * 45 // 100)
    if kind >= 2:  # the brightest: longer rays
        for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2)):
            put(x + dx, y + dy, alpha * 18 // 100)


def build():
    rng = np.random.RandomState(SEED)
    img = np.zeros((SIZE, SIZE, 4), dtype=np.uint8)

    strength, band = haze(rng)
    glow = np.round(strength * 34 / 2) * 2  # even steps keep the file small
    img[..., 0] = 150
    img[..., 1] = 170
    img[..., 2] = 230
    img[..., 3] = glow.astype(np.uint8)
    img[img[..., 3] == 0, :3] = 0

    tints = [(255, 255, 255), (255, 255, 255), (220, 232, 255), (200, 218, 255), (255, 240, 214), (255, 222, 190)]
    # the common faint stars, thicker inside the band
    for _ in range(7000):
        x, y = rng.randint(0, SIZE), rng.randint(0, SIZE)
        if rng.random_sample() > 0.35 + 0.65 * band[y, x] and rng.random_sample() < 0.5:
            continue
        alpha = int(80 + 130 * rng.random_sample() ** 2)
        add_star(img, x, y, tints[rng.randint(0, len(tints))], alpha, 0)
    # fewer, brighter ones
    for _ in range(260):
        x, y = rng.randint(0, SIZE), rng.randint(0, SIZE)
        add_star(img, x, y, tints[rng.randint(0, len(tints))], int(200 + 55 * rng.random_sample()), 1)
    for _ in range(34):
        x, y = rng.randint(0, SIZE), rng.randint(0, SIZE)
        add_star(img, x, y, tints[rng.randint(0, len(tints))], 255, 2)
    return img


def main():
    Image.fromarray(build(), "RGBA").save(OUT, optimize=True)
    print(f"wrote {os.path.relpath(OUT, ROOT)} ({os.path.getsize(OUT)} bytes)")


if __name__ == "__main__":
    main()
