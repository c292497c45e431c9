#!/usr/bin/python3
"""An independent reference for the world generator's seeded arithmetic.

Written apart from the C++ generator, in Python floats (IEEE doubles, no fused
multiply-add) with explicit 32-bit wrapping, and run by the unit tests, which
compare every line it prints with the C++ generator. Numbers that must cross
exactly are printed as hexadecimal floats.

Lines:
  roll SEED X MIN MAX RESULT
  fused SEED X MIN MAX PLAIN FUSED      (cases where a fused multiply-add changes the roll)
  next GENSTAGE NEXT
  fill RX GENSTAGE FIRST END            (stone fill columns, absolute, END exclusive)
  soil RX GENSTAGE FIRST END            (soil columns)
  vines RX GENSTAGE FIRST END
  mines GENSTAGE FIRST END
  relief GENSTAGE START
  soilsalt GENSTAGE START
  regionsalt RX SALT
  biome N BIOME SPECIFIC
"""

import math
import sys
from fractions import Fraction

INT_MIN = -(1 << 31)
INT_MAX = (1 << 31) - 1


def wrap(n):
    """An integer reduced to 32-bit two's complement."""
    n &= 0xFFFFFFFF
    return n - (1 << 32) if n >= (1 << 31) else n


def to_int32(d):
    """A whole double as a 32-bit integer: reduced modulo 2^32 when out of
    range, 0 for not-a-number and infinities."""
    if math.isnan(d) or math.isinf(d):
        return 0
    return wrap(int(d))


def modulus(a, b):
    r = math.fmod(a, b)
    return r + b if r < 0 else r


def fma(a, b, c):
    """a*b + c rounded once, as a fused multiply-add would give it."""
    return float(Fraction(a) * Fraction(b) + Fraction(c))


def random_number_seed(x, lo, hi, seed, fused=False):
    k = float(wrap(7 * seed))
    s = float(seed)
    if fused:
        r = modulus(fma(fma(x, 3.14159, k), 930001.0, s * x), 233280.0)
    else:
        r = modulus((k + x * 3.14159) * 930001.0 + s * x, 233280.0)
    m = modulus(x, 5.0) + 2.0
    i = 1.0
    while m >= i:
        if fused:
            r = modulus(fma(r, 930001.0, s * x), 233280.0)
        else:
            r = modulus(s * x + r * 930001.0, 233280.0)
        i = i + 1.0
    span = float(wrap(wrap(hi - lo) + 1))
    return to_int32(math.floor(span * r / 233280.0 + float(lo)))


BIOMES = [
    (15, "forest", "orange forest"), (60, "forest", "birch forest"), (200, "forest", "pine forest"),
    (220, "plain", "red plains"), (240, "plain", "mushroom plains"), (260, "plain", "cotton field"),
    (300, "plain", "grassy plain"), (350, "beach", "beach"), (450, "desert", "desert"),
    (550, "hills", "hills"), (600, "mountain", "mountain"),
]


def biome_by_number(n):
    for bound, biome, specific in BIOMES:
        if n <= bound:
            return biome, specific
    return "mountain", "mountain"


def next_tenth(g):
    return math.floor(g * 10 + 1) / 10


def tenth(g):
    return modulus(g, 1.0)


def fill_columns(g, rx):
    f = tenth(g)
    return rx * 150 + math.floor(f * 150), rx * 150 + math.floor((f + 0.1) * 150 + 1)


def soil_columns(g, rx):
    f = tenth(g)
    return rx * 150 + math.floor(f * 150), math.floor(float(rx) * 150 + (f + 0.1) * 150 + 1)


def vine_columns(g, rx):
    f = tenth(g)
    return rx * 150 + math.floor(f * 150), rx * 150 + math.floor((f + 0.2) * 150)


def mine_numbers(g):
    f = tenth(g)
    return math.floor(f * 75), math.floor((f + 0.1) * 75 + 1)


def region_salt(rx):
    return abs(3 * rx - 1)


def hexf(d):
    return float(d).hex()


def main():
    out = sys.stdout
    seeds = [0, 1, -1, 2, 7, 42, 12345, -98765, 306783378, 306783379, -306783379, 1000000007,
             INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, 613566757, -1234567890]
    xs = [0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 13.0, 124.0, 1235.0, 0.5, 1.25, 4.999999999,
          -1.0, -3.7, -4.0, 1e6 + 0.3, 123456789.0, 2147483653.0, -2147483648.0, 3.0e9, 1e15]
    ranges = [(1, 600), (37, 112), (202, 230), (232, 260), (172, 200), (0, 900), (1, 1000000),
              (-14, 14), (-5, 5), (2, 50), (0, 0), (5, 2), (0, -1), (30, 7), (INT_MIN, INT_MAX),
              (INT_MAX, -5), (-100, INT_MAX)]
    for seed in seeds:
        for x in xs:
            for lo, hi in ranges:
                out.write("roll %d %s %d %d %d\n" % (seed, hexf(x), lo, hi, random_number_seed(x, lo, hi, seed)))
    # Region-level x of the first regions with every stage-style salt.
    for seed in seeds[:8]:
        for rx in range(-4, 5):
            for salt in range(0, 40):
                x = float(salt + region_salt(rx))
                out.write("roll %d %s %d %d %d\n" % (seed, hexf(x), 0, 900, random_number_seed(x, 0, 900, seed)))

    # Cases where fusing a multiply and an add changes the roll.
    found = 0
    for seed in seeds:
        for salt in range(1, 4000):
            x = float(salt)
            plain = random_number_seed(x, 1, 1000000, seed)
            fused = random_number_seed(x, 1, 1000000, seed, fused=True)
            if plain != fused:
                out.write("fused %d %s %d %d %d %d\n" % (seed, hexf(x), 1, 1000000, plain, fused))
                found += 1
                break
    if found == 0:
        raise SystemExit("no case found where a fused multiply-add changes a roll")

    stages = []
    for start in (1.0, 3.0, 5.0, 7.0, 8.0, 12.0):
        g = start
        for _ in range(10):
            stages.append(g)
            g = next_tenth(g)
        stages.append(g)
    for g in stages:
        out.write("next %s %s\n" % (hexf(g), hexf(next_tenth(g))))
        out.write("mines %s %d %d\n" % ((hexf(g),) + mine_numbers(g)))
        out.write("relief %s %d\n" % (hexf(g), math.floor(tenth(g) * 1234)))
        out.write("soilsalt %s %d\n" % (hexf(g), math.floor(tenth(g) * 100)))
        for rx in (-1000, -7, -3, -2, -1, 0, 1, 2, 3, 7, 11, 100, 9999):
            out.write("fill %d %s %d %d\n" % ((rx, hexf(g)) + fill_columns(g, rx)))
            out.write("soil %d %s %d %d\n" % ((rx, hexf(g)) + soil_columns(g, rx)))
            out.write("vines %d %s %d %d\n" % ((rx, hexf(g)) + vine_columns(g, rx)))
    for rx in range(-10, 11):
        out.write("regionsalt %d %d\n" % (rx, region_salt(rx)))
    for n in (-5, 0, 1, 15, 16, 60, 61, 200, 201, 220, 221, 240, 241, 260, 261, 300, 301, 350, 351, 450,
              451, 550, 551, 600):
        out.write("biome %d %s %s\n" % ((n,) + tuple(b.replace(" ", "_") for b in biome_by_number(n))))


if __name__ == "__main__":
    main()
