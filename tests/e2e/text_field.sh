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
source "$(dirname "$0")/lib/menu.sh"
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

# inverted NAME: takes the screenshot NAME once the program has run a frame
# since the step before, and leaves its count of inverted pixels in $n. The
# selection stands still once the log has told of it; the caret blinks in
# it, a line's height of pixels at most.
inverted() {
  frame_after "$(tap_tick)"
  shot "$1"
  n="$(inverted_pixels "$1")"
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
# The field's own frames tell each turn of the blink; how the caret is drawn
# is tested offscreen.
n_shown="$(grep -c "Caret: shown" "$work/log")" || n_shown=0
n_hidden="$(grep -c "Caret: hidden" "$work/log")" || n_hidden=0
await "Caret: hidden" $((n_hidden + 1))
await "Caret: shown" $((n_shown + 1))

echo "== Shift+Home selects the whole line, shown inverted"
xdotool key shift+Home
await 'Field: "Hello world 42x" 15-0'
inverted selection-all
((n > 500)) || fail "only $n inverted pixels for a selection of the whole text"
n_all=$n

echo "== a double click selects the word under it"
# "Hello " is 74 pixels wide in the game font: scene x 240 lies in "world".
# Two clicks 80 ms apart; a machine busy enough can stretch them past the
# 0.3 s of a double click, and then the field rightly takes two single
# clicks: the clicks are tried again, as a person would.
double_click_word() {
  local ups
  ups="$(grep -c "Input: mouse up at 240,160 button 0" "$work/log")" || ups=0
  xdotool mousemove --window "$window" 240 160 click --repeat 2 --delay 80 1
  await "Input: mouse up at 240,160 button 0" $((ups + 2))
  frame_after "$(tap_tick)"
  logged 'Field: "Hello world 42x" 6-11'
}
tries=0
until double_click_word; do
  ((++tries < 5)) || fail "$tries double clicks did not select the word"
  echo "   the double click came as two single clicks; again"
  # Longer than a double click's 0.3 s, so that the next press starts anew
  # instead of making a triple click.
  sleep 0.5
done
inverted selection-word
((n > 100 && n < n_all)) || fail "$n inverted pixels for one word (the whole text had $n_all)"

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
