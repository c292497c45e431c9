#!/usr/bin/env bash
# A chest and a bucket of water in a creative world, by mouse as a player
# uses them. On the grassland of seed 4 the player stands on column 0; a
# rock lies on the ground three columns to the left. The rock is mined and
# a chest placed where it lay; a hole two cells wide is dug beside it and a
# bucket of water poured into its left cell, from where the water spreads
# into the right one. The chest is opened with a right click and stacks are
# put into its slots (a press picks a stack up, a second press puts it
# down); the world is saved and quit. The save holds the chest with its
# stacks and the water in both cells of the hole; the world opened again
# shows the chest's stacks where they were. A stack moved inside the chest
# just before the window is closed is saved there too.
#
#   bash tests/e2e/chest.sh <stonewick2> <build dir>
#
# With STONEWICK_E2E_SHOTS set to a folder, the pictures are kept there.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"
world_folder="$saves/Chests"

# The ground of seed 4 around the spawn: the player on column 0, the ground's
# top row under the feet, a rock on it at column -3.
chest_column=-3

echo "== a new creative world; a chest, a water bucket and dirt from the creative list"
start
await "Frame state: run"
geometry
new_world Chests 4 Creative
snap game
read -r px py < <(player_at Chests)
player="$px $py"
ground=$((${py%.*} - 1))
[[ "$px" == "0.5" ]] || fail "the player entered at $player, not on column 0"
click_at $inventory_button
panels_rest inventory
take chest 0
take bucket_water 1
take dirt 10
click_at $inventory_button

echo "== the rock mined and the chest placed where it lay"
on_cell $chest_column $((ground + 1)) 1
on_cell $chest_column $((ground + 1)) 3
snap chest-placed

echo "== a hole dug beside the chest, water poured into its left cell"
on_cell -2 "$ground" 1
on_cell -1 "$ground" 1
xdotool key 2
on_cell -2 "$ground" 3
# The water flows into the right cell of the hole: seen as water there.
read -r wx wy < <(cell_pixel $player $(cell_point $player -2 "$ground") -1 "$ground")
watery() {
  local colour
  snap water
  colour="$(mean water $((wx - 3)) $((wy - 3)))"
  seen="$colour at $wx,$wy in water"
  # Water is the bluest thing on the ground: blue well above red.
  (( 16#${colour:5:2} > 16#${colour:1:2} + 40 ))
}
wait_until "the water to flow into the next cell" watery
xdotool key 1
snap water

echo "== the chest opened by a right click; stacks put into its slots"
# The chest panel: the frame and the first box of both its rows.
chest_shown() { looks "$1" 286 173 "#5F7796" 290 173 "#080C12" 290 205 "#080C12"; }
# open_chest NAME: a right click on the chest, and its panel at rest.
open_chest() {
  on_cell $chest_column $((ground + 1)) 3
  wait_until "the chest panel" chest_shown "$1"
  panels_rest "$1"
}
# chest_slots NAME: the two rows of the chest's slots in the picture NAME.
chest_slots() { convert "$shots/$1.png" -crop 320x64+290+172 +repage "$work/$1-slots.png"; }
open_chest chest-open
# shellcheck disable=SC2046
move "$(inventory_slot 10)" "$(chest_slot 0)"
move "$(inventory_slot 1)" "$(chest_slot 19)"
move "$(inventory_slot 0)" "$(chest_slot 13)"
# away_from_slots NAME: the pointer away from the slots, and a picture
# taken once two frames have run without a name shown over them.
away_from_slots() {
  point 450 300
  frame_after "$(tap_tick)"
  frame_after "$(tap_tick)"
  wait_until "the chest panel" chest_shown "$1"
}
away_from_slots chest-filled
chest_slots chest-filled
hold Escape "the chest closed" looks chest-closed 290 205 "!#080C12"

echo "== save and quit; the chest and the water in the save"
save_and_quit
saved_chest() {
  "$build/save_value" "$world_folder/-1" objects | grep -o "type => chest, x => $chest_column, y => $((ground + 1)), [^]]*]" |
    sed 's/.*items => //'
}
stacks() {
  local empty="{type => air, count => 0, data => null}" list=() i
  for ((i = 0; i < 20; i++)); do list[i]="$empty"; done
  while (($# >= 2)); do
    list[$1]="$2"
    shift 2
  done
  local IFS=,
  echo "[${list[*]}]"
}
dirt="{type => dirt, count => 100, data => null}"
bucket="{type => bucket_water, count => 1, data => null}"
chests="{type => chest, count => 50, data => null}"
got="$(saved_chest)"
[[ "$got" == "$(stacks 0 "$dirt" 13 "$chests" 19 "$bucket")" ]] || fail "the saved chest holds $got"
cells="$("$build/world_cells" "$storage" Chests)"
for c in -2 -1; do
  grep -qx -- "$c $ground water dirt" <<<"$cells" || fail "no water in the hole at $c,$ground: $(grep -- "^$c $ground " <<<"$cells")"
done

echo "== the world opened again: the chest shows its stacks"
open_world Chests
read -r px py < <(player_at Chests)
player="$px $py"
open_chest chest-again
away_from_slots chest-again
chest_slots chest-again
moved="$(compare -metric AE -fuzz 3% "$work/chest-filled-slots.png" "$work/chest-again-slots.png" null: 2>&1 || true)"
numeric "$moved" "<" 50 || fail "the chest's slots look otherwise after reopening ($moved pixels differ)"

echo "== a stack moved in the chest and the window closed at once: saved there"
move "$(chest_slot 13)" "$(chest_slot 5)"
"$build/close_window" "$window"
finish 0
got="$(saved_chest)"
[[ "$got" == "$(stacks 0 "$dirt" 5 "$chests" 19 "$bucket")" ]] || fail "the chest saved at the close holds $got"

echo "PASS"
