# Playing in a world as a person does: the worlds made and opened from the
# menus, the inventory screens and their slots, the creative list, and the
# blocks of the world pointed at with the mouse, mined and placed. Sourced
# after the session of lib/session.sh, with $build set; brings lib/menu.sh
# and lib/screen.sh along and has the program tell its frames and input in
# its log. Pictures are kept in $STONEWICK_E2E_SHOTS when set ($shots).
# $storage is the game's storage folder, $saves its folder of worlds.
#
#   source "$(dirname "$0")/lib/game.sh"
#
# Every step waits for what the game says it did: the view come to rest with
# the pointer over a cell, a cell mined or placed, a slot's stack, a screen
# slid into place, a page shown. All places are window pixels: the scene is
# 900 by 360, shown at scale 1.

source "$(dirname "${BASH_SOURCE[0]}")/menu.sh"
source "$(dirname "${BASH_SOURCE[0]}")/screen.sh"
export STONEWICK_LOG_FRAMES=1 STONEWICK_LOG_INPUT=1
shots="${STONEWICK_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
storage="$XDG_DATA_HOME/Quenbrook/Stonewick 2"
saves="$storage/Stonewick2/saves"

# --- worlds -------------------------------------------------------------------

# new_world NAME SEED MODE: from the title page, a new world with a typed
# seed, MODE "Survival" or "Creative", entered, its files on disk, and come
# to rest with the pointer in the middle.
new_world() {
  local button="$survival_button" from
  [[ "$3" == Creative ]] && button="$creative_button"
  from="$(log_length)"
  geometry
  await "Menu page: main"
  # shellcheck disable=SC2086
  go_to $play_button singleplayer
  # shellcheck disable=SC2086
  go_to $new_world_bar newWorld
  # shellcheck disable=SC2086
  type_into worldName $name_box "$1"
  press Tab
  wait_until "the seed box focused by Tab" box_focused worldSeed
  type_text worldSeed "$2"
  # shellcheck disable=SC2086
  click_at $button
  await "Playing world $(world_folder_name "$1"), the player at"
  on_disk "$(world_folder_name "$1")" "$from"
  view_rests
}
# on_disk NAME FROM: waits for the game to say, after the first FROM lines of
# its log (log_length), that a full save of world NAME (made on entering it
# and on leaving it) has all its files on disk. The save's writes are queued
# to land while the game goes on: its files are read after this.
on_disk() { await_after "$2" "World saved: $1, its files on disk"; }
# The folder a world name becomes: its spaces turn into underscores.
world_folder_name() { printf '%s' "${1// /_}"; }

# open_world NAME: from the title page, the newest world of the list opened
# again, come to rest with the pointer in the middle.
open_world() {
  local n
  n="$(grep -c "Playing world $1, the player at" "$work/log")" || n=0
  geometry
  # shellcheck disable=SC2086
  go_to $play_button singleplayer
  # shellcheck disable=SC2086
  click_at $first_world
  await "Playing world $1, the player at" $((n + 1))
  view_rests
}

# save_and_quit: the pause page's "Save and quit", back to the title page.
save_and_quit() {
  local shown
  pause
  shown="$(page_shown main)"
  # shellcheck disable=SC2086
  click_at $save_and_quit_bar
  wait_until "the title page after save and quit" page_shown_more main "$shown"
}
# pause: Escape, and the pause page shown.
pause() {
  mark
  press Escape
  await_said "Pause page: pause"
}

# entered_at NAME [N]: "X Y", the player's place as the scene logged it on
# the Nth (the last) entry into world NAME ("Playing world NAME, the player
# at X, Y").
entered_at() {
  grep -o "Playing world $1, the player at .*" "$work/log" | sed -n "${2:-\$}p" | sed 's/.*the player at //; s/,//'
}
# player_cell: "C R", the column and row of the cell the game last said the
# player stands in ("Player at C,R, MODE").
player_cell() { last_said "Player at " | sed 's/^Player at \([-0-9]*\),\([-0-9]*\),.*/\1 \2/'; }

# --- the inventory screens ---------------------------------------------------

# The middle of inventory slot N: ten to a row, the hotbar (0-9) lowest.
inventory_slot() {
  local rows=(113 79 47 15)
  echo "$((306 + 32 * ($1 % 10))) ${rows[$(($1 / 10))]}"
}
# The middle of slot N of an open chest: ten to a row, 0-9 lower.
chest_slot() { echo "$((306 + 32 * ($1 % 10))) $((220 - 32 * ($1 / 10)))"; }
# The middle of crafting slot N and of the recipe output box N.
crafting_slot() { echo "$((342 + 37 * $1)) 170"; }
crafting_output() { echo "$((342 + 37 * $1)) 210"; }
# The button beside the hotbar that opens the inventory, and the one that
# switches the layer placed on.
inventory_button="622 12"
layer_button="258 16"

# The game tells which screen is open and whether it has slid into place:
# "Screen: inventory, sliding in", "Screen: inventory, in place",
# "Screen: closed". Its slots take clicks where they are drawn, so a click
# waits for the screen in place.
screen_is() {
  seen="$(last_said "Screen: ")"
  [[ "$seen" == "Screen: $1" ]]
}
# open_screen HOW…: opens a screen by the command HOW (a click or a key) and
# waits for it in place; close_screen HOW… closes it.
open_screen() {
  "$@"
  wait_until "a screen in place" screen_in_place
}
screen_in_place() { seen="$(last_said "Screen: ")" && [[ "$seen" == *", in place" ]]; }
close_screen() {
  "$@"
  wait_until "the screen closed" screen_is closed
}

# slot_holds N WHAT: whether the game last said inventory slot N holds WHAT
# ("dirt x3", "empty"); chest_holds and hand_holds the same for a chest's
# slot and the stack on the pointer.
slot_holds() { told "Slot $1: " "$2"; }
chest_holds() { told "Chest slot $1: " "$2"; }
hand_holds() { told "Hand: " "$1"; }
hand_holds_some() {
  seen="$(last_said "Hand: ")"
  [[ "$seen" == "Hand: $1 x"* ]]
}
told() {
  local line
  line="$(last_said "$1")"
  seen="${line:-nothing} (not $1$2)"
  [[ "${line:-$1empty}" == "$1$2" ]]
}

# creative_slot TYPE: turns the creative list to the page of TYPE with the
# arrows under it, and leaves the middle of its slot there in $creative_at.
# The page shown is kept in $creative_page: not to be called in a subshell.
creative_page=0
creative_slot() {
  local index
  index="$("$build/creative_list" | awk -v t="$1" '$2 == t { print $1; exit }')"
  [[ -n "$index" ]] || fail "no $1 in the creative list"
  while ((creative_page < index / 30)); do
    click_at 599 350
    creative_page=$((creative_page + 1))
  done
  while ((creative_page > index / 30)); do
    click_at 535 350
    creative_page=$((creative_page - 1))
  done
  creative_at="$((305 + 32 * (index % 30 % 10))) $((260 + 32 * (index % 30 / 10)))"
}
# take TYPE SLOT: a full stack of TYPE from the creative list (a click with
# the left shift held) put down in inventory slot SLOT. The shift goes down
# after the pointer has come to rest, so that focusing the window for the
# click does not let it go.
take() {
  creative_slot "$1"
  # shellcheck disable=SC2086
  point $creative_at
  frame_after "$(tap_tick)"
  xdotool keydown Shift_L
  frame_after "$(tap_tick)"
  xdotool mousedown 1
  frame_after "$(tap_tick)"
  xdotool mouseup 1
  xdotool keyup Shift_L
  wait_until "a stack of $1 in hand" hand_holds_some "$1"
  # shellcheck disable=SC2046
  click_at $(inventory_slot "$2")
  wait_until "the hand emptied into slot $2" hand_holds empty
}
# move FROM TO: a whole stack moved by the mouse, a press to pick it up and
# a press to put it down, each at the middle of a slot ("X Y").
move() {
  # shellcheck disable=SC2086
  click_at $1
  # shellcheck disable=SC2086
  click_at $2
}

# --- the view and the cell under the pointer -----------------------------------
#
# The game says "View at rest, the pointer over C,R" once the view has
# stopped gliding with the player standing still, and "View moving" (or held
# by a screen or the pause menu) otherwise.

# view_rests: the pointer in the middle of the view, and the view at rest.
view_rests() {
  point 450 180
  frame_after "$(tap_tick)"
  wait_until "the view to rest" view_at_rest
}
view_at_rest() {
  seen="$(last_said "View ")"
  [[ "$seen" == "View at rest, the pointer over "* ]]
}
# pointed_cell: "C R", the cell under the pointer with the view at rest.
pointed_cell() { last_said "View at rest, the pointer over " | sed 's/.*over //; s/,/ /'; }

# aim C R: the pointer over the cell C, R, the view at rest. The view leans
# a quarter of the pointer's way from the middle toward it, so at the zoom
# of a pointer near the middle (2) one block passes under every 25.6 pixels
# of the pointer's way; the pointer starts at the guess for the player's
# place and is moved by what the game says it points at until that is the
# cell.
aim() {
  local x y c r tries=0
  read -r x y < <(player_cell |
    awk -v c="$1" -v r="$2" '{ printf "%d %d\n", 450 + (c - $1) * 25.6, 180 + ($2 + 1.375 - r) * 25.6 }')
  while :; do
    point "$x" "$y"
    frame_after "$(tap_tick)"
    wait_until "the view to rest with the pointer at $x,$y" view_at_rest
    read -r c r < <(pointed_cell)
    if [[ "$c $r" == "$1 $2" ]]; then
      aimed="$x $y"
      return 0
    fi
    ((++tries < 8)) || fail "could not point at $1,$2 (the pointer at $x,$y is over $c,$r)"
    x="$(awk -v x="$x" -v d="$(($1 - c))" 'BEGIN { printf "%d", x + d * 25.6 }')"
    y="$(awk -v y="$y" -v d="$(($2 - r))" 'BEGIN { printf "%d", y - d * 25.6 }')"
  done
}

# The game says "Cell C,R on the foreground: KIND" (or the background) for
# every cell that changes in play.
cell_became() {
  local line
  line="$(last_said "Cell $1,$2 on the $3: ")"
  seen="${line:-no change of $1,$2 on the $3}"
  [[ "$line" == "Cell $1,$2 on the $3: $4" ]]
}
# mine C R [LAYER]: the left button held on the cell C, R until the game
# says it is air on the LAYER (foreground), then let go. The player stands
# still meanwhile, so the pointer rests on the hole after: nothing more is
# mined.
mine() {
  aim "$1" "$2"
  mark
  xdotool mousedown 1
  await_said "Cell $1,$2 on the ${3:-foreground}: air"
  xdotool mouseup 1
}
# place C R KIND [LAYER]: the right button held on the cell C, R until the
# game says it holds KIND on the LAYER (foreground), then let go.
place() {
  aim "$1" "$2"
  mark
  xdotool mousedown 3
  await_said "Cell $1,$2 on the ${4:-foreground}: $3"
  xdotool mouseup 3
}
# use C R: a right click on the cell C, R (a chest opens, a door turns).
use() {
  aim "$1" "$2"
  # shellcheck disable=SC2086
  click_at $aimed 3
}

# walk KEY WHAT COMMAND…: holds KEY (a or d) until COMMAND succeeds, then
# waits for the player to stand still.
walk() {
  local key="$1"
  shift
  hold "$key" "$@"
  view_rests
}
# player_in C R: whether the game last said the player stands in column C,
# row R.
player_in() {
  local cell
  cell="$(player_cell)"
  seen="the player in ${cell:-no cell}"
  [[ "$cell" == "$1 $2" ]]
}
# player_right_of C: whether the game last said the player stands in a
# column right of C.
player_right_of() {
  local cell
  cell="$(player_cell)"
  seen="the player in ${cell:-no cell}"
  [[ -n "$cell" ]] && ((${cell% *} > $1))
}
# player_left_of C: whether the game last said the player stands in a
# column left of C.
player_left_of() {
  local cell
  cell="$(player_cell)"
  seen="the player in ${cell:-no cell}"
  [[ -n "$cell" ]] && ((${cell% *} < $1))
}
