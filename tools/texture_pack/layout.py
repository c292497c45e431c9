"""Placing pictures on sheets: first fit on a grid of units, row by row."""
import numpy as np

from .canvas import new, paste


class Sheet:
    def __init__(self, cols, rows, unit):
        self.cols, self.rows, self.unit = cols, rows, unit
        self.free = np.ones((rows, cols), dtype=bool)
        self.img = new(cols * unit, rows * unit)

    def find(self, w, h):
        for y in range(self.rows - h + 1):
            for x in range(self.cols - w + 1):
                if self.free[y:y + h, x:x + w].all():
                    return x, y
        raise ValueError('sheet full: no room for %dx%d' % (w, h))

    def place(self, pic, w, h, at=None):
        x, y = at if at is not None else self.find(w, h)
        if not self.free[y:y + h, x:x + w].all():
            raise ValueError('overlap at %d,%d' % (x, y))
        self.free[y:y + h, x:x + w] = False
        ph, pw = pic.shape[:2]
        if (pw, ph) != (w * self.unit, h * self.unit):
            raise ValueError('picture is %dx%d, expected %dx%d' % (pw, ph, w * self.unit, h * self.unit))
        self.img[y * self.unit:(y + h) * self.unit, x * self.unit:(x + w) * self.unit] = pic
        return x, y
