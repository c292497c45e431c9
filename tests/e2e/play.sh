#!/usr/bin/env bash
# A player walks into a world: from the title screen through the world list
# and the new-world page, the new world "Nameless" is generated from the
# typed seed 4 (grassland that rises gently to the right of the spawn: a
# random seed can spawn the player in a pit that no walk leaves) through the
# loading scene and entered; the player holds "d" and "w" until the game
# says it stands three columns right of the spawn (it walks, jumping up the
# steps of the random terrain) and presses Space
# (which does nothing in this game: jumping is "w"); a window
# manager's close request ends the program with exit code 0, and the world
# is saved (the player's record in the data file, the four regions a new
# world starts with). A second start opens the same world from the world
# list again at the saved place.
#
#   bash tests/e2e/play.sh <stonewick2> <build dir>

set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"
world_folder="$saves/Nameless"

saved() { "$build/save_value" "$world_folder/data" "$@"; }

echo "== a new world: generated through the loading scene, then played"
start
await "Menu page: main"
go_to $play_button singleplayer
go_to $new_world_bar newWorld
geometry
type_into worldSeed $seed_box 4
click_at $survival_button
await "Generating the new world Nameless from the seed 4"
await "Playing world Nameless, the player at"
read -r first_x first_y < <(entered_at Nameless)
echo "entered at $first_x $first_y"
[[ "$first_x" == "0.5" ]] || fail "the player did not start on column 0: $first_x $first_y"
xdotool windowfocus --sync "$window"
# Held until the game says the player has walked three columns right,
# however many frames that takes.
xdotool keydown d keydown w
wait_until "the player to walk three columns right" player_right_of 2
xdotool keyup w keyup d
logged "Input: key down 100" || fail "the program never had the key d"
xdotool key space
"$build/close_window" "$window"
finish 0
# Kept for the report: the next start writes a log of its own.
cp "$work/log" "$work/first-log"

for region in -2 -1 0 1; do
  [[ -f "$world_folder/$region" ]] || fail "region $region was not written"
done
[[ "$(saved gameMode)" == "survival" ]] || fail "the data file holds no world"
x="$(saved char.x)"
y="$(saved char.y)"
echo "saved at $x, $y"
[[ "$x" != "null" && "$y" != "null" ]] || fail "the data file holds no player"

echo "== a second start opens the same world at the saved place"
start
await "Menu page: main"
go_to $play_button singleplayer
click_at $first_world
await "Playing world Nameless, the player at"
again="$(entered_at Nameless)"
[[ "$again" == "$x $y" ]] || fail "reopened at $again, not at the saved $x $y"
grep -qF "Generating the new world" "$work/log" && fail "a second world was made"
"$build/close_window" "$window"
finish 0

echo "== walking: holding d (and w) moved the player right"
awk -v x="$x" 'BEGIN { exit !(x >= 3) }' ||
  fail "the player did not walk right: saved at x $x; the first start's log:
$(cat "$work/first-log")"

echo "PASS"
