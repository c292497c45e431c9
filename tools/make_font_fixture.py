#!/usr/bin/python3
"""Writes tests/fixtures/fonts/grid_font.png, the small font sheet the text
tests cut: 64 by 128 pixels, 8 columns by 16 rows of 8 by 8 cells, laid out
in the engine's default character order (14 rows; the last two are empty).

Every cell that holds a character is filled with one opaque colour that
names the cell: red = 20 + 30 * column, green = 20 + 12 * row, blue = 255.
The cells of the spaces are transparent. A test that reads a drawn pixel
back can tell which cell was sampled and where the quad lies.

    /usr/bin/python3 tools/make_font_fixture.py
"""
import os
import sys

from PIL import Image

ORDER = [
    "ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "YZ      ",
    "abcdefgh", "ijklmnop", "qrstuvwx", "yz      ",
    "01234567", "89      ", "~!@#$%^&", "*()_-+=[",
    "]{}|\\;:'", "\",.<>?/`",
]
CELL = 8


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "tests", "fixtures", "fonts", "grid_font.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    image = Image.new("RGBA", (8 * CELL, 16 * CELL), (0, 0, 0, 0))
    for row, characters in enumerate(ORDER):
        for column, character in enumerate(characters):
            if character == " ":
                continue
            colour = (20 + 30 * column, 20 + 12 * row, 255, 255)
            for y in range(CELL):
                for x in range(CELL):
                    image.putpixel((column * CELL + x, row * CELL + y), colour)
    image.save(out, optimize=True)
    print("wrote", out, file=sys.stderr)


if __name__ == "__main__":
    main()
