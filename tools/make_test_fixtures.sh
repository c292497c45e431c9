#!/usr/bin/env bash
# Makes the small files the tests read from tests/fixtures/ (embedded under
# "tests/fixtures/…"). Repeatable: sox runs with -R and oggenc with a fixed
# serial, so the same tools give the same bytes.
#
#   tools/make_test_fixtures.sh
set -euo pipefail
export LC_ALL=C

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/tests/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/sounds" "$out/images"

# A steady 1 kHz tone at half scale, 0.2 s, mono: loud enough to measure, with
# no fades, so a mix of it is flat from its first to its last sample.
sox -R -r 44100 -c 1 -n -b 16 "$work/tone.wav" synth 0.2 sine 1000 vol 0.5
oggenc -Q -q 4 -s 31001 -o "$out/sounds/tone.ogg" "$work/tone.wav"

# Stereo, the tone on the left only, 0.1 s: decodes to mono at half level.
sox -R -r 44100 -c 1 -n -b 16 "$work/left.wav" synth 0.1 sine 1000 vol 0.5
sox -R -r 44100 -c 1 -n -b 16 "$work/silence.wav" trim 0 0.1
sox -R -M "$work/left.wav" "$work/silence.wav" "$work/stereo.wav"
oggenc -Q -q 4 -s 31002 -o "$out/sounds/tone-left-stereo.ogg" "$work/stereo.wav"

# Not a sound at all.
printf 'This is not an Ogg Vorbis stream.\n' >"$out/sounds/not-a-sound.ogg"

# A 2 by 2 picture: red, green / blue, half-transparent white.
/usr/bin/python3 - "$out/images/tiny.png" <<'PY'
import sys
from PIL import Image
img = Image.new("RGBA", (2, 2))
img.putdata([(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 255, 128)])
img.save(sys.argv[1], optimize=True)
PY
printf 'Not a PNG either.\n' >"$out/images/not-an-image.png"
