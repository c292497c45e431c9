#!/usr/bin/env bash
# A player walks into a world: the menu's click generates the new world
# "World" through the loading scene and enters it; the player holds "d" for
# two seconds and presses Space (which does nothing in this game: jumping is
# "w"); a window manager's close request ends the program with exit code 0,
# and the world is saved (the player's record in the data file, the four
# regions a new world starts with). A second start and click opens the same
# world again at the saved place.
#
#   bash tests/e2e/play.sh <stonewick2> <build dir>

set -euo pipefail

program="$(realpath "$1")"
build="$(realpath "$2")"

source "$(dirname "$0")/lib/session.sh" "$@"
# The input log tells when the program has the key: on a busy X server a
# key sent while the window is still taking the focus can be lost.
export STONEWICK_LOG_FRAMES=1 STONEWICK_LOG_INPUT=1
saves="$XDG_DATA_HOME/Quenbrook/Stonewick 2/Stonewick2/saves/World"

# click_until TEXT: clicks the middle of the scene until the log has TEXT (the
# menu takes clicks once its first frame has run).
click_until() {
  await "Frame state: run"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local tries=200
  until grep -qF -- "$1" "$work/log"; do
    ((tries-- > 0)) || fail "no log line '$1' after the clicks"
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for '$1'"
    xdotool mousemove --sync $((X + 450)) $((Y + 180)) click 1
    sleep 0.2
  done
}

# entered_at: the player's place as the game scene logged it on entering.
entered_at() {
  grep -o 'Playing world World, the player at .*' "$work/log" | head -n1 | sed 's/.*the player at //'
}

saved() { "$build/save_value" "$saves/data" "$@"; }

echo "== a new world: generated through the loading scene, then played"
start
click_until "Generating the new world World"
await "Playing world World, the player at"
first="$(entered_at)"
echo "entered at $first"
[[ "${first%%,*}" == "0.5" ]] || fail "the player did not start on column 0: $first"
# Held for two seconds from the moment the program has it.
press_d() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool keydown d
  logged "Input: key down 100"
}
wait_until "the program to take the key d" press_d
sleep 2
xdotool keyup d
await "Input: key up 100"
xdotool key space
"$build/close_window" "$window"
finish 0

for region in -2 -1 0 1; do
  [[ -f "$saves/$region" ]] || fail "region $region was not written"
done
[[ "$(saved gameMode)" == "survival" ]] || fail "the data file holds no world"
x="$(saved char.x)"
y="$(saved char.y)"
echo "saved at $x, $y"
[[ "$x" != "null" && "$y" != "null" ]] || fail "the data file holds no player"

echo "== a second start opens the same world at the saved place"
start
click_until "Playing world World, the player at"
again="$(entered_at)"
[[ "$again" == "$x, $y" ]] || fail "reopened at $again, not at the saved $x, $y"
grep -qF "Generating the new world" "$work/log" && fail "a second world was made"
"$build/close_window" "$window"
finish 0

echo "== walking: holding d moved the player right"
awk -v x="$x" 'BEGIN { exit !(x > 1.5) }' || fail "the player did not walk right: saved at x $x"

echo "PASS"
