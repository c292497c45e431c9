# Looking at the program's window and pointing in it as a person does: its
# pictures, the colours that tell the menu pages apart, and clicks on the
# menus' bars, buttons and text boxes that wait for each control to light,
# darken and let go. Needs the session of lib/session.sh, $window and a
# folder $shots for the pictures.
#
#   source "$(dirname "$0")/lib/screen.sh"

# --- pictures ---------------------------------------------------------------

geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
# snap NAME: the window's picture, $shots/NAME.png.
snap() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"; }
# pixel NAME X Y: the colour of a window pixel of the picture, #RRGGBB.
pixel() {
  convert "$shots/$1.png" -crop "1x1+$2+$3" +repage txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}' | head -n1
}
# mean NAME X Y: the mean colour of the 6 by 6 pixels from X,Y.
mean() {
  convert "$shots/$1.png" -crop "6x6+$2+$3" +repage -scale '1x1!' txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}' |
    head -n1
}
# looks NAME X Y #RRGGBB [X Y #RRGGBB…]: takes the picture NAME and tells
# whether its pixels have these colours ("!#RRGGBB": any other colour).
looks() {
  local name="$1" got
  shift
  snap "$name"
  while (($# >= 3)); do
    got="$(pixel "$name" "$1" "$2")"
    seen="$got at $1,$2 in $name"
    if [[ "$3" == !* ]]; then
      [[ "$got" != "${3#!}" ]] || return 1
    else
      [[ "$got" == "$3" ]] || return 1
    fi
    shift 3
  done
}

# The pages, each by colours only it shows (window pixels; the scene is
# 900 by 360 and shown at scale 1). A wide bar's top outline is opaque
# #17131A and ends at x 206 (x 209 for the smaller bars of the settings
# hub): there only while the bar rests in its place, not while it slides in.
# The cards are #EEF7FF with a #4E575F shadow.
outline="#17131A"
card="#EEF7FF"
card_shadow="#4E575F"
title_page() { looks "$1" 206 152 "$outline" 206 202 "$outline" 206 252 "$outline"; }
list_page() { looks "$1" 160 235 "$card" 739 110 "#5599FF" 206 302 "$outline"; }
new_world_page() { looks "$1" 210 145 "$card" 210 285 "$card" 206 302 "$outline"; }
rename_page() { looks "$1" 210 135 "$card" 210 261 "$card_shadow" 206 302 "$outline"; }
delete_page() { looks "$1" 155 135 "$card" 155 281 "$card_shadow" 206 302 "$outline"; }
pause_page() { looks "$1" 206 92 "$outline" 206 142 "$outline" 206 242 "$outline" 206 202 "!$outline"; }
settings_hub() { looks "$1" 209 134 "$outline" 209 174 "$outline" 209 214 "$outline" 209 254 "$outline"; }
languages_page() { looks "$1" 200 110 "#223344" 206 302 "$outline"; }

# --- the pointer --------------------------------------------------------------

point() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }
# press_at X Y PX PY LIT PRESSED WHAT: a click on a control at X,Y whose
# pixel PX,PY turns LIT while the pointer rests on it and PRESSED while the
# button is down on it. The pointer stays until the release has been seen:
# a button acts on a release over itself.
press_at() {
  point "$1" "$2"
  wait_until "$7 lit under the pointer" looks probe "$3" "$4" "$5"
  xdotool mousedown 1
  wait_until "$7 pressed" looks probe "$3" "$4" "$6"
  xdotool mouseup 1
  wait_until "$7 released" looks probe "$3" "$4" "!$6"
}
# click_bar X Y SCALE WIDTH WHAT: a wide bar of the menus, given as the game
# places it; its marker, 32 pixels in and 22 texture rows down, is yellow
# under the pointer and darker yellow while pressed.
click_bar() {
  local at
  at="$(awk -v x="$1" -v y="$2" -v s="$3" -v w="$4" 'BEGIN {
    left = x - (w + 2) * 8 * s
    printf "%d %d %d %d", left + 100, y + 4, left + 32, y - 8 * s + 22 * 32 * s / 50
  }')"
  # shellcheck disable=SC2086
  press_at $at "#F5D24A" "#D9AA1E" "$5"
}
# click_button X Y WHAT: a small three-piece button centred on X, light
# yellow under the pointer and grey while pressed.
click_button() { press_at "$1" $(($2 + 4)) "$1" $(($2 + 17)) "#F1E2A2" "#9EA7B1" "$3"; }
# focus_box X Y WHAT: a press on a text box of the world pages, held until
# its frame shows the focus.
focus_box() {
  point $(($1 + 300)) $(($2 + 12))
  xdotool mousedown 1
  wait_until "$3 focused" looks box "$1" $(($2 + 14)) "#99BBFF"
  xdotool mouseup 1
}
# type_text TEXT: replaces the focused box's text.
type_text() {
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
}


# steady NAME W H X Y [MOST]: takes the picture NAME and tells whether its W
# by H part at X,Y is as it was in the picture before (fewer than MOST, 50,
# pixels differ): something that moves there, a sliding panel or a view leaning
# toward the pointer, has come to rest.
steady() {
  snap "$1"
  local part="$work/steady-$1.png" last="$work/steady-$1-last.png" n=100000
  convert "$shots/$1.png" -crop "$2x$3+$4+$5" +repage "$part"
  [[ -f "$last" ]] && n="$(compare -metric AE -fuzz 3% "$last" "$part" null: 2>&1 || true)"
  mv "$part" "$last"
  seen="$n pixels moved in $1"
  numeric "$n" "<" "${6:-50}"
}

# --- the hotbar ---------------------------------------------------------------
#
# Its slots are 32 pixels wide from x 290 at the top while the inventory is
# closed.

# count_shown NAME SLOT: whether hotbar slot SLOT of the picture NAME shows a
# count (light grey digits at its lower left, drawn for stacks of two and
# more).
count_shown() {
  local n
  n="$(convert "$shots/$1.png" -crop "12x12+$((291 + 32 * $2))+16" +repage \
    -fx '(r > 0.7 && g > 0.7 && b > 0.7) ? 1 : 0' -format '%[fx:mean*w*h]' info:)"
  seen="$n light pixels in slot $2's count"
  numeric "$n" ">" 4
}
# slot_empty NAME SLOT: whether hotbar slot SLOT of the picture NAME shows no
# item: the middle of an empty box is of one colour, selected or not.
slot_empty() {
  local spread
  spread="$(convert "$shots/$1.png" -crop "12x12+$((300 + 32 * $2))+10" +repage -format '%[fx:standard_deviation]' info:)"
  seen="the middle of slot $2 in $1 varies by $spread"
  numeric "$spread" "<" 0.02
}
