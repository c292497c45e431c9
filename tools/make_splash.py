#!/usr/bin/python3
"""Builds the start-up logo sheet of the Quenbrook studio: assets/images/quenbrook.png.

The splash screen reads this 236 by 50 sheet as a set of tables, so every place
below is fixed:

  row 0, x = 4k (k = 0..13)   the fourteen key colours
  (4k, 1), (4k, 5), (4k, 9)   4 by 4 swatches: the three shades of palette colour k
  x 0..69, y 13..30           layer A: the logo, one key colour per pixel
  x 0..69, y 31..48           layer B: the picture that shows in the wave's edge
  x 70..235                   three strips of lettering (54, 62 and 50 pixels wide,
                              10 high), in five fade frames at y 0, 10, 20, 30, 40

The screen draws each layer pixel as a 4 by 4 swatch chosen from the key index:
shade 1 of the index is the logo itself, shade 2 the glint that sweeps across
it, shade 3 the glow at the edge of the reveal wave. A higher index is always
darker, because the screen adds to the index to make the logo flicker and to
fade the wave's edge out; index 13 is black in every shade and is the
background.

Run with Debian's python3:  /usr/bin/python3 tools/make_splash.py
The output is the same, byte for byte, on every run.
"""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "images", "quenbrook.png")
TERMINUS = "/usr/share/fonts/opentype/terminus/terminus-bold.otb"

SHEET_W, SHEET_H = 236, 50
LAYER_W, LAYER_H = 70, 18
LAYER_A_Y, LAYER_B_Y = 13, 31
STRIP_X = 70
STRIP_WIDTHS = (54, 62, 50)
STRIP_H = 10
FADE_FRAMES = 5
BACKGROUND = 13


def ramp(stops):
    """Fourteen colours interpolated between (index, (r, g, b)) stops."""
    out = []
    for k in range(14):
        for (i0, c0), (i1, c1) in zip(stops, stops[1:]):
            if i0 <= k <= i1:
                t = (k - i0) / (i1 - i0)
                out.append(tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1)))
                break
    return out


# Shade 1: the logo, ice white through brook blue to black.
LOGO = ramp([(0, (238, 250, 255)), (3, (150, 220, 245)), (7, (40, 120, 190)),
             (11, (10, 34, 66)), (12, (4, 14, 28)), (13, (0, 0, 0))])
# Shade 2: the glint, warm white through gold.
GLINT = ramp([(0, (255, 255, 250)), (3, (255, 238, 170)), (7, (235, 170, 60)),
              (11, (90, 45, 10)), (12, (30, 14, 2)), (13, (0, 0, 0))])
# Shade 3: the glow at the wave's edge, pale cyan dying to black.
GLOW = ramp([(0, (210, 255, 250)), (2, (120, 240, 235)), (6, (30, 140, 170)),
             (10, (6, 40, 60)), (12, (2, 10, 16)), (13, (0, 0, 0))])

KEYS = LOGO  # the key colours are the logo's own colours, so layer A reads as the logo


def terminus_glyph(ch, size):
    font = ImageFont.truetype(TERMINUS, size)
    im = Image.new("L", (size * 2, size), 0)
    ImageDraw.Draw(im).text((0, 0), ch, font=font, fill=255)
    a = np.array(im) > 127
    cols = np.where(a.any(axis=0))[0]
    if len(cols) == 0:
        return a[:, :0]
    return a[:, cols[0] : cols[-1] + 1]


def logo_letter(ch):
    """A capital six pixels wide with two-pixel stems: Terminus Bold 14 less its middle column."""
    a = terminus_glyph(ch, 14)
    return np.delete(a, 3, axis=1)[2:13]  # rows 2..12: cap height 10 plus the tail of Q


def swatch(color):
    """A 4 by 4 tile, shaded on its bottom and right edges so the logo reads as laid blocks."""
    tile = np.zeros((4, 4, 3), dtype=np.float64)
    tile[:, :] = color
    tile[3, :] *= 0.72
    tile[:, 3] *= 0.72
    return tile


def layer_a():
    """The logo: QUENBROOK in block capitals above a running brook."""
    idx = np.full((LAYER_H, LAYER_W), BACKGROUND, dtype=np.int64)
    word = "QUENBROOK"
    letters = [logo_letter(ch) for ch in word]
    width = sum(l.shape[1] for l in letters) + len(letters) - 1
    x0 = x = (LAYER_W - width) // 2
    top = 3
    ink = np.zeros_like(idx, dtype=bool)
    shade = np.zeros_like(idx)
    for l in letters:
        h, w = l.shape
        for r in range(h):
            for c in range(w):
                if l[r, c]:
                    ink[top + r, x + c] = True
                    # lighter at the top of each capital, darker towards its foot
                    shade[top + r, x + c] = min(3, r * 4 // 10)
        x += w + 1
    # a one-pixel shadow to the lower right, dark blue on black
    for r in range(LAYER_H - 1):
        for c in range(LAYER_W - 1):
            if ink[r, c] and not ink[r + 1, c + 1]:
                idx[r + 1, c + 1] = 10
    idx[ink] = shade[ink]
    # the brook: a running wave under the name, foam on its crests
    wave = ["...##...", ".##..##.", "#......#"]
    shades = (2, 4, 6)
    for c in range(x0, x0 + width):
        for r, row in enumerate(wave):
            if row[(c - x0) % len(row)] == "#":
                idx[14 + r, c] = shades[r]
        if wave[1][(c - x0 + 4) % 8] == "#":
            idx[17, c] = 9  # a darker second strand, half a wave behind
    return idx


def layer_b(logo):
    """Ripples spreading from the middle, brightest where the logo stands."""
    idx = np.full((LAYER_H, LAYER_W), 6, dtype=np.int64)
    cy, cx = 8.5, 34.5
    for r in range(LAYER_H):
        for c in range(LAYER_W):
            d = np.hypot((c - cx) * 0.5, r - cy)
            idx[r, c] = 2 if int(d) % 3 == 0 else 6
    idx[logo < 4] = 0
    idx[:3] = BACKGROUND  # keep the band under the tagline dark
    return idx


def tagline_strips():
    """The three words of the tagline, one per strip, as one 166 by 10 line of ink."""
    line = np.zeros((STRIP_H, sum(STRIP_WIDTHS)), dtype=bool)
    words = [("STONES", 8), ("STREAMS", 59), ("STORIES", 116)]
    for word, x in words:
        for ch in word:
            g = terminus_glyph(ch, 12)[2:10]
            line[1:9, x : x + g.shape[1]] |= g
            x += g.shape[1] + 1
    # small dots between the words, each inside the strip of the word before it
    for x in (50, 108):
        line[4:6, x : x + 2] = True
    return line


BAYER4 = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]])


def build():
    sheet = np.zeros((SHEET_H, SHEET_W, 4), dtype=np.uint8)
    sheet[:, :STRIP_X, 3] = 255  # the tables are opaque black where nothing is drawn

    for k in range(14):
        sheet[0, 4 * k : 4 * k + 4, :3] = KEYS[k]
        for s, shades in enumerate((LOGO, GLINT, GLOW)):
            y = 1 + 4 * s
            sheet[y : y + 4, 4 * k : 4 * k + 4, :3] = np.round(swatch(shades[k])).astype(np.uint8)

    a = layer_a()
    b = layer_b(a)
    for idx, y0 in ((a, LAYER_A_Y), (b, LAYER_B_Y)):
        for r in range(LAYER_H):
            for c in range(LAYER_W):
                sheet[y0 + r, c, :3] = KEYS[idx[r, c]]

    line = tagline_strips()
    ys, xs = np.nonzero(line)
    for m in range(FADE_FRAMES):
        keep = 16 - m * 3  # of 16 dither cells: 16, 13, 10, 7, 4
        bright = 1.0 - 0.12 * m
        for y, x in zip(ys, xs):
            if BAYER4[y % 4, x % 4] < keep:
                sheet[10 * m + y, STRIP_X + x] = (
                    int(205 * bright), int(228 * bright), int(240 * bright), 255)
    return sheet


def main():
    sheet = build()
    Image.fromarray(sheet, "RGBA").save(OUT, optimize=True)
    print(f"wrote {os.path.relpath(OUT, ROOT)} ({os.path.getsize(OUT)} bytes)")


if __name__ == "__main__":
    main()
