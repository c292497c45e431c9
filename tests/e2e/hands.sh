#!/usr/bin/env bash
# The player's hands, by mouse and keys as a player uses them, in a new
# survival world and a new creative world made through the menus with the
# seed 4 (flat grassland, the player on top of column 0 at row 213):
# - survival: two blocks of the ground left of the player mined until they
#   break, their drops taken by walking over them, the stack carried to the
#   second slot in the inventory (E), one block placed on the foreground and,
#   after the layer button, one on the background;
# - creative: a block mined at once and nothing dropped, a stack taken from
#   the creative list, blocks placed on both layers without using it up.
# The saved worlds hold the changed cells and the inventories these imply.
#
#   bash tests/e2e/hands.sh <stonewick2> <build dir>
#
# With STONEWICK_E2E_SHOTS set to a folder, the pictures (the HUD, the open
# inventory, the creative list) are kept there.
#
# Every step waits for what the game says it did (lib/game.sh): the view at
# rest, a cell mined or placed, a slot's stack, a screen in place. Pictures
# decide only what is drawn: the hearts of the survival HUD and the creative
# list under the crafting area.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"

# --- pictures -------------------------------------------------------------------

# rest_picture NAME: the picture NAME of a scene the game has said is at
# rest, taken once a frame has run with the pointer out of the way.
rest_picture() {
  point 700 200
  frame_after "$(tap_tick)"
  snap "$1"
}

# --- the worlds -------------------------------------------------------------------

# step WHAT: says what comes next, and when.
step() { echo "== $* ($((SECONDS - began)) s)"; }

saved() { "$build/save_value" "$saves/$1/data" "$2"; }
cells() { "$build/world_cells" "$storage" "$1"; }
# changed_cells BEFORE AFTER LAYER: "x y before after" for every cell whose
# foreground (LAYER 3) or background (4) differs between two listings, near
# the spawn (walking on generates more).
changed_cells() {
  awk -v c="$3" 'NR == FNR { was[$1 " " $2] = $c; next }
    { now[$1 " " $2] = $c }
    END {
      for (k in was) { n = (k in now) ? now[k] : "air"; if (n != was[k]) print k, was[k], n }
      for (k in now) if (!(k in was)) print k, "air", now[k]
    }' "$1" "$2" | awk '$1 > -40 && $1 < 40' | sort -n
}
# The stacks of a saved inventory, "slot type count" for each that is not empty.
stacks() {
  saved "$1" inventory | grep -o '{[^}]*}' | awk -F'[{},=>]+' '{
      type = $3; count = $5; gsub(/ /, "", type); gsub(/ /, "", count)
      if (type != "air" && count > 0) print NR - 1, type, count
    }'
}

# hearts NAME OP N: whether the number of the hearts' red pixels under the
# hotbar of the picture NAME compares so with N.
hearts() {
  local n
  n="$(convert "$shots/$1.png" -crop 130x12+285+37 +repage -fill black +opaque '#DE3B3B' -fill white \
    -opaque '#DE3B3B' -format '%[fx:mean*w*h]' info:)"
  seen="$n red pixels of hearts in $1"
  numeric "$n" "$2" "$3"
}
began=$SECONDS
step "a new survival world"
start
await "Frame state: run"
geometry
new_world Survival 4 Survival
[[ "$(entered_at Survival)" == "0.5 213" ]] || fail "the player entered at $(entered_at Survival), not at the spawn of seed 4"
[[ "$(saved Survival gameMode)" == survival ]] || fail "not a survival world"
cells Survival >"$work/cells-survival"
rest_picture survival-hud

step "two blocks of the ground left of the player mined"
# One cell and two cells left of the player's column, in the row under the feet.
mine -1 212
mine -2 212

step "walked left into the holes: both drops taken into the first slot"
# A hole a block deep is a trap: the side probes stop a walk at a step of more
# than half a block. The player comes to rest against its left side, at column
# -2 and row 212.
walk a "the drops taken and the player in the hole" eval 'slot_holds 0 "dirt x2" && player_in -2 212'
keep survival-taken

step "the inventory opened with E, the stack carried from the first slot to the second"
# The game moves a stack by a press that takes it into the hand and a press
# that puts it down.
open_screen press e
rest_picture survival-inventory
# shellcheck disable=SC2046
click_at $(inventory_slot 0)
wait_until "the stack in hand" hand_holds "dirt x2"
# shellcheck disable=SC2046
click_at $(inventory_slot 1)
wait_until "the stack put down in the second slot" slot_holds 1 "dirt x2"
slot_holds 0 empty || fail "the first slot still holds something ($seen)"
close_screen press e
view_rests
mark
press 2
await_said "Selected slot: 1"

step "one block placed back on the foreground, in the hole right of the player"
place -1 212 dirt
wait_until "one block used" slot_holds 1 "dirt x1"

step "the layer button; one block placed on the background above it"
mark
click_at $layer_button
await_said "Editing the background"
place -1 213 dirt background
wait_until "the last block used" slot_holds 1 empty
keep survival-hud-end

step "the window closed; the saved world"
"$build/close_window" "$window"
finish 0
cells Survival >"$work/cells-survival-end"
echo "changed foreground cells (x y before after):"
changed_cells "$work/cells-survival" "$work/cells-survival-end" 3 | tee "$work/changed-fg"
echo "changed background cells:"
changed_cells "$work/cells-survival" "$work/cells-survival-end" 4 | tee "$work/changed-bg"
echo "stacks in the inventory:"
stacks Survival | tee "$work/stacks"
# The cells the hands changed. The world lives on beside them (grass spreads
# over dirt that sees the sky, vines grow): only the cells around the holes
# are checked, and dirt turned to grass is not counted as a change.
near_holes() { awk '$1 >= -3 && $1 <= 0 && $2 >= 211 && $2 <= 214 && !($3 == "dirt" && $4 == "dirt_grass")' "$1"; }
# check_cells NAME: the second hole (-2, 212) open, the grass that stood on
# the first gone with it, the first (-1, 212) filled again with the dirt placed
# back (grass may have spread over it since), and the background block at
# (-1, 213).
check_cells() {
  local fg bg
  fg="$(near_holes "$work/changed-fg" | grep -v '^-1 212 dirt_grass dirt$' | tr '\n' ';')"
  [[ "$fg" == "-2 212 dirt_grass air;-1 213 grass_medium air;" ]] ||
    fail "$1: the foreground cells changed near the holes are $fg"
  grep -q '^-1 212 dirt' "$work/cells-$1-end" || fail "$1: the first hole is not filled again"
  bg="$(near_holes "$work/changed-bg" | tr '\n' ';')"
  [[ "$bg" == "-1 213 air dirt;" ]] || fail "$1: the background cells changed near the holes are $bg"
}
check_cells survival
[[ ! -s "$work/stacks" ]] || fail "the two blocks taken and placed left stacks in the inventory"

step "a new creative world"
start
await "Frame state: run"
new_world Creative 4 Creative
[[ "$(entered_at Creative)" == "0.5 213" ]] || fail "the player entered at $(entered_at Creative), not at the spawn of seed 4"
[[ "$(saved Creative gameMode)" == creative ]] || fail "not a creative world"
cells Creative >"$work/cells-creative"
rest_picture creative-hud
hearts survival-hud ">" 100 || fail "no hearts in the survival HUD ($seen)"
hearts creative-hud "<" 1 || fail "hearts in the creative HUD ($seen)"

step "two blocks mined at once, nothing dropped"
mine -1 212
mine -2 212
walk a "the player in the hole" player_in -2 212
slot_holds 0 empty || fail "something was taken in the creative world ($seen)"

step "dirt taken from the creative list into the first slot"
open_screen press e
rest_picture creative-inventory
n="$(differing survival-inventory creative-inventory 330x100+285+240 5%)"
numeric "$n" ">" 3000 || fail "no creative list below the crafting area ($n pixels differ from survival's)"
index="$("$build/creative_list" | awk '$2 == "dirt" { print $1; exit }')"
[[ -n "$index" && "$index" -lt 30 ]] || fail "no dirt on the creative list's first page"
click_at $((305 + 32 * (index % 10))) $((260 + 32 * (index / 10)))
wait_until "one dirt in hand" hand_holds "dirt x1"
# shellcheck disable=SC2046
click_at $(inventory_slot 0)
wait_until "the dirt in the first slot" slot_holds 0 "dirt x1"
close_screen press e
view_rests

step "placed on both layers, nothing used up"
place -1 212 dirt
mark
click_at $layer_button
await_said "Editing the background"
place -1 213 dirt background
# The slots are told at the end of the frame that placed the block, after
# the cell: read once that frame is over. A stack left whole is told no more.
frame_after "$(tap_tick)"
slot_holds 0 "dirt x1" || fail "placing used up the creative stack ($seen)"
keep creative-hud-end
"$build/close_window" "$window"
finish 0
cells Creative >"$work/cells-creative-end"
echo "changed foreground cells (x y before after):"
changed_cells "$work/cells-creative" "$work/cells-creative-end" 3 | tee "$work/changed-fg"
echo "changed background cells:"
changed_cells "$work/cells-creative" "$work/cells-creative-end" 4 | tee "$work/changed-bg"
echo "stacks in the inventory:"
stacks Creative | tee "$work/stacks"
check_cells creative
# One dirt taken from the list (a click takes one), two blocks placed from it.
[[ "$(cat "$work/stacks")" == "0 dirt 1" ]] || fail "the creative inventory is not the one dirt taken"

echo "PASS in $((SECONDS - began)) s"
