#!/usr/bin/env bash
# Crafting in survival, by hand and mouse as a player does it, in a new
# survival world of seed 4 made through the menus (the player enters on top
# of column 0, row 213, standing on pebbled dirt at row 212):
# - two blocks of grassy dirt left of the player mined and walked into: the
#   player stands in a hole two cells wide at column -2, taking their dirt;
# - the rock lying on the ground left of the hole mined (one rock), and the
#   pebbled dirt the player entered on, two columns right at the feet's
#   height (one dirt, and each of two rocks with even odds): their drops
#   are taken as they start to fall. The world is closed; until one yields
#   two rocks or more, a new one is made;
# - that world opened again; in the inventory the dirt and the rocks put
#   into the crafting area, the recipe's output (pebbled dirt, of one dirt
#   and two rocks) taken into inventory slot 39, the rest put back.
# The saved inventory holds the pebbled dirt in slot 39 and one dirt and
# two rocks fewer than were taken.
#
#   bash tests/e2e/crafting.sh <stonewick2> <build dir>
#
# With STONEWICK_E2E_SHOTS set to a folder, the pictures are kept there.
#
# Every step waits for what the game says it did (lib/game.sh): the view at
# rest, a cell mined, a slot's stack, the crafting area and its outputs.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"
world_folder="$saves/Crafting"

began=$SECONDS
step() { echo "== $* ($((SECONDS - began)) s)"; }

# --- the saved inventory -------------------------------------------------------

# slot_of N: stack N of the inventory read from the standard input.
slot_of() { grep -o '{[^}]*}' | sed -n "$(($1 + 1))p"; }
# count_of TYPE: how many of TYPE the inventory read from the standard input
# holds in all its stacks.
count_of() { { grep -o "{type => $1, count => [0-9]*" || true; } | awk '{ n += $NF } END { print n + 0 }'; }

# --- the run ----------------------------------------------------------------

# gather NAME: in a new world NAME, the dirt of two blocks, the rock lying on
# the ground and the dirt and rocks of the pebbled dirt taken; the window
# closed. Whether it yields two rocks is left to chance: pebbled dirt drops
# each of its two rocks with even odds.
gather() {
  step "a new survival world $1"
  start
  await "Frame state: run"
  geometry
  new_world "$1" 4 Survival
  [[ "$(entered_at "$1")" == "0.5 213" ]] || fail "the player entered at $(entered_at "$1"), not on column 0"
  [[ "$("$build/save_value" "$saves/$1/data" gameMode)" == survival ]] || fail "not a survival world"
  "$build/world_cells" "$storage" "$1" >"$work/cells-start"
  local cell cx cy kind
  for cell in "-1 212 dirt_grass" "-2 212 dirt_grass" "-3 212 dirt_grass" "-3 213 rock" "0 212 dirt_gravel" \
    "-1 211 dirt" "-2 211 dirt"; do
    read -r cx cy kind <<<"$cell"
    grep -q -- "^$cx $cy $kind " "$work/cells-start" || fail "the cell $cx,$cy of seed 4 is not $kind"
  done
  keep "$1-start"

  step "two blocks of grassy dirt left of the player mined and walked into"
  # A hole a block deep is a trap: the side probes stop a walk at a step of
  # more than half a block, and the player comes to rest against its left
  # side, at column -2 and row 212, with both blocks' dirt taken.
  mine -1 212
  mine -2 212
  walk a "the dirt taken and the player in the hole" eval 'slot_holds 0 "dirt x2" && player_in -2 212'
  keep "$1-in-the-hole"

  # A drop is taken as it starts falling from the middle of its cell when
  # that is at most a column and a row from the player's middle: the rock
  # and the pebbled dirt's drops are, with the player in the hole; all the
  # drops of one block are taken in the frame that makes them.
  step "the rock on the ground left of the hole mined: one rock taken"
  slot_holds 1 empty || fail "the second slot holds something before the rock is mined ($seen)"
  mine -3 213
  wait_until "the rock taken" slot_holds 1 "rock x1"

  step "the pebbled dirt two columns right of the player mined: its dirt and rocks taken"
  # The one the player entered on, at the feet's height now. Its dirt tops
  # up the first slot, its rocks the second.
  mine 0 212
  wait_until "the pebbled dirt's dirt taken" slot_holds 0 "dirt x3"
  frame_after "$(tap_tick)"
  keep "$1-taken"
  "$build/close_window" "$window"
  finish 0
}

# A new world is made until one yields two rocks or more: by the drop table
# a world does three times in four (the rock, and one or both of the
# pebbled dirt's two rocks at even odds each), so eight tries fail once in
# 65536 runs.
tries=0
until
  tries=$((tries + 1))
  world="Crafting$tries"
  gather "$world"
  inventory="$("$build/save_value" "$saves/$world/data" inventory)"
  echo "taken: $(grep -o '{[^}]*}' <<<"$inventory" | grep -v 'type => air' | tr '\n' ' ')"
  rocks_before="$(count_of rock <<<"$inventory")"
  ((rocks_before >= 2))
do
  ((tries < 8)) || fail "no world yielded two rocks in $tries tries"
done
dirt_before="$(count_of dirt <<<"$inventory")"
((dirt_before == 3)) || fail "$dirt_before dirt taken, not three (two grassy blocks and the pebbled one)"
[[ "$(slot_of 0 <<<"$inventory")" == "{type => dirt, count => 3, data => null}" ]] ||
  fail "the first slot holds $(slot_of 0 <<<"$inventory"), not the dirt"
[[ "$(slot_of 1 <<<"$inventory")" == "{type => rock, count => $rocks_before, data => null}" ]] ||
  fail "the second slot holds $(slot_of 1 <<<"$inventory"), not the rocks"

step "the world opened again; the dirt and the rocks crafted into pebbled dirt"
start
await "Frame state: run"
geometry
open_world "$world"
open_screen click_at $inventory_button
move "$(inventory_slot 0)" "$(crafting_slot 0)"
move "$(inventory_slot 1)" "$(crafting_slot 1)"
# The recipe's output box shows under the crafting slots once both stacks
# are there.
await_crafting() {
  local line
  line="$(last_said "Crafting $1: ")"
  seen="${line:-nothing}"
  [[ "$line" == "Crafting $1: $2" ]]
}
wait_until "both stacks in the crafting area" await_crafting area "dirt x3, rock x$rocks_before"
wait_until "the recipe's output offered" await_crafting offers "dirt_gravel x1"
move "$(crafting_output 0)" "$(inventory_slot 39)"
wait_until "the output in slot 39" slot_holds 39 "dirt_gravel x1"
# What is left in the area goes back: the dirt, and a rock if there were
# three (the stacks close up to the left as one leaves).
move "$(crafting_slot 0)" "$(inventory_slot 38)"
wait_until "the dirt left in slot 38" slot_holds 38 "dirt x2"
if ((rocks_before > 2)); then
  move "$(crafting_slot 0)" "$(inventory_slot 37)"
  wait_until "the rock left in slot 37" slot_holds 37 "rock x$((rocks_before - 2))"
fi
wait_until "the crafting area emptied" await_crafting area empty
keep crafted
close_screen click_at $inventory_button

step "the window closed; the saved inventory"
"$build/close_window" "$window"
finish 0
inventory="$("$build/save_value" "$saves/$world/data" inventory)"
echo "kept: $(grep -o '{[^}]*}' <<<"$inventory" | grep -v 'type => air' | tr '\n' ' ')"
[[ "$(slot_of 39 <<<"$inventory")" == "{type => dirt_gravel, count => 1, data => null}" ]] ||
  fail "inventory slot 39 holds $(slot_of 39 <<<"$inventory")"
[[ "$(slot_of 38 <<<"$inventory")" == "{type => dirt, count => 2, data => null}" ]] ||
  fail "inventory slot 38 holds $(slot_of 38 <<<"$inventory")"
# One dirt and two rocks went into it, and nothing else was taken or lost.
((dirt_before - $(count_of dirt <<<"$inventory") == 1)) || fail "not one dirt used"
((rocks_before - $(count_of rock <<<"$inventory") == 2)) || fail "not two rocks used"
(($(count_of dirt_gravel <<<"$inventory") == 1)) || fail "more pebbled dirt than the one crafted"
dirt_after="$(count_of dirt <<<"$inventory")"
rocks_after="$(count_of rock <<<"$inventory")"

step "the window closed with a stack on the pointer and one in the crafting area: both kept"
# Closing the window leaves the world as closing the inventory would: what
# the pointer and the crafting area hold falls at the player's feet, and the
# save holds it there.
start
await "Frame state: run"
open_world "$world"
open_screen click_at $inventory_button
move "$(inventory_slot 38)" "$(crafting_slot 0)"
wait_until "the dirt in the crafting area" await_crafting area "dirt x2"
# shellcheck disable=SC2046
click_at $(inventory_slot 39)
wait_until "the pebbled dirt on the pointer" hand_holds "dirt_gravel x1"
"$build/close_window" "$window"
finish 0
inventory="$("$build/save_value" "$saves/$world/data" inventory)"
(($(count_of dirt_gravel <<<"$inventory") == 0 && $(count_of dirt <<<"$inventory") == dirt_after - 2)) ||
  fail "the stacks put away stayed in the inventory: $(grep -o '{[^}]*}' <<<"$inventory" | grep -v 'type => air')"
dropped="$(for region in $(ls "$saves/$world" | grep -E '^-?[0-9]+$'); do
  "$build/save_value" "$saves/$world/$region" drops
done)"
grep -q "type => dirt_gravel, count => 1\b" <<<"$dropped" || fail "no pebbled dirt at the player's feet: $dropped"
grep -q "type => dirt, count => 2\b" <<<"$dropped" || fail "no dirt at the player's feet: $dropped"

step "the world opened again: the player takes both stacks up from its feet"
start
await "Frame state: run"
open_world "$world"
taken_back() { said | grep -q "^Slot [0-9]*: dirt_gravel x1$" && said | grep -Eq "^Slot [0-9]+: dirt x$dirt_after$"; }
wait_until "both stacks taken back" taken_back
"$build/close_window" "$window"
finish 0
inventory="$("$build/save_value" "$saves/$world/data" inventory)"
echo "kept: $(grep -o '{[^}]*}' <<<"$inventory" | grep -v 'type => air' | tr '\n' ' ')"
(($(count_of dirt_gravel <<<"$inventory") == 1 && $(count_of dirt <<<"$inventory") == dirt_after &&
  $(count_of rock <<<"$inventory") == rocks_after)) || fail "not every stack came back whole"
echo "PASS in $((SECONDS - began)) s"
