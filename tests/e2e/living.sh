#!/usr/bin/env bash
# Living in a world, by mouse as a player does it: a new creative world with
# a typed seed; from the creative list, on its first page and on a later one
# reached by its arrow, full stacks taken into the inventory; save and quit.
# The saved inventory holds the stacks where they were put, and still does
# after the world is opened again from the list.
#
#   bash tests/e2e/living.sh <stonewick2> <build dir>
#
# With STONEWICK_E2E_SHOTS set to a folder, the pictures are kept there.
#
# Every step waits for what the game says it did (lib/game.sh).
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"
world_folder="$saves/Living"

echo "== a new creative world with a typed seed"
start
await "Frame state: run"
geometry
new_world Living 4 Creative
keep game

echo "== a chest, dirt and a water bucket from the creative list into the inventory"
open_screen click_at $inventory_button
take chest 0
take dirt 10
take bucket_water 11
keep inventory-filled
close_screen click_at $inventory_button
keep inventory-closed

echo "== save and quit; the stacks in the saved inventory"
save_and_quit
saved() { "$build/save_value" "$world_folder/data" "$@"; }
# check_inventory: each taken stack whole in the slot it was put in.
check_inventory() {
  local got
  got="$(saved inventory | grep -o '{[^}]*}' | sed -n '1p;11p;12p' | tr -d '\n')"
  [[ "$got" == "{type => chest, count => 50, data => null}{type => dirt, count => 100, data => null}{type => bucket_water, count => 1, data => null}" ]] ||
    fail "the saved inventory slots 0, 10 and 11 hold $got"
}
check_inventory

echo "== the world opened again from the list, and saved again"
open_world Living
keep game-again
save_and_quit
check_inventory
"$build/close_window" "$window"
finish 0

echo "PASS"
