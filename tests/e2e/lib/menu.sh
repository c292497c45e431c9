# Clicking through the menus as a person does. The menus react to what a
# frame sees: a button is pressed when the left button goes down while the
# pointer rests on it, and clicked when it comes up over it. So each step of
# a click waits until the program has run a frame since the step before,
# which it tells by tapping F12 (which nothing uses) until the input log
# shows a tap in a later tick. Needs the session of lib/session.sh, $window,
# and the program started with STONEWICK_LOG_INPUT=1.
#
#   source "$(dirname "$0")/lib/menu.sh"
#
# Defines tap_tick, frame_after TICK, click_at X Y [BUTTON] (scene pixels; the window
# shows the 900 by 360 scene at scale 1), go_to X Y PAGE, press KEY,
# type_into ID X Y TEXT and the places of the controls. Pages, boxes and
# clicks are known from the log, never from the picture: the program must
# run with STONEWICK_LOG_INPUT=1 and STONEWICK_LOG_FRAMES=1.

# The controls, in scene pixels.
play_button="100 170"        # the title screen's Play bar (and the pause page's Settings bar)
settings_button="100 220"    # the title screen's Settings bar
back_button="100 310"        # the wide Back (or Cancel) bar of every page
new_world_bar="450 253"      # the world list's "Create a new world."
first_world="300 114"        # the world list's newest row
survival_button="338 253"    # the new-world page's Survival button
languages_bar="80 224"       # the settings hub's Languages bar
texture_packs_bar="80 264"   # the settings hub's Texture packs bar
spanish_button="386 129"     # the languages page's second button
german_button="514 129"      # and its third
load_textures_button="100 164"  # the texture-pack page's Load textures bar
name_box="450 178"           # the new-world page's name box
seed_box="450 208"           # and its seed box
creative_button="562 249"    # and its Creative button
rename_box="450 183"         # the rename page's name box
rename_icon="682 114"        # the world list's rename icon on the newest row
delete_icon="712 114"        # and its delete icon
okay_button="338 219"        # the rename page's Okay
yes_button="338 249"         # the delete page's Yes
pause_settings_bar="100 160" # the pause page's Settings bar
save_and_quit_bar="100 260"  # and its Save and quit bar
hub_back_bar="80 328"        # the settings hub's Back bar

F12=1073741893

# tap_tick: taps F12 and echoes the tick in which the program took the tap.
# The window must have the focus already: focusing it again would count the
# keys held (a walk's "d") as released.
tap_tick() {
  local n
  n="$(grep -c "Input: key down $F12 " "$work/log" 2>/dev/null)" || n=0
  xdotool key F12
  await "Input: key down $F12 " $((n + 1)) >&2
  grep "Input: key down $F12 " "$work/log" | tail -n1 | sed 's/.* at tick \([0-9]*\),.*/\1/'
}

tick_after() {
  local t
  t="$(tap_tick)"
  seen="a tap in tick $t"
  ((t > $1))
}

# frame_after TICK: waits until the frame of TICK has run.
frame_after() { wait_until "a frame after tick $1" tick_after "$1"; }

# click_at X Y [BUTTON]: rests the pointer on the point for a frame, holds
# the button (the left one, 1, unless given) for a frame, lets it go, and
# returns once a frame has seen the release: a button acts in that frame, so
# the click has happened when the next step begins.
click_at() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove --sync $((X + $1)) $((Y + $2))
  frame_after "$(tap_tick)"
  xdotool mousedown "${3:-1}"
  frame_after "$(tap_tick)"
  xdotool mouseup "${3:-1}"
  frame_after "$(tap_tick)"
}

# go_to X Y PAGE: clicks the point and waits for the menu to show PAGE.
go_to() {
  local shown
  shown="$(page_shown "$3")"
  click_at "$1" "$2"
  wait_until "the page $3 shown $((shown + 1)) times" page_shown_more "$3" "$shown"
}

# page_shown PAGE: how many times the menu has shown PAGE. The name is matched
# whole: "settings" must not count the lines of "settings1".
page_shown() { grep -c "Menu page: $1\$" "$work/log" 2>/dev/null || true; }
page_shown_more() { (($(page_shown "$1") > $2)); }

# press KEY: a tap of KEY in the window, once a frame has seen it.
press() {
  xdotool key --window "$window" "$1"
  frame_after "$(tap_tick)"
}

# The menus' text boxes tell the log of their focus and their text
# (STONEWICK_LOG_FRAMES): "Text box ID focused", "Text box ID left" and
# 'Text box ID: "TEXT"'.
box_focused() {
  seen="$(said | grep -E "^Text box $1 (focused|left)\$" | tail -n1)"
  [[ "$seen" == "Text box $1 focused" ]]
}
box_holds() {
  seen="$(last_said "Text box $1: ")"
  [[ "$seen" == "Text box $1: \"$2\"" ]]
}
# type_into ID X Y TEXT: a click on the box ID at X,Y, and its text replaced
# by TEXT once it has the focus.
type_into() {
  click_at "$2" "$3"
  wait_until "the box $1 focused" box_focused "$1"
  type_text "$1" "$4"
}
# type_text ID TEXT: the focused box ID's text replaced by TEXT.
type_text() {
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$2"
  wait_until "the box $1 to hold '$2'" box_holds "$1" "$2"
}
