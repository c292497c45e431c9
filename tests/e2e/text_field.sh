#!/usr/bin/env bash
# The text field in a real window (the demo tool text_field_demo): typed text
# goes through the filter into the field, the caret blinks over the field's
# box in inverted colours, Shift+Home and a double click select (shown
# inverted), the clipboard round-trips a selection, Backspace deletes, and
# the window closes with exit code 0.
#
#   bash tests/e2e/text_field.sh <stonewick2> <build dir>
#
# With STONEWICK_E2E_SHOTS set to a folder, the screenshots are kept there.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
demo="$build/text_field_demo"
shots="${STONEWICK_E2E_SHOTS:-$work}"
mkdir -p "$shots"

# The field's box in scene pixels (the window shows the scene at scale 1),
# its colour, and that colour inverted: what the caret and the selection
# show where no glyph lies.
box_x=140 box_y=136 box_w=620 box_h=49
inverted_box="171F37"

# shot NAME: the window's picture, $shots/NAME.png.
shot() {
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"
}

# inverted_pixels NAME: how many pixels of the field's box show its colour
# inverted.
inverted_pixels() {
  convert "$shots/$1.png" -crop "${box_w}x${box_h}+${box_x}+${box_y}" +repage \
    -fill black +opaque "#$inverted_box" -fill white -opaque "#$inverted_box" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}

# inverted NAME: takes the screenshot NAME and leaves its count of inverted
# pixels in $n.
inverted() {
  shot "$1"
  n="$(inverted_pixels "$1")"
  seen="$n inverted pixels in $1"
}

# caret_blinked: takes the next screenshot of the caret; true once the caret
# has been seen both on and off.
shots_taken=0 seen_on="" seen_off=""
caret_blinked() {
  local name="caret-$((++shots_taken))"
  inverted "$name"
  if ((n > 0)); then
    [[ -n "$seen_on" ]] || seen_on="$name"
    ((n <= box_h)) || fail "$n inverted pixels for a caret one pixel wide"
  else
    [[ -n "$seen_off" ]] || seen_off="$name"
  fi
  seen="the caret on in ${seen_on:-no shot}, off in ${seen_off:-no shot}"
  [[ -n "$seen_on" && -n "$seen_off" ]]
}

STONEWICK_LOG_INPUT=1 "$demo" >"$work/log" 2>&1 &
pid=$!
window="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Stonewick 2 text field$' | head -n1)" ||
  fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ "$WIDTH" == 900 && "$HEIGHT" == 360 ]] || fail "window is ${WIDTH}x${HEIGHT}"
await 'Field: "" 0-0'
xdotool windowfocus --sync "$window"
# The engine's first-interaction listener takes the program's first press
# and, removing itself, hides it from the listener after it (the field's):
# a first click on the backdrop, which leaves the field as it is. Its
# release in the log shows that the program has taken it.
xdotool mousemove --window "$window" 450 30 click 1
await "Input: mouse up at 450,30 button 0"

echo "== typed text passes the filter into the field"
xdotool type --delay 40 'Hello world 42!x'
await 'Field: "Hello world 42x" 15-15'

echo "== the caret blinks after the text"
# The caret shows for half of every second.
wait_until "the caret blinking on and off" caret_blinked
cp "$shots/$seen_on.png" "$shots/caret.png"

echo "== Shift+Home selects the whole line, shown inverted"
xdotool key shift+Home
await 'Field: "Hello world 42x" 15-0'
# The log tells of the selection in the frame that makes it; the picture may
# come a frame later.
wait_until "the whole line shown selected" eval 'inverted selection-all; ((n > 500))'
((n > 500)) || fail "only $n inverted pixels for a selection of the whole text"

echo "== a double click selects the word under it"
# "Hello " is 74 pixels wide in the game font: scene x 240 lies in "world".
xdotool mousemove --window "$window" 240 160 click --repeat 2 --delay 80 1
await 'Field: "Hello world 42x" 6-11'
n_all=$n
wait_until "one word shown selected" eval 'inverted selection-word; ((n > 100 && n < n_all))'
n_word=$n n=$n_all
((n_word > 100 && n_word < n)) || fail "$n_word inverted pixels for one word (the whole text had $n)"

echo "== the clipboard takes the word and gives it back"
xdotool key ctrl+c End ctrl+v
await 'Field: "Hello world 42xworld" 20-20'

echo "== Backspace deletes before the caret"
xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace
await 'Field: "Hello world 42x" 15-15'

echo "== the window closes on request"
"$build/close_window" "$window"
code=0
timeout "$patience" tail --pid="$pid" -f /dev/null || fail "the program did not end"
wait "$pid" || code=$?
pid=""
[[ "$code" == 0 ]] || fail "exit code $code"
echo "PASS"
