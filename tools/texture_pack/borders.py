"""Block-border masks W0..W15 and the black utility square.

A mask's alpha multiplies a block's alpha. Bit 1 means the left neighbour is
air, 2 the one below, 4 the right one, 8 the one above. An open side gets a
slightly ragged edge; where two open sides meet the corner is rounded.
"""
import numpy as np

from .canvas import new

# pixels cut from an open edge, one entry per position along it (0 none, 1 or 2 deep)
TOP = [0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0]
BOTTOM = [0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0]
LEFT = [0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0]
RIGHT = [0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0]
CORNER = [(0, 0), (1, 0), (0, 1), (2, 0), (0, 2)]  # cut from a corner with two open sides


def mask(m):
    a = np.full((16, 16), 255, dtype=np.uint8)
    left, below, right, above = m & 1, m & 2, m & 4, m & 8
    if above:
        for x, d in enumerate(TOP):
            a[0:d, x] = 0
    if below:
        for x, d in enumerate(BOTTOM):
            a[16 - d:16, x] = 0
    if left:
        for y, d in enumerate(LEFT):
            a[y, 0:d] = 0
    if right:
        for y, d in enumerate(RIGHT):
            a[y, 16 - d:16] = 0
    corners = ((above and left, lambda x, y: (x, y)),
               (above and right, lambda x, y: (15 - x, y)),
               (below and left, lambda x, y: (x, 15 - y)),
               (below and right, lambda x, y: (15 - x, 15 - y)))
    for on, place in corners:
        if on:
            for (x, y) in CORNER:
                cx, cy = place(x, y)
                a[cy, cx] = 0
    img = new(16, 16, '#ffffff')
    img[..., 3] = a
    return img


def borders_sheet():
    """borders.png: W0..W15 in one row of 16 px cells."""
    img = new(256, 16)
    for m in range(16):
        img[:, 16 * m:16 * m + 16] = mask(m)
    return img


def utility_sheet():
    """utility.png: the one opaque black square."""
    return new(16, 16, '#000000')
