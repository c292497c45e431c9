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
keep game
read -r px py < <(entered_at Chests)
ground=$((${py%.*} - 1))
[[ "$px" == "0.5" ]] || fail "the player entered at $px $py, not on column 0"
open_screen click_at $inventory_button
take chest 0
take bucket_water 1
take dirt 10
close_screen click_at $inventory_button

echo "== the rock mined and the chest placed where it lay"
mine $chest_column $((ground + 1))
use $chest_column $((ground + 1))
await "Object in view: chest at $chest_column,$((ground + 1))"
keep chest-placed

echo "== a hole dug beside the chest, water poured into its left cell"
mine -2 "$ground"
mine -1 "$ground"
mark
press 2
await_said "Selected slot: 1"
place -2 "$ground" water
# The water flows into the right cell of the hole.
await "Cell -1,$ground on the foreground: water"
mark
press 1
await_said "Selected slot: 0"
keep water

echo "== the chest opened by a right click; stacks put into its slots"
# open_chest: a right click on the chest, and its panel in place.
open_chest() { open_screen use $chest_column $((ground + 1)); }
# chest_slots NAME: the picture NAME of the chest's two rows of slots, taken
# with the pointer away from them once two frames have run without a name
# shown over them.
chest_slots() {
  point 450 300
  frame_after "$(tap_tick)"
  frame_after "$(tap_tick)"
  snap "$1"
  convert "$shots/$1.png" -crop 320x64+290+172 +repage "$work/$1-slots.png"
}
open_chest
# shellcheck disable=SC2046
move "$(inventory_slot 10)" "$(chest_slot 0)"
move "$(inventory_slot 1)" "$(chest_slot 19)"
move "$(inventory_slot 0)" "$(chest_slot 13)"
# the_stacks_put: the chest as the game tells it, with the three stacks.
the_stacks_put() {
  chest_holds 0 "dirt x100" && chest_holds 13 "chest x50" && chest_holds 19 "bucket_water x1"
}
wait_until "the three stacks in the chest" the_stacks_put
chest_slots chest-filled
close_screen press Escape

echo "== save and quit; the chest and the water in the save"
# What the chest tells from here on is of the world opened again: the lines
# of its first opening must not answer for it.
quitting="$(log_length)"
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
open_chest
wait_until "the reopened chest to tell its three stacks" after "$quitting" the_stacks_put
chest_slots chest-again
# The panel lets a little of the world through, and clouds and grass move
# behind it for as long as a loaded machine takes between the two pictures:
# a tenth of the colour range passes that by, while a stack not drawn still
# changes some hundreds of pixels by far more.
moved="$(compare -metric AE -fuzz 10% "$work/chest-filled-slots.png" "$work/chest-again-slots.png" null: 2>&1 || true)"
numeric "$moved" "<" 50 || fail "the chest's slots look otherwise after reopening ($moved pixels differ)"

echo "== a stack moved in the chest and the window closed at once: saved there"
move "$(chest_slot 13)" "$(chest_slot 5)"
wait_until "the stack moved in the chest" chest_holds 5 "chest x50"
"$build/close_window" "$window"
finish 0
got="$(saved_chest)"
[[ "$got" == "$(stacks 0 "$dirt" 5 "$chests" 19 "$bucket")" ]] || fail "the chest saved at the close holds $got"

echo "PASS"
