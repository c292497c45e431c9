#!/usr/bin/env bash
# Synthesises the game's sounds into assets/sfx/ with sox and oggenc.
#
#   tools/make_sounds.sh
#
# Everything is made from plain oscillators here, nothing is sampled. sox runs
# in repeatable mode (-R) and oggenc gets a fixed stream serial (-s), so the
# same tools produce the same bytes on every run. Sounds are mono: the game
# pans them itself.
set -euo pipefail
export LC_ALL=C # numbers on the command lines use a decimal point

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/assets/sfx"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

rate=44100
sox_new() { sox -R -r "$rate" -c 1 -n -b 16 "$@"; }

times() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a * b }'; }

encode() { # wav, ogg name, serial
  oggenc -Q -q 3 -s "$3" -o "$out/$2" "$1"
}

# Menu hover: a short, soft blip a fifth apart, quiet enough to repeat often.
sox_new "$work/over.wav" synth 0.045 sine 1760 sine mix 2640 \
  fade q 0.002 0.045 0.04 gain -n -16
encode "$work/over.wav" btn_over.ogg 21001

# Menu press: a rounder, falling "tock", a little louder than the hover.
sox_new "$work/down.wav" synth 0.07 sine 1150/620 sine mix 2300/1240 \
  fade q 0.002 0.07 0.065 gain -n -11
encode "$work/down.wav" btn_down.ogg 21002

# Start-up jingle. The logo animation runs 121 frames at 30 per second, so
# the jingle lasts exactly as long (177870 samples): three soft notes as the
# three lines of lettering fade in, a rising sparkle as the logo is revealed,
# a chord that rings while the highlight sweeps over it, and a last note as
# the logo dissolves.
length=177870s
notes=(
  # start  frequency  length  gain (dB)
  "0.02    392.00     1.6     -6"   # G4
  "0.20    523.25     1.6     -6"   # C5
  "0.53    659.26     1.6     -6"   # E5
  "1.40    783.99     1.2     -9"   # G5
  "1.50   1046.50     1.2     -9"   # C6
  "1.60   1318.51     1.2    -10"   # E6
  "1.70   1567.98     1.2    -12"   # G6
  "1.75    523.25     2.2     -7"   # C5  the ringing chord
  "1.75    659.26     2.2     -8"   # E5
  "1.75    783.99     2.2     -8"   # G5
  "3.40   1046.50     0.6    -12"   # C6
)
# A soft mallet tone: the fundamental with a quieter octave and twelfth that
# die away faster, each decaying exponentially.
mallet() { # out, frequency, length
  local f="$2" len="$3"
  sox_new "$work/p1.wav" synth "$len" sine "$f" fade l 0.004 "$len" "$len"
  local half fifth
  half="$(times "$len" 0.5)"
  fifth="$(times "$len" 0.2)"
  sox_new "$work/p2.wav" synth "$half" sine "$(times "$f" 2)" \
    fade l 0.003 "$half" "$half"
  sox_new "$work/p3.wav" synth "$fifth" sine "$(times "$f" 3)" \
    fade l 0.002 "$fifth" "$fifth"
  sox -R -m -v 0.6 "$work/p1.wav" -v 0.25 "$work/p2.wav" -v 0.1 "$work/p3.wav" \
    -b 16 "$1"
}
mix=()
i=0
for n in "${notes[@]}"; do
  read -r start freq len db <<<"$n"
  mallet "$work/m$i.wav" "$freq" "$len"
  sox -R "$work/m$i.wav" -b 16 "$work/note$i.wav" gain "$db" pad "$start"
  mix+=(-v 1 "$work/note$i.wav")
  i=$((i + 1))
done
# A warm pad under the notes, fading in and out with the picture.
sox_new "$work/pad.wav" synth "$length" triangle 130.81 triangle mix 196.00 \
  fade h 0.9 "$length" 1.2 gain -24
mix+=(-v 1 "$work/pad.wav")

sox -R -V1 -m "${mix[@]}" -b 16 "$work/mixed.wav" \
  lowpass 7000 reverb 35 50 70 \
  trim 0 "$length" fade t 0 "$length" 0.5 norm -4
encode "$work/mixed.wav" quenbrook-splash.ogg 21003
