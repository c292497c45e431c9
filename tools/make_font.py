#!/usr/bin/python3
"""Builds the game font sheet "Jagged Dreams": assets/images/font_jagged_dreams.png.

The glyphs are rasterised from Terminus Bold at 24 pixels (Debian package
fonts-terminus-otb, SIL Open Font License 1.1; the licence text sits beside the
sheet as font_jagged_dreams.LICENSE). Terminus is monospaced, while the game
lays text out with fixed per-character advances, so a few glyphs are narrowed
or widened here until every character leaves about three empty pixels before
the next one.

Sheet layout: 16 columns by 14 rows of 32 by 33 pixel cells, characters in the
order the game expects. A glyph's quad starts one pixel left of the pen, so ink
begins at cell column 1; "j" is drawn seven pixels left of the pen, letting its
hook reach under the previous letter.

Run with Debian's python3 (it has PIL and numpy):  /usr/bin/python3 tools/make_font.py
The output is the same, byte for byte, on every run.
"""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "images", "font_jagged_dreams.png")
TERMINUS = "/usr/share/fonts/opentype/terminus/terminus-bold.otb"
SOURCE_SIZE = 24

COLUMNS, ROWS = 16, 14
CELL_W, CELL_H = 32, 33
# Terminus row 0 (the top of an accent on a capital) lands on this cell row;
# capitals then span rows 10 to 24 and descenders end at row 28.
TOP = 6
TARGET_GAP = 3

# Character order of the sheet, one string per row (row 9 is empty).
CHAR_ROWS = [
    "ABCDEFGHIJKLMNOP",
    "QRSTUVWXYZ ",
    "abcdefghijklmnop",
    "qrstuvwxyz",
    "0123456789",
    "~!@#$%^&*()_-+=[",
    "]{}|\\;:'\",.<>?/`",
    "\u2122",
    "",
    "ÄÁÀÃÂÅÆÇŒßËÉÈẼÊÏ",
    "ÍÌĨÎÑÖÓÒÕÔØÜÚÙŨÛ",
    "Ÿ",
    "äáàãâåæçëéèẽêïíì",
    "ĩîñöóòõôøœüúùũûÿ",
]

# Pen advance of every character, in the order above (the game's own table).
ADVANCE_ROWS = [
    "13 13 13 13 13 12 13 13 6 13 13 14 19 13 13 13",
    "13 13 13 12 13 13 19 13 13 13 11",
    "13 13 13 13 13 11 13 13 6 8 13 6 19 13 13 13",
    "13 11 13 12 13 13 19 13 13 13",
    "13 11 13 13 13 13 13 13 13 13",
    "18 6 15 17 13 27 10 13 15 9 9 21 13 17 17 12",
    "12 12 12 6 14 6 6 6 11 6 6 15 15 13 14 8",
    "20",
    "",
    "13 13 13 14 13 13 19 13 19 13 13 13 13 14 13 11",
    "8 8 11 10 14 13 13 13 14 13 13 13 13 13 13 13",
    "13",
    "13 13 13 14 13 13 19 13 13 13 13 13 13 11 8 8",
    "9 10 14 13 13 13 14 13 13 19 13 13 13 13 13 13",
]

FRONT_OFFSET = {"j": 7}
DEFAULT_FRONT = 1

_font = ImageFont.truetype(TERMINUS, SOURCE_SIZE)


def terminus(ch):
    """The 24 by 24 bitmap of a Terminus glyph as a boolean array."""
    im = Image.new("L", (SOURCE_SIZE, SOURCE_SIZE), 0)
    ImageDraw.Draw(im).text((0, 0), ch, font=_font, fill=255)
    return np.array(im) > 127


def from_art(lines, top):
    """A 24-row bitmap from ASCII art whose first line lands on Terminus row `top`."""
    width = max(len(l) for l in lines)
    a = np.zeros((SOURCE_SIZE, width), dtype=bool)
    for r, line in enumerate(lines):
        for c, ch in enumerate(line):
            a[top + r, c] = ch == "#"
    return a


def dup_columns(a, cols):
    """Widens a bitmap by repeating the given source columns (a column may repeat)."""
    out = []
    for c in range(a.shape[1]):
        out.append(a[:, c])
        out.extend(a[:, c] for k in cols if k == c)
    return np.stack(out, axis=1)


def narrow_i(a, body_top):
    """Trims the six-pixel serifs of Terminus' I-like letters to four pixels.

    Rows from `body_top` down lose source columns 3 and 8; the rows above (a dot
    or an accent) move one pixel left so they stay centred over the stem."""
    body = np.delete(a[body_top:], [3, 8], axis=1)
    head = np.zeros((body_top, a.shape[1] - 2), dtype=bool)
    head[:, :] = a[:body_top, 1 : a.shape[1] - 1]
    return np.concatenate([head, body], axis=0)


def narrow_i_tilde():
    """Lower-case i with a tilde: the stem of "i" under a six-pixel tilde."""
    a = narrow_i(terminus("i"), 8)
    a[:8] = False
    tilde = from_art([".##..#", "#.##.#", "#..##."], 4)
    a[:8, 2:8] |= tilde[:8, :6]
    return a


def clear_columns(a, cols):
    a = a.copy()
    a[:, cols] = False
    return a


def stroke(a, x0, y0, x1, y1):
    """A two-pixel-wide line, the way Terminus Bold draws its diagonals."""
    n = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(n + 1):
        x = round(x0 + (x1 - x0) * i / n)
        y = round(y0 + (y1 - y0) * i / n)
        a[y, x] = a[y, x + 1] = True


def wide_m():
    """A sixteen-pixel capital M: stems two pixels wide, the vee meeting at mid height."""
    a = np.zeros((SOURCE_SIZE, 16), dtype=bool)
    a[4:19, 0:2] = True
    a[4:19, 14:16] = True
    for k in range(8):
        a[4 + k, k : k + 2] = True
        a[4 + k, 14 - k : 16 - k] = True
    return a


def wide_w():
    a = wide_m()
    a[4:19] = a[4:19][::-1]
    return a


def trade_mark():
    return from_art(
        [
            "######..##.....##",
            "######..###...###",
            "..##....####.####",
            "..##....##.###.##",
            "..##....##..#..##",
            "..##....##.....##",
            "..##....##.....##",
        ],
        4,
    )


def percent():
    a = np.zeros((SOURCE_SIZE, 22), dtype=bool)
    ring = from_art(
        [
            "..###..",
            ".##.##.",
            "##...##",
            "##...##",
            ".##.##.",
            "..###..",
        ],
        0,
    )[:6, :7]
    a[4:10, 0:7] = ring
    a[13:19, 15:22] = ring
    stroke(a, 3, 18, 17, 4)
    return a


def caret():
    return from_art(
        [
            "...#...",
            "..###..",
            ".##.##.",
            "##...##",
        ],
        3,
    )


# How each character's bitmap is made; anything not listed is Terminus as it is.
GLYPH_SHAPES = {
    "I": lambda: narrow_i(terminus("I"), 4),
    "Í": lambda: narrow_i(terminus("Í"), 4),
    "Ì": lambda: narrow_i(terminus("Ì"), 4),
    "Ĩ": lambda: narrow_i(terminus("Ĩ"), 4),
    "Î": lambda: narrow_i(terminus("Î"), 4),
    "Ï": lambda: narrow_i(terminus("Ï"), 4),
    "i": lambda: narrow_i(terminus("i"), 8),
    "í": lambda: narrow_i(terminus("í"), 8),
    "ì": lambda: narrow_i(terminus("ì"), 8),
    "ĩ": narrow_i_tilde,
    "î": lambda: narrow_i(terminus("î"), 8),
    "ï": lambda: narrow_i(terminus("ï"), 8),
    "l": lambda: narrow_i(terminus("l"), 4),
    "r": lambda: clear_columns(terminus("r"), [9, 10]),
    "Ø": lambda: clear_columns(terminus("Ø"), [0, 11]),
    "M": wide_m,
    "W": wide_w,
    "m": lambda: dup_columns(terminus("m"), [3, 3, 3, 7, 7, 7]),
    "w": lambda: dup_columns(terminus("w"), [3, 3, 3, 7, 7, 7]),
    "Æ": lambda: dup_columns(terminus("Æ"), [3, 4, 9, 10]),
    "æ": lambda: dup_columns(terminus("æ"), [2, 3, 8, 9]),
    "Œ": lambda: dup_columns(terminus("Œ"), [3, 4, 9, 10]),
    "œ": lambda: dup_columns(terminus("œ"), [2, 3, 8, 9]),
    "#": lambda: dup_columns(terminus("#"), [2, 5, 6, 9]),
    "~": lambda: dup_columns(terminus("~"), [1, 4, 5, 7, 10]),
    "_": lambda: dup_columns(terminus("_"), [2, 3, 4, 5, 6, 7, 8, 9]),
    "+": lambda: dup_columns(terminus("+"), [1, 10]),
    "=": lambda: dup_columns(terminus("="), [1, 3, 8, 10]),
    "^": caret,
    "%": percent,
    "\u2122": trade_mark,
}


def glyph_bitmap(ch):
    if ch in GLYPH_SHAPES:
        return GLYPH_SHAPES[ch]()
    return terminus(ch)


def ink_bounds(a):
    cols = np.where(a.any(axis=0))[0]
    rows = np.where(a.any(axis=1))[0]
    if len(cols) == 0:
        return None
    return cols[0], cols[-1], rows[0], rows[-1]


def layout():
    """Yields (character, row, column, front offset, advance) in sheet order."""
    for r, (chars, advances) in enumerate(zip(CHAR_ROWS, ADVANCE_ROWS)):
        values = [int(v) for v in advances.split()]
        assert len(values) == len(chars), f"row {r}: {len(chars)} characters, {len(values)} advances"
        for c, (ch, adv) in enumerate(zip(chars, values)):
            yield ch, r, c, FRONT_OFFSET.get(ch, DEFAULT_FRONT), adv


def build():
    sheet = np.zeros((ROWS * CELL_H, COLUMNS * CELL_W), dtype=bool)
    report = []
    for ch, r, c, front, adv in layout():
        a = glyph_bitmap(ch)
        bounds = ink_bounds(a)
        if bounds is None:
            report.append((ch, adv, 0, 0, adv))
            continue
        left, right, top, bottom = bounds
        width = right - left + 1
        if ch == "j":
            # Stem ends where any letter's right edge would; the hook hangs left of the pen.
            pen_to_ink = adv - TARGET_GAP - width
        else:
            pen_to_ink = max(0, (adv - width - TARGET_GAP) // 2)
        x0 = c * CELL_W + front + pen_to_ink
        y0 = r * CELL_H + TOP
        glyph = a[:, left : right + 1]
        sheet[y0 : y0 + SOURCE_SIZE, x0 : x0 + width] |= glyph
        cell_left = front + pen_to_ink
        if cell_left < 1 or cell_left + width > CELL_W - 1 or TOP + bottom > CELL_H - 2:
            sys.exit(f"glyph {ch!r} does not fit its cell")
        report.append((ch, adv, width, pen_to_ink, adv - pen_to_ink - width))
    return sheet, report


def main():
    sheet, report = build()
    rgba = np.zeros(sheet.shape + (4,), dtype=np.uint8)
    rgba[sheet] = (255, 255, 255, 255)
    Image.fromarray(rgba, "RGBA").save(OUT, optimize=True)
    if "-v" in sys.argv:
        for ch, adv, width, lead, gap in report:
            print(f"{ch!r}: advance {adv} ink {width} lead {lead} gap {gap}")
    print(f"wrote {os.path.relpath(OUT, ROOT)} ({os.path.getsize(OUT)} bytes)")


if __name__ == "__main__":
    main()
