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
# Every moment is chosen by a condition: a log line, a frame seen to have
# run after a step (lib/menu.sh), or a part of the picture come to rest.
set -euo pipefail

program="$(realpath "$1")"
build="$(realpath "$2")"

source "$(dirname "$0")/lib/session.sh" "$@"
export STONEWICK_LOG_FRAMES=1 STONEWICK_LOG_INPUT=1
shots="${STONEWICK_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
storage="$XDG_DATA_HOME/Quenbrook/Stonewick 2"
saves="$storage/Stonewick2/saves"
world_folder="$saves/Living"

source "$(dirname "$0")/lib/menu.sh"
source "$(dirname "$0")/lib/screen.sh"

source "$(dirname "$0")/lib/game.sh"

echo "== a new creative world with a typed seed"
start
await "Frame state: run"
geometry
wait_until "the title page" title_page title
click_bar 144 160 1.2 15 "Play"
wait_until "the world list" list_page list
point 450 253
xdotool mousedown 1
wait_until "the new-world page" new_world_page new-world
xdotool mouseup 1
focus_box 338 165 "the name box"
type_text "Living"
hold Tab "the seed box focused by Tab" looks box 338 209 "#99BBFF" 338 179 "#0099FF"
type_text "4"
click_button 562 245 "Creative"
await "Playing world Living, the player at"
point 450 180
view_rests entered
snap game

echo "== a chest, dirt and a water bucket from the creative list into the inventory"
click_at $inventory_button
panels_rest inventory
take chest 0
take dirt 10
take bucket_water 11
snap inventory-filled
click_at $inventory_button
snap inventory-closed


echo "== save and quit; the stacks in the saved inventory"
hold Escape "the pause page" pause_page pause
click_bar 144 250 1.2 15 "Save and quit"
wait_until "the title page after save and quit" title_page title-saved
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
click_bar 144 160 1.2 15 "Play"
wait_until "the world list" list_page list-again
point 300 114
wait_until "the first row lit" looks list-hover 621 124 "#CCE6FF"
xdotool mousedown 1
await "Playing world Living, the player at" 2
xdotool mouseup 1
snap game-again
hold Escape "the pause page" pause_page pause-again
click_bar 144 250 1.2 15 "Save and quit"
wait_until "the title page" title_page title-again
check_inventory
"$build/close_window" "$window"
finish 0

echo "PASS"
