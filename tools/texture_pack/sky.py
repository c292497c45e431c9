"""sky.png: the sun, three moons and three cloud strips."""
import math

import numpy as np

from .canvas import new, rng, disc, ellipse, rgba, px, tile_noise


def sun():
    img = new(48, 48)
    c = 23.5
    ys, xs = np.mgrid[0:48, 0:48]
    d = np.sqrt((xs - c) ** 2 + (ys - c) ** 2)
    # a stepped halo, then the disc
    for r, col in ((23, (255, 214, 120, 40)), (20, (255, 220, 130, 70)), (17, (255, 228, 150, 110))):
        img[d <= r] = col
    img[d <= 14] = rgba('#ffb935')
    img[d <= 13] = rgba('#ffd34f')
    img[d <= 10.5] = rgba('#ffe98a')
    img[d <= 7] = rgba('#fff8d4')
    # rays on the diagonals and axes
    for k in range(8):
        a = k * math.pi / 4
        for t in range(15, 22):
            x = int(round(c + math.cos(a) * t))
            y = int(round(c + math.sin(a) * t))
            if 0 <= x < 48 and 0 <= y < 48:
                img[y, x] = rgba('#ffd34f', 200 if t < 19 else 120)
    return img


def _moon(r, base, dark, light, craters, shadow=None, name='moon'):
    img = new(32, 32)
    c = 15.5
    ys, xs = np.mgrid[0:32, 0:32]
    d = np.sqrt((xs - c) ** 2 + (ys - c) ** 2)
    img[d <= r + 2.5] = rgba(light, 40)
    img[d <= r] = rgba(base)
    f = tile_noise(name, size=32, cells=(4, 8), weights=(0.6, 0.4))
    body = d <= r
    img[body & (f > 0.7)] = rgba(light)
    for (x, y, rr) in craters:
        m = (xs - x) ** 2 + (ys - y) ** 2 <= rr * rr
        img[m & body] = rgba(dark)
        m2 = ((xs - x + 1) ** 2 + (ys - y + 1) ** 2 <= (rr - 0.6) ** 2) & m
        img[m2 & body] = rgba(base)
    # lit from the upper left: a bright rim, a dim lower right
    rim = body & (d > r - 1.2) & ((xs - c) + (ys - c) < 0)
    img[rim] = rgba(light)
    dim = body & (d > r - 1.5) & ((xs - c) + (ys - c) > 2)
    img[dim] = rgba(dark)
    if shadow is not None:
        sx, sr = shadow
        sh = ((xs - (c + sx)) ** 2 + (ys - c + 1) ** 2 <= sr * sr) & body
        img[sh] = (0, 0, 0, 0)
    return img


def moon1():
    return _moon(12, '#d9dde6', '#a4abbb', '#f6f8fc', [(11, 11, 2.6), (19, 17, 2), (13, 20, 1.6), (20, 9, 1.2)], name='m1')


def moon2():
    return _moon(9, '#d9925a', '#a3603a', '#f5c08e', [(13, 13, 1.8), (18, 17, 1.5), (14, 19, 1)], name='m2')


def moon3():
    return _moon(7, '#8fd6cc', '#4f9c98', '#d2f5ee', [(14, 14, 1.4), (17, 18, 1)], shadow=(5, 6.5), name='m3')


def cloud(name, w, h, puffs):
    """A cumulus: overlapping round puffs on a flat base, lit from above."""
    r = rng(name)
    ys, xs = np.mgrid[0:h, 0:w]
    mask = np.zeros((h, w), dtype=bool)
    base = h - 3
    cx = 10.0
    while cx < w - 10:
        t = cx / float(w)
        # the middle puffs are the biggest; each overlaps the last
        big = max(0.0, 1 - abs(t - 0.5) * 1.6)
        rr = h * (0.22 + 0.5 * big * r.uniform(0.55, 1.0))
        rr = min(rr, (base - 1) / 1.3, cx - 1, w - 1 - cx)
        cy = base - rr * 0.45
        mask |= (xs - cx) ** 2 + ((ys - cy) * 1.2) ** 2 <= rr * rr
        if r.random() < 0.5 and rr > h * 0.3:
            # a small bump on the shoulder of a big puff
            sr = rr * 0.45
            sx = cx + r.uniform(-0.5, 0.5) * rr
            sy = max(cy - rr * 0.7, sr / 1.2 + 1)
            mask |= (xs - sx) ** 2 + ((ys - sy) * 1.2) ** 2 <= sr * sr
        cx += rr * r.uniform(0.9, 1.35)
    mask &= ys <= base
    img = new(w, h)
    up = np.zeros_like(mask)
    up[1:] = mask[:-1]
    up2 = np.zeros_like(mask)
    up2[2:] = mask[:-2]
    img[mask] = (238, 242, 250, 255)
    img[mask & ~up2] = (255, 255, 255, 255)
    img[mask & (ys >= base - 2)] = (214, 222, 238, 255)
    img[mask & (ys == base)] = (192, 202, 224, 255)
    return img


def sky_sheet():
    """240 by 128: three clouds, then the sun and the moons below."""
    img = new(240, 128)
    img[0:32, :] = cloud('cloud1', 240, 32, 9)
    img[32:64, :] = cloud('cloud2', 240, 32, 6)
    img[64:80, :] = cloud('cloud3', 240, 16, 11)
    img[80:128, 0:48] = sun()
    img[80:112, 48:80] = moon1()
    img[80:112, 80:112] = moon2()
    img[80:112, 112:144] = moon3()
    return img


SKY_TEXTURES = [
    ('sun', 0, 5, 3, 3), ('moon1', 3, 5, 2, 2), ('moon2', 5, 5, 2, 2), ('moon3', 7, 5, 2, 2),
    ('cloud1', 0, 0, 15, 2), ('cloud2', 0, 2, 15, 2), ('cloud3', 0, 4, 15, 1),
]
