#!/usr/bin/env bash
# The game's start-up in a virtual X server: the program opens on the title
# screen (the logo over the sky and the ground strip); through the world
# list a new world is entered, where F2 saves a screenshot through the save
# dialog; a language and a texture pack chosen on the settings page in one
# run are back in the next (the pack shows in the ground strip); a corrupt
# settings file still starts the game with defaults.
#
#   bash tests/e2e/startup.sh <stonewick2> <build dir> [folder to keep the screenshots in]
set -euo pipefail

keep="${3:-}"

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/menu.sh"
export STONEWICK_LOG_INPUT=1 STONEWICK_LOG_FRAMES=1
settings="$XDG_DATA_HOME/Quenbrook/Stonewick 2/Stonewick2/Settings"

# The file dialog: a stand-in zenity that records its arguments and answers
# with the path written in $work/answer.
mkdir -p "$work/bin"
cat >"$work/bin/zenity" <<SCRIPT
#!/usr/bin/env bash
printf '%s\n' "\$@" >"$work/dialog-args"
cat "$work/answer"
SCRIPT
chmod +x "$work/bin/zenity"
export PATH="$work/bin:$PATH"

start() {
  started_at=$(date +%s%N)
  env "$@" "$program" >"$work/log" 2>&1 &
  pid=$!
  window="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Stonewick 2$' | head -n1)" ||
    fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}

finish() {
  local code=0
  "$build/close_window" "$window"
  timeout "$patience" tail --pid="$pid" -f /dev/null || fail "the program did not end"
  wait "$pid" || code=$?
  pid=""
  [[ "$code" == 0 ]] || fail "exit code $code"
}

# shot NAME: the window's picture as $work/NAME.png (kept when asked).
shot() {
  import -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$work/$1.png"
  [[ -n "$keep" ]] && cp "$work/$1.png" "$keep/$1.png"
  return 0
}

# share NAME X Y W H COLOUR: the fraction of pixels of a window rectangle
# within 12% of COLOUR.
share() {
  convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -fuzz 12% -fill black +opaque "$6" -fill white -opaque "$6" \
    -colorspace gray -format '%[fx:mean]' info:
}

# The engine scene (900 by 360) is letter-boxed in the window at a whole
# scale.
scene_rect() {
  local scale=$((ww / 900 < wh / 360 ? ww / 900 : wh / 360))
  ((scale < 1)) && scale=1
  sx=$(((ww - 900 * scale) / 2)) sy=$(((wh - 360 * scale) / 2)) ss=$scale
}

# shows NAME X Y W H COLOUR OP SHARE: takes the screenshot NAME and tells
# whether the share of COLOUR in the scene rectangle X Y W H (in scene
# pixels) compares to SHARE by OP; the share is left in $got.
shows() {
  shot "$1"
  scene_rect
  got="$(share "$1" $((sx + $2 * ss)) $((sy + $3 * ss)) $(($4 * ss)) $(($5 * ss)) "$6")"
  seen="a share of $got"
  numeric "$got" "$7" "$8"
}

# The bottom of the ground strip, stone and gravel whatever the strip's
# random surface, out of the menu panel's way. The title draws it from the
# atlas it was made with, which holds the chosen pack before the first page
# shows: one picture a frame after that tells.
ground() { shows "$1" 300 330 500 30 "$2" "$3" "$4"; }

# The start-up logo first, then the title page.
wait_for_menu() {
  await "Menu page: main"
  echo "   menu shown $(((($(date +%s%N) - started_at)) / 1000000)) ms after launch (start-up logo included)"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  frame_after "$(tap_tick)"
}

# The settings file has LINE (the serializer's text for one setting).
stored() { grep -qF -- "$1" "$settings" 2>/dev/null; }

echo "== first start: the title screen over the built-in textures"
start
wait_for_menu
ground menu-title '#20C040' '<' 0.03 || fail "the built-in ground shows the pack's colour ($seen)"
echo "   pack colour share in the ground strip: $got"
grep -q "Error" "$work/log" && fail "errors logged at start"

echo "== F2 in the game scene saves a PNG through the save dialog"
echo "$work/screenshot.png" >"$work/answer"
go_to $play_button singleplayer
go_to $new_world_bar newWorld
click_at $survival_button
# F2 acts in the game scene, on its key event, not in a frame: a tap is
# enough, and the picture is written once the dialog answers.
await "Playing world Nameless"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" F2
wait_until "a screenshot written" test -s "$work/screenshot.png"
grep -q -- '--save' "$work/dialog-args" || fail "not a save dialog: $(cat "$work/dialog-args")"
grep -Eq -- '--filename=Stonewick-2_[0-9]{6}-[0-9]{5,6}\.png' "$work/dialog-args" ||
  fail "default name: $(cat "$work/dialog-args")"
[[ "$(identify -format '%m %w %h' "$work/screenshot.png")" == "PNG 900 360" ]] ||
  fail "screenshot is $(identify -format '%m %w %h' "$work/screenshot.png")"
[[ -n "$keep" ]] && cp "$work/screenshot.png" "$keep/f2-screenshot.png"
finish

echo "== a language and a texture pack chosen now are back at the next start"
convert -size 512x256 'xc:#20C040' "$work/pack.png"
start
wait_for_menu
go_to $settings_button settings
go_to $languages_bar settings1
click_at $spanish_button
click_at $german_button
# A settings page is stored when it is left through its Back.
go_to $back_button settings
wait_until "Deutsch stored" stored 'y16:selectedLanguagey2:de'
go_to $texture_packs_bar settings2
echo "$work/pack.png" >"$work/answer"
click_at $load_textures_button
wait_until "the texture pack stored" grep -qE 'y11:texturePacky[0-9]+:' "$settings"
finish
[[ -f "$settings" ]] || fail "no settings file"
start
wait_for_menu
ground menu-restored '#20C040' '>' 0.5 || fail "the stored texture pack is not in the ground strip ($seen)"
echo "   pack colour share in the ground strip: $got"
grep -q "Failed to load texture pack" "$work/log" && fail "the stored pack was refused"
finish
grep -q 'y16:selectedLanguagey2:de' "$settings" || fail "German is not stored"

echo "== a corrupt settings file still starts the game, with defaults"
printf 'b y8:settingsb y19:pixelLightingFactor' >"$settings"
start
wait_for_menu
shot menu-after-corrupt
grep -q "Unreadable store" "$work/log" || fail "the corrupt file was not reported"
ls "$settings".corrupt-* >/dev/null 2>&1 || fail "the corrupt file was not moved aside"
finish

echo "== with the pointer already on Play as the game starts, a click without a move opens the world list"
eval "$(xdotool getdisplaygeometry --shell)"
# Without a window manager the window opens in the middle of the screen, at
# its size (the scene's, at scale 1): Play is expected there.
read -r px py <<<"$(((WIDTH - 900) / 2 + ${play_button% *})) $(((HEIGHT - 360) / 2 + ${play_button#* }))"
# The X server starts afresh whenever its last client leaves, with the
# pointer back in the middle of the screen: the client that puts the pointer
# there stays, waiting for a window nobody opens, until the game has
# connected.
xdotool mousemove "$px" "$py" search --sync --name '^the pointer stays put$' >/dev/null 2>&1 &
holder=$!
pointer_at() {
  eval "$(xdotool getmouselocation --shell)"
  seen="the pointer at $X,$Y"
  [[ "$X $Y" == "$1 $2" ]]
}
wait_until "the pointer put at $px,$py" pointer_at "$px" "$py"
start
kill "$holder"
[[ "$((wx + ${play_button% *})) $((wy + ${play_button#* }))" == "$px $py" ]] ||
  fail "the window opened at $wx,$wy, not with Play under the pointer at $px,$py"
wait_for_menu
pointer_at "$px" "$py" || fail "the pointer has moved from $px,$py ($seen)"
xdotool mousedown 1
frame_after "$(tap_tick)"
xdotool mouseup 1
wait_until "the world list after the click" page_shown_more singleplayer 0
finish

echo "PASS"
