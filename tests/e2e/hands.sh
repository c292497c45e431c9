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
# Every moment is chosen by a condition: a log line, a frame seen to have
# run after a step (lib/menu.sh), a part of the picture come to rest or
# changed.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"
source "$(dirname "$0")/lib/cells.sh"

# --- pictures -------------------------------------------------------------------

# differs BEFORE NOW GEOMETRY [MIN] [FUZZ]: takes the picture NOW and tells
# whether more than MIN (20) pixels of its part GEOMETRY (WxH+X+Y) differ by
# more than FUZZ (5%) from the same part of the picture BEFORE.
differs() {
  snap "$2"
  local n
  convert "$shots/$1.png" -crop "$3" +repage "$work/differs-before.png"
  convert "$shots/$2.png" -crop "$3" +repage "$work/differs-now.png"
  n="$(compare -metric AE -fuzz "${5:-5%}" "$work/differs-before.png" "$work/differs-now.png" null: 2>&1 || true)"
  seen="$n pixels of $3 changed from $1 to $2"
  numeric "$n" ">" "${4:-20}"
}
# at_rest NAME W H X Y [MOST]: whether the W by H part at X,Y of the window
# is as it was in the picture taken when this was last asked, at least a frame
# ago: on a busy machine two pictures within one frame are always alike.
at_rest() {
  frame_after "$(tap_tick)"
  steady "$@"
}
# The view leans toward the pointer and follows the player; it has come to
# rest once two pictures frames apart show the ground band alike. Plants and
# vines sway, drops spin, and on a slow machine they move far between two
# frames: a thousand pixels or more may differ, where a view moved by its
# least step (two pixels) changes tens of thousands.
still() { at_rest still 900 110 0 250 1500; }

# --- the view and the pointer -------------------------------------------------------
#
# At rest, with the pointer at (450 + a, 180 + b), the view shows the world
# at zoom 2 and leans a quarter of the way toward the pointer, so the cell
# under the pointer is floor(x + 0.0390625 a) across and
# floor(y + 1.875 - 0.0390625 b) up from the player at (x, y), give or take
# a sixteenth of a block where the easing camera stops. The offsets below aim
# at the middle of a cell, a block wide, so that sixteenth does not matter.
aim() {
  point "$1" "$2"
  wait_until "the view to rest on the aim" still
}
# Pointer offsets: k cells across is a = 25.6 k; the row under the feet is
# b = 61, the feet row b = 35, the head row b = 10.
ground_row=241
feet_row=215
head_row=190

# --- the HUD ----------------------------------------------------------------------
#
# The hotbar's slots are 32 pixels wide from x 290 at the top while the
# inventory is closed; the layer button is left of it; the hearts below it.
hotbar_slot() { echo "28x26+$((292 + 32 * $1))+2"; }
layer_button=28x28+246+4

# --- the worlds -------------------------------------------------------------------

# step WHAT: says what comes next, and when.
step() { echo "== $* ($((SECONDS - began)) s)"; }

# tap KEY WHAT COMMAND…: taps KEY and waits until COMMAND succeeds. For the
# keys that act on their key-down report (E, the digits) rather than on a
# frame's held keys (walking, Tab on the new-world page): a key held down
# repeats, and every repeat acts again (E would close the inventory it
# opened).
tap() {
  local key="$1"
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key "$key"
  wait_until "$@"
}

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
# walked_and_still: whether the view has followed the player since the
# picture creative-before-walk and has come to rest.
walked_and_still() {
  if [[ -z "${walked:-}" ]]; then
    differs creative-before-walk creative-walking 900x110+0+250 3000 || return 1
    walked=yes
  fi
  still
}
taken_at_rest() { snap taken && count_shown taken 0 && still; }


began=$SECONDS
step "a new survival world"
start
await "Frame state: run"
geometry
wait_until "the title page" title_page title
new_world Survival 4 Survival
logged "Playing world Survival, the player at 0.5, 213" || fail "the player did not enter at the spawn of seed 4"
[[ "$(saved Survival gameMode)" == survival ]] || fail "not a survival world"
cells Survival >"$work/cells-survival"
point 450 180
wait_until "the view to rest" still
snap survival-hud
hud_before=survival-hud

step "two blocks of the ground left of the player mined"
# One cell and two cells left of the player's column, in the row under the feet.
mine 424 $ground_row "the first block mined"
mine 398 $ground_row "the second block mined"

step "walked left into the holes: both drops taken into the first slot"
# A hole a block deep is a trap: the side probes stop a walk at a step of more
# than half a block. The player comes to rest against its left side, at column
# -2 and row 212.
hold a "the drops taken and the player at rest in the hole" taken_at_rest
snap survival-taken

step "the inventory opened with E, the stack carried from the first slot to the second"
# The game moves a stack by a press that takes it into the hand and a press
# that puts it down.
open_inventory() {
  snap "$1-closed"
  tap e "the inventory open" differs "$1-closed" "$1-opening" 320x60+290+40
  panels_rest "$1-inventory"
}
close_inventory() {
  tap e "the inventory closed" differs "$1-inventory" "$1-closing" 320x60+290+40
  point 450 180
  wait_until "the view to rest" still
}
open_inventory survival
# shellcheck disable=SC2046
click_at $(inventory_slot 0)
# shellcheck disable=SC2046
click_at $(inventory_slot 1)
point 700 200
frame_after "$(tap_tick)"
snap survival-inventory
close_inventory survival
snap survival-moved
slot_empty survival-moved 0 || fail "the first slot still holds something"
count_shown survival-moved 1 || fail "the second slot holds no stack of two"
tap 2 "the second slot chosen" differs survival-moved survival-chosen 64x32+290+0

step "one block placed back on the foreground, in the hole right of the player"
# Column -1, row 212: one column right of the player, in the row of the feet.
placed_one() { snap survival-fg && ! count_shown survival-fg 1; }
aim 474 $feet_row
snap survival-before-fg
xdotool mousedown 3
wait_until "the block placed (the count gone)" placed_one
xdotool mouseup 3

step "the layer button; one block placed on the background above it"
click_at 258 16
wait_until "the layer button to show the background" differs survival-fg survival-layer "$layer_button"
placed_last() { snap survival-bg && slot_empty survival-bg 1; }
aim 474 $head_row
snap survival-before-bg
xdotool mousedown 3
wait_until "the last block placed (the slot empty)" placed_last
xdotool mouseup 3
point 450 180
wait_until "the view to rest" still
snap survival-hud-end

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
wait_until "the title page" title_page creative-title
new_world Creative 4 Creative
logged "Playing world Creative, the player at 0.5, 213" || fail "the player did not enter at the spawn of seed 4"
[[ "$(saved Creative gameMode)" == creative ]] || fail "not a creative world"
cells Creative >"$work/cells-creative"
point 450 180
wait_until "the view to rest" still
snap creative-hud
hearts survival-hud ">" 100 || fail "no hearts in the survival HUD ($seen)"
hearts creative-hud "<" 1 || fail "hearts in the creative HUD ($seen)"

step "two blocks mined at once, nothing dropped"
mine 424 $ground_row "the first block mined in creative"
mine 398 $ground_row "the second block mined in creative"
snap creative-before-walk
hold a "the player at rest in the hole" walked_and_still
snap creative-walked
slot_empty creative-walked 0 || fail "something was taken in the creative world"

step "dirt taken from the creative list into the first slot"
open_inventory creative
differs survival-inventory creative-inventory 330x100+285+240 3000 ||
  fail "no creative list below the crafting area ($seen)"
index="$("$build/creative_list" | awk '$2 == "dirt" { print $1; exit }')"
[[ -n "$index" && "$index" -lt 30 ]] || fail "no dirt on the creative list's first page"
click_at $((305 + 32 * (index % 10))) $((260 + 32 * (index / 10)))
# shellcheck disable=SC2046
click_at $(inventory_slot 0)
point 700 200
frame_after "$(tap_tick)"
snap creative-inventory-taken
close_inventory creative
snap creative-taken
slot_empty creative-taken 0 && fail "the first slot is empty after taking dirt"

step "placed on both layers, nothing used up"
filled() { snap creative-fg && numeric "$(cell_light creative-fg 474 $feet_row)" ">" 0.75; }
aim 474 $feet_row
xdotool mousedown 3
wait_until "the hole filled" filled
xdotool mouseup 3
click_at 258 16
wait_until "the layer button to show the background" differs creative-fg creative-layer "$layer_button"
aim 474 $head_row
snap creative-before-bg
xdotool mousedown 3
wait_until "the background block shown" differs creative-before-bg creative-bg 12x12+468+184 100 10%
xdotool mouseup 3
point 450 180
wait_until "the view to rest" still
snap creative-hud-end
slot_empty creative-hud-end 0 && fail "placing used up the creative stack"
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
