#!/usr/bin/env bash
# Crafting in survival, by hand and mouse as a player does it: in a new
# survival world of seed 50 a pine stands on the flat ground five columns
# right of the spawn. The player walks up to it in short steps, mines its
# trunk by hand (the logs above the mined one come down with it) and picks
# the logs up; in the inventory's crafting area one log makes four pine
# planks, taken from the recipe's output and put into the inventory, the
# rest of the logs put back. The saved inventory holds the four planks, and
# one log fewer than were cut.
#
#   bash tests/e2e/wip/crafting.sh <stonewick2> <build dir>
#
# Not yet a ctest test: in one CI-like run the look for the logs in the
# inventory outlasted the 300 s limit; why the logs are not found there at
# once is still open.
#
# With STONEWICK_E2E_SHOTS set to a folder, the pictures are kept there.
set -euo pipefail

program="$(realpath "$1")"
build="$(realpath "$2")"

source "$(dirname "$0")/../lib/session.sh" "$@"
source "$(dirname "$0")/../lib/game.sh"
world_folder="$saves/Crafting"

# The pine of seed 50: its trunk on column 5 from the ground's top (row
# 206, the same as the spawn's) up to row 212. Mining row 209 fells the
# four logs from there up.
trunk=5
felled=209
logs=4

echo "== a new survival world"
start
await "Frame state: run"
geometry
new_world Crafting 50 Survival
snap game
read -r px py < <(player_at Crafting)
[[ "$px $py" == "0.5 207" ]] || fail "the player entered at $px $py, not on the ground of column 0"

echo "== a walk to the pine in short steps"
# trunk_left NAME: the left edge of the trunk in the picture NAME, taken
# with the pointer in the middle and the view at rest: a run of 16 to 34
# dark pixels right of the player, sky after it, on a row under the pine's
# needles (the slope beyond is a longer run). Nothing when the trunk is
# hidden behind the player.
trunk_left() {
  convert "$shots/$1.png" -crop 432x1+468+195 +repage txt:- | awk -F'[(),]' 'NR > 1 {
    x = NR - 2 + 468
    if (found) next
    if ($2 + $3 + $4 < 300) { if (run++ == 0) start = x }
    else { if (run >= 16 && run <= 34) found = start; run = 0 }
  }
  END { if (found) print found }'
}
# walk_step: "d" held until the program has taken it (a frame or so), and
# the view at rest again.
walk_step() {
  local n
  n="$(grep -c "Input: key down 100 " "$work/log")" || n=0
  xdotool keydown d
  await "Input: key down 100 " $((n + 1))
  xdotool keyup d
  rm -f "$work/steady-walk-last.png"
  wait_until "the view to rest after a step" settled walk 900 40 0 310 300
}
# The trunk's texture starts 3 pixels into its column. From column 2 on the
# felled log is in reach (3 columns and a row away); column 6 is a pit. A
# step may be long on a busy machine: the walk stops at the first picture
# a quarter block into column 2.
edge=""
until [[ -n "$edge" ]] && numeric "$edge" "<=" $((450 + 3 + (trunk * 32 - 2 * 32 - 8))); do
  walk_step
  edge="$(trunk_left walk)"
  echo "the trunk's edge at ${edge:-none}"
  [[ -n "$edge" ]] || fail "no trunk seen to the right of the player (a step too long?)"
done
px="$(awk -v e="$edge" -v t=$trunk 'BEGIN { print t - (e - 453) / 32 }')"
numeric "$px" "<" 6 || fail "the player walked past the pine, to $px"
player="$px $py"
snap at-the-pine

echo "== the trunk mined by hand, the logs picked up on the way on"
# felled: the log above the mined one gone, the sky bright behind it (the
# day of a new world lasts minutes).
felled() {
  local colour
  snap felling
  colour="$(mean felling $((lx - 3)) $((ly - 3)))"
  seen="$colour at $lx,$ly"
  ((16#${colour:1:2} + 16#${colour:3:2} + 16#${colour:5:2} > 360))
}
point_cell $trunk $felled
read -r lx ly < <(cell_pixel $player $(cell_point $player $trunk $felled) $trunk $((felled + 1)))
xdotool mousedown 1
wait_until "the trunk felled" felled
xdotool mouseup 1
convert "$shots/game.png" -crop 28x28+292+2 +repage "$work/slot-empty.png"
# picked_up: the first hotbar slot no longer empty.
picked_up() {
  convert "$shots/walk.png" -crop 28x28+292+2 +repage "$work/slot.png"
  seen="$(compare -metric AE -fuzz 3% "$work/slot-empty.png" "$work/slot.png" null: 2>&1 || true) pixels changed"
  numeric "${seen%% *}" ">" 100
}
point 450 180
walk_step
steps=1
until picked_up; do
  ((steps++ < 40)) || fail "no log picked up in 40 steps"
  walk_step
done
snap felled

echo "== a log crafted into planks in the inventory's crafting area"
# A cobweb hung from the pine may have come down with it, and its string
# have been picked up first: the logs are the stack of the first hotbar
# slots that the crafting area shows a recipe for, seen by the recipe's
# output box two frames after the stack was put there.
recipe_shown() {
  frame_after "$(tap_tick)"
  frame_after "$(tap_tick)"
  looks "$1" 326 194 "#080C12" 326 210 "#080C12"
}
find_logs() {
  local slot
  for slot in 0 1 2; do
    move "$(inventory_slot $slot)" "$(crafting_slot 0)"
    recipe_shown "crafting-$slot" && return 0
    move "$(crafting_slot 0)" "$(inventory_slot $slot)"
  done
  return 1
}
click_at $inventory_button
panels_rest inventory
tries=1
until find_logs; do
  ((tries++ < 10)) || fail "no logs in the first hotbar slots after 10 looks"
  # Not picked up yet: on a step further.
  click_at $inventory_button
  point 450 180
  walk_step
  click_at $inventory_button
  panels_rest inventory
done
snap crafting
move "$(crafting_output 0)" "$(inventory_slot 39)"
move "$(crafting_slot 0)" "$(inventory_slot 38)"
snap crafted
click_at $inventory_button

echo "== save and quit; the planks and the logs left in the save"
save_and_quit
"$build/close_window" "$window"
finish 0
inventory="$("$build/save_value" "$world_folder/data" inventory)"
planks="$(grep -o '{[^}]*}' <<<"$inventory" | sed -n '40p')"
[[ "$planks" == "{type => planks_pine, count => 4, data => null}" ]] || fail "inventory slot 39 holds $planks"
# The logs are counted wherever they are: in the inventory, and those still
# lying in the world where they fell.
count_logs() { { grep -o 'type => wood_pine, [^}]*count => [0-9]*' || true; } | awk '{ n += $NF } END { print n + 0 }'; }
kept="$(count_logs <<<"$inventory")"
lying="$(for f in "$world_folder"/-1 "$world_folder"/0; do "$build/save_value" "$f" drops; done | count_logs)"
echo "logs: $kept in the inventory, $lying lying in the world"
((kept + lying == logs - 1)) || fail "$kept logs kept and $lying lying, not $((logs - 1)) ($inventory)"
echo "PASS"
