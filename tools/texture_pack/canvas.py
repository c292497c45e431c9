"""Small pixel-art toolkit on top of numpy RGBA arrays.

Every picture is a uint8 array of shape (height, width, 4). Helpers draw with
integer coordinates only, so the result is exact pixel art; randomness always
comes from a generator seeded by a texture's name, so a run is reproducible.
"""
import zlib

import numpy as np

CLEAR = (0, 0, 0, 0)


def rgba(c, a=255):
    """'#rrggbb' or '#rrggbbaa' or a tuple to an RGBA tuple."""
    if isinstance(c, str):
        c = c.lstrip('#')
        r, g, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
        if len(c) == 8:
            a = int(c[6:8], 16)
        return (r, g, b, a)
    if len(c) == 3:
        return (c[0], c[1], c[2], a)
    return tuple(c)


def ramp(*colors):
    return [rgba(c) for c in colors]


def new(w, h, fill=CLEAR):
    img = np.zeros((h, w, 4), dtype=np.uint8)
    img[:, :] = rgba(fill)
    return img


def rng(name):
    """A generator seeded from a name, stable across runs and machines."""
    return np.random.default_rng(zlib.crc32(name.encode('utf-8')))


def px(img, x, y, c):
    h, w = img.shape[:2]
    if 0 <= x < w and 0 <= y < h:
        img[y, x] = rgba(c)


def rect(img, x, y, w, h, c):
    img[max(y, 0):max(y + h, 0), max(x, 0):max(x + w, 0)] = rgba(c)


def frame(img, x, y, w, h, c):
    rect(img, x, y, w, 1, c)
    rect(img, x, y + h - 1, w, 1, c)
    rect(img, x, y, 1, h, c)
    rect(img, x + w - 1, y, 1, h, c)


def line(img, x0, y0, x1, y1, c):
    """Bresenham line, both ends included."""
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx = 1 if x0 < x1 else -1
    sy = 1 if y0 < y1 else -1
    err = dx + dy
    while True:
        px(img, x0, y0, c)
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def disc(img, cx, cy, r, c):
    """Filled circle around a pixel centre (cx, cy may be halves)."""
    h, w = img.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    mask = (xs - cx) ** 2 + (ys - cy) ** 2 <= r * r + 0.25
    img[mask] = rgba(c)


def ellipse(img, cx, cy, rx, ry, c):
    h, w = img.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w]
    mask = ((xs - cx) / rx) ** 2 + ((ys - cy) / ry) ** 2 <= 1.0
    img[mask] = rgba(c)


def grid(rows, legend, w=None):
    """Picture from strings, one character a pixel; '.' and ' ' are clear."""
    h = len(rows)
    w = w or max(len(r) for r in rows)
    img = new(w, h)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in '. ':
                continue
            img[y, x] = rgba(legend[ch])
    return img


def paste(dst, src, x, y):
    """Alpha-over src onto dst at (x, y) (src alpha is 0 or 255 mostly)."""
    h, w = src.shape[:2]
    H, W = dst.shape[:2]
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, W), min(y + h, H)
    if x0 >= x1 or y0 >= y1:
        return dst
    s = src[y0 - y:y1 - y, x0 - x:x1 - x].astype(np.float64)
    d = dst[y0:y1, x0:x1].astype(np.float64)
    sa = s[..., 3:4] / 255.0
    da = d[..., 3:4] / 255.0
    oa = sa + da * (1 - sa)
    rgb = np.where(oa > 0, (s[..., :3] * sa + d[..., :3] * da * (1 - sa)) / np.maximum(oa, 1e-9), 0)
    out = np.concatenate([rgb, oa * 255.0], axis=-1)
    dst[y0:y1, x0:x1] = np.clip(np.rint(out), 0, 255).astype(np.uint8)
    return dst


def over(*layers):
    out = layers[0].copy()
    for l in layers[1:]:
        paste(out, l, 0, 0)
    return out


def flip_x(img):
    return img[:, ::-1].copy()


def flip_y(img):
    return img[::-1].copy()


def recolor(img, mapping):
    """Swap exact colours: mapping from colour to colour."""
    out = img.copy()
    for a, b in mapping.items():
        a, b = rgba(a), rgba(b)
        m = np.all(img == np.array(a, dtype=np.uint8), axis=-1)
        out[m] = b
    return out


def outline(img, c, diagonal=False):
    """Add a one-pixel outline of colour c around the opaque shape."""
    a = img[..., 3] > 0
    grow = np.zeros_like(a)
    h, w = a.shape
    shifts = [(0, 1), (0, -1), (1, 0), (-1, 0)]
    if diagonal:
        shifts += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
    for dy, dx in shifts:
        s = np.zeros_like(a)
        s[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] = a[max(-dy, 0):h + min(-dy, 0), max(-dx, 0):w + min(-dx, 0)]
        grow |= s
    out = img.copy()
    out[grow & ~a] = rgba(c)
    return out


# ---------------------------------------------------------------- noise ---

def tile_noise(name, size=16, cells=(2, 4, 8), weights=(0.5, 0.3, 0.2), h=None):
    """Value noise that wraps around on both axes: a seamless tile in [0, 1)."""
    w = size
    h = h or size
    r = rng(name)
    total = np.zeros((h, w))
    ys, xs = np.mgrid[0:h, 0:w]
    for n, wt in zip(cells, weights):
        gw, gh = max(1, w * n // size), max(1, h * n // size)
        g = r.random((gh, gw))
        fx = xs * gw / w
        fy = ys * gh / h
        x0 = np.floor(fx).astype(int)
        y0 = np.floor(fy).astype(int)
        tx = fx - x0
        ty = fy - y0
        tx = tx * tx * (3 - 2 * tx)
        ty = ty * ty * (3 - 2 * ty)
        x1 = (x0 + 1) % gw
        y1 = (y0 + 1) % gh
        x0 %= gw
        y0 %= gh
        v = (g[y0, x0] * (1 - tx) * (1 - ty) + g[y0, x1] * tx * (1 - ty)
             + g[y1, x0] * (1 - tx) * ty + g[y1, x1] * tx * ty)
        total += v * wt
    total -= total.min()
    total /= max(total.max(), 1e-9) * 1.0000001
    return total


def quantize(field, ramp_colors, cuts):
    """Map a [0, 1) field to ramp colours by ascending cut points."""
    h, w = field.shape
    img = new(w, h)
    idx = np.zeros(field.shape, dtype=int)
    for c in cuts:
        idx += field >= c
    for i, col in enumerate(ramp_colors):
        img[idx == i] = rgba(col)
    return img


def voronoi(name, n, size=16, h=None, jitter=True):
    """Cells of n wrapped seed points: returns (label array, seed list)."""
    w = size
    h = h or size
    r = rng(name)
    pts = [(r.random() * w, r.random() * h) for _ in range(n)]
    ys, xs = np.mgrid[0:h, 0:w]
    best = np.full((h, w), 1e9)
    lab = np.zeros((h, w), dtype=int)
    for i, (sx, sy) in enumerate(pts):
        dx = np.abs(xs + 0.5 - sx)
        dx = np.minimum(dx, w - dx)
        dy = np.abs(ys + 0.5 - sy)
        dy = np.minimum(dy, h - dy)
        # squash vertically a little: stones read as lying, not standing
        d = dx * dx + dy * dy * 1.3
        m = d < best
        best[m] = d[m]
        lab[m] = i
    return lab, pts


def cell_edges(lab, wrap=True):
    """Pixels whose right or lower neighbour lies in another cell."""
    if wrap:
        right = np.roll(lab, -1, axis=1)
        down = np.roll(lab, -1, axis=0)
    else:
        right = np.concatenate([lab[:, 1:], lab[:, -1:]], axis=1)
        down = np.concatenate([lab[1:], lab[-1:]], axis=0)
    return (lab != right) | (lab != down)


def shade_cells(lab, base_idx, light_idx, dark_idx, wrap=True):
    """Per pixel shade index: light on a cell's upper-left rim, dark lower-right."""
    h, w = lab.shape
    up = np.roll(lab, 1, axis=0) if wrap else lab
    left = np.roll(lab, 1, axis=1) if wrap else lab
    down = np.roll(lab, -1, axis=0) if wrap else lab
    right = np.roll(lab, -1, axis=1) if wrap else lab
    idx = np.full((h, w), base_idx)
    idx[(lab != up) | (lab != left)] = light_idx
    idx[(lab != down) | (lab != right)] = dark_idx
    return idx


def from_index(idx, colors):
    h, w = idx.shape
    img = new(w, h)
    for i, c in enumerate(colors):
        img[idx == i] = rgba(c)
    return img
