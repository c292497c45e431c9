"""gui.png: panels, slot boxes, buttons, bars and small interface icons.

Sizes are in pixels and fixed by the game's layout; the look is a dark slate
panel with a light bevel, recessed slots and warm accents.
"""
import math

import numpy as np

from . import palette as P
from . import blocks as B
from . import borders
from .canvas import (new, rect, frame, px, line, disc, ellipse, rgba, outline, paste, grid,
                     tile_noise, flip_x, flip_y)

INK = P.INK
PANEL = (34, 45, 62, 238)
PANEL_HI = '#5f7796'
PANEL_LO = '#0e141d'
SLOT = (20, 28, 40, 240)
SLOT_LO = '#080c12'
SLOT_HI = '#3d4e66'
GOLD = ('#8a6a0a', '#d9aa1e', '#f5d24a', '#fff1a6')


def panel(w, h, name):
    img = new(w, h, PANEL)
    f = tile_noise(name, size=max(w, h), cells=(16,), weights=(1,))[:h, :w]
    img[f > 0.86] = (37, 49, 67, 238)
    frame(img, 0, 0, w, h, INK)
    rect(img, 1, 1, w - 2, 1, PANEL_HI)
    rect(img, 1, 1, 1, h - 2, PANEL_HI)
    rect(img, 1, h - 2, w - 2, 1, PANEL_LO)
    rect(img, w - 2, 1, 1, h - 2, PANEL_LO)
    # rounded corners
    for (x, y) in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        img[y, x] = (0, 0, 0, 0)
    for (x, y) in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2)):
        img[y, x] = rgba(INK)
    return img


def groove(img, x, y, w):
    """A horizontal engraved line across a panel."""
    rect(img, x, y, w, 1, PANEL_LO)
    rect(img, x, y + 1, w, 1, PANEL_HI)


def inventory_box(selected):
    w, h = 31, 33
    img = new(w, h, SLOT)
    rect(img, 0, 0, w, 1, SLOT_LO)
    rect(img, 0, 0, 1, h, SLOT_LO)
    rect(img, 0, h - 1, w, 1, SLOT_HI)
    rect(img, w - 1, 0, 1, h, SLOT_HI)
    rect(img, 1, 1, w - 2, 1, (12, 17, 25, 240))
    if selected:
        frame(img, 0, 0, w, h, GOLD[2])
        frame(img, 1, 1, w - 2, h - 2, GOLD[1])
        rect(img, 2, 2, w - 4, h - 4, (58, 64, 52, 235))
        for (x, y) in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
            img[y, x] = rgba(GOLD[3])
    return img


def slot_panel(w, h, name, slots):
    """A panel with faint slot marks where the game draws its boxes."""
    img = panel(w, h, name)
    for (x, y) in slots:
        frame(img, x - 1, y - 1, 33, 35, (22, 30, 43, 238))
    return img


def inventory_graphic():
    w, h = 330, 133
    img = panel(w, h, 'inventory')
    # the hotbar row sits apart from the three storage rows
    groove(img, 3, 95, w - 6)
    for x in range(12, w - 12, 8):
        px(img, x, 131, PANEL_HI)
    rect(img, 2, 96, 2, 34, GOLD[1])
    rect(img, w - 4, 96, 2, 34, GOLD[1])
    return img


def creative_inventory():
    img = panel(330, 100, 'creative')
    return img


def chest_bg():
    img = panel(330, 68, 'chest')
    groove(img, 3, 33, 324)
    return img


def crafting_bg():
    img = panel(255, 80, 'crafting')
    # from the five inputs down to the outputs: a row of small arrows
    for x in range(20, 240, 37):
        for i in range(3):
            rect(img, x - 2 + i, 38 + i, 5 - 2 * i, 1, GOLD[2] if i < 2 else GOLD[1])
    return img


def _mini_flame(img, x, y):
    for (dx, dy, c) in ((1, 0, P.LAVA[4]), (0, 1, P.LAVA[3]), (1, 1, P.LAVA[5]), (2, 1, P.LAVA[3]),
                        (0, 2, P.LAVA[3]), (1, 2, P.LAVA[6]), (2, 2, P.LAVA[4])):
        px(img, x + dx, y + dy, c)


def campfire_bg():
    img = panel(103, 120, 'campfire')
    for k in range(3):
        x = 4 + 32 * k + 14
        _mini_flame(img, x, 39)
        for i in range(3):
            rect(img, x - 1 + i, 78 + i, 5 - 2 * i, 1, GOLD[2] if i < 2 else GOLD[1])
    return img


def menu_bg():
    w, h = 175, 32
    img = new(w, h)
    for x in range(w):
        t = x / (w - 1.0)
        a = int(round(215 - 95 * t * t))
        img[:, x] = (12, 20, 32, a)
    rect(img, w - 3, 0, 1, h, (95, 119, 150, 200))
    rect(img, w - 2, 0, 1, h, (14, 20, 29, 230))
    rect(img, w - 1, 0, 1, h, (14, 20, 29, 110))
    return img


BUTTON_SETS = {
    1: ('#d6cfbd', '#f5f0e2', '#a39b88', '#7c7566'),
    2: ('#f1e2a2', '#fff7d2', '#c2ad62', '#93813e'),
    3: ('#9ea7b1', '#7c858f', '#bcc4cc', '#9ea7b1'),
}


def _button_column(state, x, w):
    """Rows of one button column: a face with a bevel and a solid base."""
    face, hi, lo, side = BUTTON_SETS[state]
    col = new(w, 32)
    pressed = state == 3
    top = 3 if pressed else 1
    bottom = 29 if not pressed else 30
    rect(col, 0, top, w, bottom - top, face)
    rect(col, 0, top, w, 2, hi)
    rect(col, 0, bottom - 2, w, 1, lo)
    if not pressed:
        rect(col, 0, bottom - 1, w, 2, side)
    rect(col, 0, top - 1, w, 1, INK)
    rect(col, 0, 31, w, 1, INK)
    return col


def button_piece(state, piece):
    img = _button_column(state, 0, 16)
    if piece == 'left':
        rect(img, 0, 0, 1, 32, (0, 0, 0, 0))
        rect(img, 1, 1, 1, 30, INK)
        for y in range(32):
            if y < 3 or y > 29:
                img[y, 0:3] = (0, 0, 0, 0)
        px(img, 2, 2 if state != 3 else 3, INK)
        px(img, 2, 30, INK)
        rect(img, 2, 3, 1, 26, BUTTON_SETS[state][1])
    elif piece == 'right':
        img = flip_x(button_piece(state, 'left'))
        face, hi, lo, side = BUTTON_SETS[state]
        # light from the upper left: the right edge is shaded
        rect(img, 13, 3, 1, 26, lo)
        # put the top highlight back where the flip moved it
        return img
    return img


def menu_bar(state):
    w, h = 250, 50
    img = new(w, h)
    body = {0: (16, 28, 48, 200), 1: (38, 84, 140, 225), 2: (14, 44, 84, 235)}[state]
    top = {0: (84, 110, 148, 220), 1: (132, 178, 230, 240), 2: (40, 70, 110, 240)}[state]
    low = {0: (6, 10, 18, 220), 1: (18, 40, 70, 240), 2: (70, 110, 160, 240)}[state]
    tip = 22
    y0, y1 = 4, h - 5
    for y in range(y0, y1 + 1):
        # the right end comes to a point
        d = abs(y - (y0 + y1) / 2.0) / ((y1 - y0) / 2.0)
        right = int(round(w - 3 - tip * d))
        rect(img, 0, y, right, 1, body)
        rect(img, right, y, 3, 1, INK)
    rect(img, 0, y0, w - tip - 2, 3, top)
    rect(img, 0, y1 - 2, w - tip - 2, 3, low)
    rect(img, 0, y0 - 2, w - tip - 1, 2, INK)
    rect(img, 0, y1 + 1, w - tip - 1, 2, INK)
    if state > 0:
        # a gold marker before the label
        for y in range(14, 36):
            d = abs(y - 25) // 2
            rect(img, 30, y, max(1, 6 - d), 1, GOLD[2] if state == 1 else GOLD[1])
    return img


def gen_icon(n):
    """Four small blocks turning: the lit one moves clockwise each frame."""
    img = new(24, 24)
    tiles = [B.dirt(), B.stone(), B.sand(), B.cobblestone()]
    spots = [(1, 1), (13, 1), (13, 13), (1, 13)]
    lit = n - 1
    for i, (x, y) in enumerate(spots):
        t = tiles[i][3:13, 3:13].copy()
        if i != lit:
            t[..., :3] = (t[..., :3].astype(int) * 0.45).astype(np.uint8)
        paste(img, t, x, y)
        frame(img, x - 1, y - 1, 12, 12, '#ffffff' if i == lit else INK)
    return img


def item_bar(kind):
    img = new(26, 4)
    if kind == 'grey':
        rect(img, 0, 0, 26, 4, '#0c1016')
        rect(img, 1, 1, 24, 2, '#3b4350')
        return img
    c = {'green': ('#0f4a18', '#4fd65e', '#2e9e3c'), 'red': ('#4a0f12', '#f25a4a', '#b8262a')}[kind]
    rect(img, 0, 0, 26, 4, c[0])
    rect(img, 0, 1, 26, 1, c[1])
    rect(img, 0, 2, 26, 1, c[2])
    return img


def edit_icon(layer):
    img = new(24, 24)
    stone = B.stone()
    grass = B.dirt()
    back = np.concatenate([stone[:, :], stone[:, :]], axis=1)[:14, :14].copy()
    front = grass[:14, :14].copy()
    if layer == 'fg':
        back[..., :3] = (back[..., :3] * 0.4).astype(np.uint8)
        paste(img, back, 2, 2)
        frame(img, 1, 1, 16, 16, '#4b5a70')
        paste(img, front, 8, 8)
        frame(img, 7, 7, 16, 16, '#ffffff')
    else:
        paste(img, back, 2, 2)
        frame(img, 1, 1, 16, 16, '#ffffff')
        for i in range(0, 16, 2):
            for (x, y) in ((7 + i, 7), (7 + i, 22), (7, 7 + i), (22, 7 + i)):
                px(img, x, y, '#8a9ab0')
    return img


def trash(open_):
    img = new(16, 26)
    m = P.IRON
    rect(img, 2, 9, 12, 16, m[2])
    for x in (4, 7, 10):
        rect(img, x, 11, 1, 12, m[1])
        rect(img, x + 1, 11, 1, 12, m[4])
    rect(img, 2, 9, 12, 1, m[4])
    rect(img, 2, 24, 12, 1, m[1])
    if open_:
        rect(img, 3, 8, 10, 2, '#10141a')
        # the lid stands up, hinged at the right
        for i in range(8):
            rect(img, 9 - i // 2, 7 - i, 4, 1, m[3] if i % 3 else m[4])
        rect(img, 5, 0, 3, 1, m[4])
    else:
        rect(img, 1, 6, 14, 3, m[3])
        rect(img, 1, 6, 14, 1, m[5])
        rect(img, 6, 4, 4, 2, m[2])
    return outline(img, INK)


def info_button(over):
    img = new(24, 24)
    c = '#4a86d0' if over else '#2c5f9e'
    disc(img, 11.5, 11.5, 10.5, INK)
    disc(img, 11.5, 11.5, 9.5, c)
    disc(img, 10.5, 10.5, 7, '#5e9ae0' if over else '#3a70b0')
    rect(img, 11, 5, 2, 2, '#ffffff')
    rect(img, 10, 9, 3, 1, '#ffffff')
    rect(img, 11, 10, 2, 7, '#ffffff')
    rect(img, 10, 17, 4, 1, '#ffffff')
    return img


def edit_button(over):
    img = new(21, 23)
    if over:
        disc(img, 10, 11, 10, (95, 119, 150, 120))
    # a pencil from the lower left to the upper right
    body = ['#f0c832', '#c79c12', '#8a6a0a']
    for i in range(11):
        x, y = 5 + i, 16 - i
        px(img, x, y, body[0])
        px(img, x + 1, y, body[1])
        px(img, x, y + 1, body[1])
        px(img, x + 1, y + 1, body[2])
    # the eraser at the top end, the point at the bottom
    for (x, y) in ((16, 5), (17, 5), (16, 6), (17, 6), (17, 4), (18, 4), (18, 5)):
        px(img, x, y, '#e07a8a')
    for (x, y) in ((4, 17), (5, 17), (4, 18), (3, 19)):
        px(img, x, y, '#e8d2a8')
    px(img, 3, 19, '#2a2522')
    return outline(img, INK)


def pixel_lighting():
    """Four previews of light from a torch, from smooth to blocky."""
    img = new(64, 16)
    for k, cell in enumerate((1, 2, 4, 8)):
        for y in range(16):
            for x in range(16):
                cx = (x // cell) * cell + cell / 2.0
                cy = (y // cell) * cell + cell / 2.0
                d = math.hypot(cx - 4, cy - 12) / 14.0
                v = max(0.0, 1 - d)
                img[y, 16 * k + x] = (int(255 * v), int(205 * v), int(120 * v), 255)
    return img


def borders_option():
    img = new(32, 16)
    f = tile_noise('dirt', cells=(4, 8), weights=(0.55, 0.45))
    block = B.dirt()
    for k in range(2):
        for (bx, by) in ((0, 8), (8, 8), (8, 0)):
            tile = block[0:8, 0:8].copy()
            if k == 0:
                m = borders.mask({(0, 8): 1 | 2 | 8, (8, 8): 4 | 2, (8, 0): 1 | 4 | 8}[(bx, by)])
                sm = m[::2, ::2, 3]
                tile[..., 3] = np.minimum(tile[..., 3], sm)
            paste(img, tile, 16 * k + bx, by)
    return img


def newspaper():
    img = new(20, 20)
    paper, shade, ink = '#efe9da', '#cfc6b0', '#3a3530'
    rect(img, 0, 0, 16, 18, paper)
    rect(img, 16, 2, 2, 16, shade)
    rect(img, 2, 18, 16, 2, shade)
    rect(img, 2, 2, 12, 3, ink)
    for y in (7, 9, 11, 13, 15):
        rect(img, 2, y, 5, 1, '#8a8378')
        rect(img, 9, y, 5, 1, '#8a8378')
    rect(img, 9, 7, 5, 4, '#9a8c70')
    return outline(img, INK)


def _chevron(img, x, y, down, c):
    for i in range(4):
        yy = y + (i if down else 3 - i)
        rect(img, x + i, yy, 8 - 2 * i, 1, c)


def collapse(down):
    img = new(16, 16)
    rect(img, 1, 1, 14, 14, PANEL)
    frame(img, 0, 0, 16, 16, INK)
    rect(img, 1, 1, 14, 1, PANEL_HI)
    rect(img, 1, 14, 14, 1, PANEL_LO)
    _chevron(img, 4, 6, down, '#ffffff')
    return img


def arrow(left, long_):
    w = 32 if long_ else 16
    img = new(w, 16)
    head = ['.......o', '......oo', '.....owo', '....owwo', '...owwwo', '..owwwwo', '.owwwwwo',
            'owwwwwwo', '.owwwwwo', '..owwwwo', '...owwwo', '....owwo', '.....owo', '......oo', '.......o']
    for y, row in enumerate(head):
        for x, ch in enumerate(row):
            if ch != '.':
                px(img, 3 + x, y, INK if ch == 'o' else '#ffffff')
    if long_:
        rect(img, 11, 5, 18, 5, '#ffffff')
        frame(img, 10, 4, 20, 7, INK)
        rect(img, 10, 5, 1, 5, '#ffffff')
    else:
        rect(img, 11, 5, 3, 5, '#ffffff')
        frame(img, 10, 4, 5, 7, INK)
        rect(img, 10, 5, 1, 5, '#ffffff')
    return img if left else flip_x(img)


def social(kind):
    img = new(32, 32)
    col = {'chat': ('#3d56b8', '#5a74d6'), 'news': ('#2a86b8', '#48a6d6'),
           'support': ('#c2463a', '#e0665a'), 'forum': ('#c8642a', '#e8843a')}[kind]
    rect(img, 1, 1, 30, 30, col[0])
    rect(img, 1, 1, 30, 14, col[1])
    frame(img, 0, 0, 32, 32, INK)
    for (x, y) in ((0, 0), (31, 0), (0, 31), (31, 31)):
        img[y, x] = (0, 0, 0, 0)
    for (x, y) in ((1, 1), (30, 1), (1, 30), (30, 30)):
        img[y, x] = rgba(INK)
    w = '#ffffff'
    if kind == 'chat':
        ellipse(img, 15.5, 14, 10, 7, w)
        for i in range(4):
            rect(img, 9 - i, 19 + i, 3, 1, w)
        for x in (11, 15, 19):
            rect(img, x, 13, 2, 2, col[0])
    elif kind == 'news':
        # a megaphone
        for i in range(10):
            rect(img, 10 + i, 15 - i // 2, 1, 3 + i, w)
        rect(img, 6, 14, 4, 5, w)
        rect(img, 8, 19, 2, 5, w)
        for (x, y) in ((23, 10), (25, 16), (23, 22)):
            rect(img, x, y, 2, 1, w)
    elif kind == 'support':
        rows = ['.ww...ww.', 'wwww.wwww', 'wwwwwwwww', 'wwwwwwwww', '.wwwwwww.', '..wwwww..', '...www...', '....w....']
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch == 'w':
                    rect(img, 7 + 2 * x, 8 + 2 * y, 2, 2, w)
    else:
        # two overlapping speech bubbles, a thread of talk
        rect(img, 5, 6, 16, 10, w)
        rect(img, 7, 16, 3, 3, w)
        rect(img, 12, 13, 15, 10, col[0])
        rect(img, 13, 14, 13, 8, '#fbe2cc')
        rect(img, 22, 22, 3, 3, '#fbe2cc')
        for x in (8, 12, 16):
            rect(img, x, 10, 2, 2, col[0])
    return img


def fire_gradient():
    img = new(96, 16)
    ramp = [(255, 252, 214, 255), (255, 224, 96, 255), (252, 166, 44, 255), (232, 96, 24, 255),
            (170, 48, 18, 255), (96, 60, 48, 230), (96, 90, 86, 170), (130, 126, 122, 90)]
    f = tile_noise('fireg', size=96, h=16, cells=(8, 24), weights=(0.6, 0.4))
    for y in range(16):
        for x in range(96):
            t = x / 95.0 * (len(ramp) - 1) + (f[y, x] - 0.5) * 0.9
            i = int(max(0, min(len(ramp) - 1, round(t))))
            img[y, x] = ramp[i]
    return img


def transparent_block():
    return new(1, 1, (255, 255, 255, 56))


def pieces():
    """Every gui id with its picture, in the description's order."""
    out = [
        ('fireG', fire_gradient()),
        ('inventoryBox1', inventory_box(False)),
        ('inventoryBox2', inventory_box(True)),
        ('transparentInventoryBlock', transparent_block()),
    ]
    for state in (1, 2, 3):
        for piece in ('Left', 'Middle', 'Right'):
            out.append(('button%s%d' % (piece, state), button_piece(state, piece.lower())))
    out += [('genIcon%d' % n, gen_icon(n)) for n in range(1, 5)]
    out += [
        ('itemBarGrey', item_bar('grey')),
        ('itemBarGreen', item_bar('green')),
        ('itemBarRed', item_bar('red')),
        ('editFG', edit_icon('fg')),
        ('editBG', edit_icon('bg')),
        ('inventoryGraphic', inventory_graphic()),
        ('creativeInventory', creative_inventory()),
        ('craftingBG', crafting_bg()),
        ('chestBG', chest_bg()),
        ('campfireBG', campfire_bg()),
        ('menuBG', menu_bg()),
        ('trashClosed', trash(False)),
        ('trashOpen', trash(True)),
        ('infoOut', info_button(False)),
        ('infoOver', info_button(True)),
        ('editOut', edit_button(False)),
        ('editOver', edit_button(True)),
        ('menuBarOut', menu_bar(0)),
        ('menuBarOver', menu_bar(1)),
        ('menuBarDown', menu_bar(2)),
        ('pixelLighting', pixel_lighting()),
        ('bordersOption', borders_option()),
        ('newspaper', newspaper()),
        ('collapseDown', collapse(True)),
        ('collapseUp', collapse(False)),
        ('arrowLeft', arrow(True, False)),
        ('arrowRight', arrow(False, False)),
        ('arrowLeftLong', arrow(True, True)),
        ('arrowRightLong', arrow(False, True)),
        ('discordButton', social('chat')),
        ('twitterButton', social('news')),
        ('patreonButton', social('support')),
        ('redditButton', social('forum')),
    ]
    return out


# sizes the game's layout relies on
SIZES = {
    'fireG': (96, 16), 'inventoryBox1': (31, 33), 'inventoryBox2': (31, 33),
    'transparentInventoryBlock': (1, 1), 'itemBarGrey': (26, 4), 'itemBarGreen': (26, 4),
    'itemBarRed': (26, 4), 'editFG': (24, 24), 'editBG': (24, 24), 'inventoryGraphic': (330, 133),
    'creativeInventory': (330, 100), 'craftingBG': (255, 80), 'chestBG': (330, 68),
    'campfireBG': (103, 120), 'menuBG': (175, 32), 'trashClosed': (16, 26), 'trashOpen': (16, 26),
    'infoOut': (24, 24), 'infoOver': (24, 24), 'editOut': (21, 23), 'editOver': (21, 23),
    'menuBarOut': (250, 50), 'menuBarOver': (250, 50), 'menuBarDown': (250, 50),
    'pixelLighting': (64, 16), 'bordersOption': (32, 16), 'newspaper': (20, 20),
    'collapseDown': (16, 16), 'collapseUp': (16, 16), 'arrowLeft': (16, 16), 'arrowRight': (16, 16),
    'arrowLeftLong': (32, 16), 'arrowRightLong': (32, 16), 'discordButton': (32, 32),
    'twitterButton': (32, 32), 'patreonButton': (32, 32), 'redditButton': (32, 32),
}
for _s in (1, 2, 3):
    for _p in ('Left', 'Middle', 'Right'):
        SIZES['button%s%d' % (_p, _s)] = (16, 32)
for _n in range(1, 5):
    SIZES['genIcon%d' % _n] = (24, 24)


def gui_sheet():
    """Shelf-pack the pieces, tallest first, into a 512 px wide sheet."""
    items = pieces()
    for name, pic in items:
        h, w = pic.shape[:2]
        if SIZES[name] != (w, h):
            raise ValueError('%s is %dx%d, the layout needs %dx%d' % ((name, w, h) + SIZES[name]))
    order = sorted(range(len(items)), key=lambda i: (-items[i][1].shape[0], -items[i][1].shape[1], i))
    W, gap = 512, 2
    x = y = shelf = 0
    spots = {}
    for i in order:
        name, pic = items[i]
        h, w = pic.shape[:2]
        if x + w > W:
            x, y, shelf = 0, y + shelf + gap, 0
        spots[name] = (x, y)
        x += w + gap
        shelf = max(shelf, h)
    H = y + shelf
    H = (H + 15) // 16 * 16
    img = new(W, H)
    records = []
    for name, pic in items:
        sx, sy = spots[name]
        h, w = pic.shape[:2]
        img[sy:sy + h, sx:sx + w] = pic
        records.append((name, sx, sy, w, h))
    return img, records
