"""tarnel.png: the player character, facing right, feet on the bottom row.

Frames are built from a few body parts placed by a pose, so every frame has
the same proportions: standing (set 0), an idle blink (set 1), the six-frame
walk (set 2), a six-frame arm swing (set 3) and lying in bed (set 4, 32x32).
"""
import math

from . import palette as P
from .canvas import new, rect, px, rgba, outline, paste

SKIN = ('#c98e6a', '#e8b592', '#f5cfae')
HAIR = ('#3a2418', '#5a3826', '#7a5034')
SHIRT = ('#1f5e5a', '#2c807a', '#45a39a')
TROUSERS = ('#242a44', '#333c60', '#465284')
BOOTS = ('#2e1f16', '#4a3324')
EYE = '#1a1420'
INK = P.INK


def _leg(img, x, top, lift, shade):
    """A leg 3 px wide from the hip (top) to the floor, foot forward."""
    t = TROUSERS
    length = 8 - lift
    rect(img, x, top, 3, length, t[1] if not shade else t[0])
    rect(img, x, top, 1, length, t[2] if not shade else t[1])
    foot_y = top + length
    rect(img, x, foot_y, 4, 2, BOOTS[1] if not shade else BOOTS[0])
    rect(img, x, foot_y + 1, 4, 1, BOOTS[0])


def _arm(img, x, y, dx, shade, raise_=0):
    """An arm hanging from the shoulder, swung forward by dx pixels."""
    s = SHIRT
    c = s[1] if not shade else s[0]
    for i in range(6):
        ox = int(round(dx * i / 5.0))
        oy = i - int(round(raise_ * i / 5.0))
        rect(img, x + ox, y + oy, 2, 1, c)
    hx = x + dx
    hy = y + 6 - raise_
    rect(img, hx, hy, 2, 2, SKIN[1] if not shade else SKIN[0])


def _head(img, x, y, blink=False):
    # a rounded head 8 wide, 8 high; hair on top and at the back (left)
    rect(img, x, y + 1, 8, 7, SKIN[1])
    rect(img, x + 1, y, 6, 1, SKIN[1])
    rect(img, x + 5, y + 2, 2, 2, SKIN[2])
    rect(img, x, y, 8, 2, HAIR[1])
    rect(img, x + 1, y - 1, 6, 1, HAIR[1])
    rect(img, x, y + 2, 3, 4, HAIR[1])
    rect(img, x, y + 2, 1, 5, HAIR[0])
    px(img, x + 2, y - 1, HAIR[2])
    px(img, x + 4, y, HAIR[2])
    rect(img, x + 3, y + 2, 1, 1, HAIR[0])
    if blink:
        rect(img, x + 5, y + 4, 2, 1, SKIN[0])
    else:
        rect(img, x + 6, y + 3, 1, 2, EYE)
    px(img, x + 7, y + 5, SKIN[0])
    rect(img, x + 5, y + 6, 2, 1, SKIN[0])


def frame(leg_front=0, leg_back=0, lift_front=0, lift_back=0, arm_front=0, arm_back=0,
          bob=0, blink=False, raise_front=0):
    img = new(16, 32)
    hip = 21 + bob
    _arm(img, 6, 13 + bob, arm_back, True)
    _leg(img, 6 + leg_back, hip, lift_back, True)
    # torso
    rect(img, 5, 12 + bob, 6, 10, SHIRT[1])
    rect(img, 5, 12 + bob, 1, 10, SHIRT[0])
    rect(img, 9, 13 + bob, 2, 8, SHIRT[2])
    rect(img, 5, 20 + bob, 6, 1, '#5a3826')
    px(img, 9, 20 + bob, '#c9a05a')
    _leg(img, 6 + leg_front, hip, lift_front, False)
    _head(img, 4, 4 + bob, blink)
    _arm(img, 8, 13 + bob, arm_front, False, raise_front)
    return outline(img, INK)


def walk(k):
    """Frame k (0..5) of the walk: legs swing on a sine, the body bobs."""
    a = 2 * math.pi * k / 6.0
    s = math.sin(a)
    lf = int(round(2.4 * s))
    lb = -lf
    lift_f = 1 if math.cos(a) > 0.5 else 0
    lift_b = 1 if math.cos(a) < -0.5 else 0
    bob = 0 if abs(s) > 0.5 else -1
    return frame(lf, lb, lift_f, lift_b, -lf, lf, bob)


def swing(k):
    """Frame k (0..5) of an arm swing, as when working a block."""
    raise_ = [5, 4, 2, 0, 1, 3][k]
    reach = [1, 3, 4, 3, 2, 1][k]
    return frame(1, -1, 0, 0, reach, -1, 0, raise_front=raise_)


def sleeping():
    """Lying on the bed: head on the pillow at the left, tucked in."""
    img = new(32, 32)
    head = new(10, 10)
    # head seen from the side, lying: face up
    rect(head, 1, 1, 8, 8, SKIN[1])
    rect(head, 1, 1, 8, 3, HAIR[1])
    rect(head, 1, 1, 3, 8, HAIR[1])
    rect(head, 5, 6, 2, 1, SKIN[0])
    rect(head, 6, 4, 2, 1, SKIN[0])
    paste(img, head, 2, 12)
    blanket = P.CLOTH
    rect(img, 9, 18, 20, 5, blanket[2])
    rect(img, 9, 18, 20, 1, blanket[3])
    rect(img, 12, 17, 8, 1, blanket[3])
    rect(img, 9, 22, 20, 1, blanket[1])
    rect(img, 24, 19, 4, 2, blanket[1])
    img = outline(img, INK)
    # zz above the head
    for (x, y) in ((12, 6), (13, 6), (14, 6), (13, 7), (12, 8), (13, 8), (14, 8)):
        px(img, x, y, '#e8eef8')
    for (x, y) in ((16, 2), (17, 2), (17, 3), (16, 4), (17, 4)):
        px(img, x, y, '#c8d2e4')
    return img


def tarnel_sheet():
    """128 by 64: row 0 sets 0 to 2, row 1 set 3 and the bed frame."""
    img = new(128, 64)
    frames = [('char01', frame()), ('char11', frame(blink=True))]
    frames += [('char2%d' % (k + 1), walk(k)) for k in range(6)]
    frames += [('char3%d' % (k + 1), swing(k)) for k in range(6)]
    records = []
    for i, (name, pic) in enumerate(frames):
        x, y = i % 8, 2 * (i // 8)
        img[16 * y:16 * y + 32, 16 * x:16 * x + 16] = pic
        records.append((name, x, y, 1, 2))
    img[32:64, 96:128] = sleeping()
    records.append(('char41', 6, 2, 2, 2))
    return img, records
