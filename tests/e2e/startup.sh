#!/usr/bin/env bash
# The game's start-up in a virtual X server: the stand-in menu shows the built
# atlas and a line of text; a click enters a new world, where F2
# saves a screenshot through the save dialog; a language and a texture pack
# chosen in one run are back in the next; a corrupt settings file still
# starts the game with defaults.
#
#   bash tests/e2e/startup.sh <stonewick2> <build dir> [folder to keep the screenshots in]
set -euo pipefail

program="$(realpath "$1")"
build="$(realpath "$2")"
keep="${3:-}"

source "$(dirname "$0")/lib/session.sh" "$@"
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
  window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Stonewick 2$' | head -n1)" ||
    fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}

finish() {
  local code=0
  "$build/close_window" "$window"
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end"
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
# scale; the atlas is drawn at its left.
scene_rect() {
  local scale=$((ww / 900 < wh / 360 ? ww / 900 : wh / 360))
  ((scale < 1)) && scale=1
  sx=$(((ww - 900 * scale) / 2)) sy=$(((wh - 360 * scale) / 2)) ss=$scale
}

# key NAME: a press held for a few frames, as a person's is (the menu reads
# the keys held in its frame).
key() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool keydown --window "$window" "$1"
  sleep 0.15
  xdotool keyup --window "$window" "$1"
  sleep 0.1
}

wait_for_menu() {
  # The splash screen first; the menu draws the atlas and white text.
  for _ in $(seq 1 100); do
    sleep 0.2
    shot menu-wait
    scene_rect
    if [[ "$(share menu-wait $((sx + 380 * ss)) $((sy + 20 * ss)) $((400 * ss)) $((50 * ss)) '#FFFFFF')" > 0.01 ]]; then
      echo "   menu shown $(((($(date +%s%N) - started_at)) / 1000000)) ms after launch (start-up logo included)"
      return 0
    fi
  done
  fail "the menu never showed"
}

echo "== first start: the stand-in menu shows the atlas and English text"
start
wait_for_menu
sleep 0.5
shot menu-english
scene_rect
atlas_default="$(share menu-english $((sx + 4 * ss)) $((sy + 4 * ss)) $((352 * ss)) $((352 * ss)) '#011F2D')"
echo "   backdrop share in the atlas area: $atlas_default"
[[ "$atlas_default" < 0.95 ]] || fail "the atlas area shows only the backdrop"
grep -q "Error" "$work/log" && fail "errors logged at start"

echo "== F2 in the game scene saves a PNG through the save dialog"
echo "$work/screenshot.png" >"$work/answer"
xdotool mousemove --window "$window" $((ww / 2)) $((wh / 2)) click 1
# The click makes a new world first; F2 acts in the game scene.
await "Playing world World" 300
key F2
for _ in $(seq 1 20); do [[ -s "$work/screenshot.png" ]] && break; sleep 0.25; done
[[ -s "$work/screenshot.png" ]] || fail "no screenshot written"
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
key l  # Español
sleep 0.3
key l  # Deutsch
echo "$work/pack.png" >"$work/answer"
key t
sleep 1
finish
[[ -f "$settings" ]] || fail "no settings file"
start
wait_for_menu
sleep 0.5
shot menu-restored
scene_rect
pack_share="$(share menu-restored $((sx + 4 * ss)) $((sy + 4 * ss)) $((352 * ss)) $((352 * ss)) '#20C040')"
echo "   pack colour share in the atlas area: $pack_share"
[[ "$pack_share" > 0.03 ]] || fail "the stored texture pack is not in the atlas"
grep -q "Failed to load texture pack" "$work/log" && fail "the stored pack was refused"
finish
grep -q 'y16:selectedLanguagey2:de' "$settings" || fail "German is not stored"

echo "== a corrupt settings file still starts the game, with defaults"
printf 'b y8:settingsb y19:pixelLightingFactor' >"$settings"
start
wait_for_menu
sleep 0.3
shot menu-after-corrupt
grep -q "Unreadable store" "$work/log" || fail "the corrupt file was not reported"
ls "$settings".corrupt-* >/dev/null 2>&1 || fail "the corrupt file was not moved aside"
finish

echo "PASS"
