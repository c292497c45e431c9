# Playing in a world as a person does: the worlds made and opened from the
# menus, the inventory screens and their slots, the creative list, and the
# blocks of the world pointed at with the mouse. Sourced after the session
# of lib/session.sh, with $build set; brings lib/menu.sh and lib/screen.sh
# along, has the program log its frames and input, and keeps the pictures in
# $STONEWICK_E2E_SHOTS when set ($shots). $storage is the game's storage
# folder, $saves its folder of worlds.
#
#   source "$(dirname "$0")/lib/game.sh"
#
# All places are window pixels: the scene is 900 by 360, shown at scale 1.

source "$(dirname "${BASH_SOURCE[0]}")/menu.sh"
source "$(dirname "${BASH_SOURCE[0]}")/screen.sh"
export STONEWICK_LOG_FRAMES=1 STONEWICK_LOG_INPUT=1
shots="${STONEWICK_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
storage="$XDG_DATA_HOME/Quenbrook/Stonewick 2"
saves="$storage/Stonewick2/saves"

# --- worlds -------------------------------------------------------------------

# new_world NAME SEED MODE: from the title page, a new world with a typed
# seed, MODE "Survival" or "Creative", entered and come to rest.
new_world() {
  local mode_x=338
  [[ "$3" == Creative ]] && mode_x=562
  wait_until "the title page" title_page title
  click_bar 144 160 1.2 15 "Play"
  wait_until "the world list" list_page list
  point 450 253
  xdotool mousedown 1
  wait_until "the new-world page" new_world_page new-world
  xdotool mouseup 1
  focus_box 338 165 "the name box"
  type_text "$1"
  hold Tab "the seed box focused by Tab" looks box 338 209 "#99BBFF" 338 179 "#0099FF"
  type_text "$2"
  click_button "$mode_x" 245 "$3"
  await "Playing world $1, the player at"
  point 450 180
  view_rests entered
}

# open_world NAME: from the title page, the newest world of the list opened
# again (the NAME it logs), come to rest with the pointer in the middle.
open_world() {
  local n
  n="$(grep -c "Playing world $1, the player at" "$work/log")" || n=0
  click_bar 144 160 1.2 15 "Play"
  wait_until "the world list" list_page list-again
  point 300 114
  wait_until "the first row lit" looks list-hover 621 124 "#CCE6FF"
  xdotool mousedown 1
  await "Playing world $1, the player at" $((n + 1))
  xdotool mouseup 1
  point 450 180
  view_rests reopened
}

# save_and_quit: the pause page's "Save and quit", back to the title page.
save_and_quit() {
  hold Escape "the pause page" pause_page pause
  click_bar 144 250 1.2 15 "Save and quit"
  wait_until "the title page after save and quit" title_page title-saved
}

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
inventory_button="622 12"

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

# The inventory slides down from the top when it opens; its slots are where
# they belong once its panel has stopped moving (two pictures a frame apart
# alike) with the left edges of its rows' first boxes in their place. It
# closes at once.
panels_shown() {
  settled "$1" 330 130 285 0 && [[ "$(pixel "$1" 290 34)" == "#080C12" && "$(pixel "$1" 290 100)" == "#080C12" ]]
}
panels_rest() {
  rm -f "$work/steady-$1-last.png"
  wait_until "the panels to rest" panels_shown "$1"
}
# The view leans toward the pointer; a block is pointed at once the ground
# has stopped moving. Plants sway in the wind: a band of soil under them is
# watched, and a few hundred changed pixels (a swaying vine) are allowed,
# where a view moved by one pixel changes thousands.
view_rests() { wait_until "the view to rest" steady "$1" 900 50 0 250 300; }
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
  # shellcheck disable=SC2046
  click_at $(inventory_slot "$2")
}
# move FROM TO: a whole stack moved by the mouse, a press to pick it up and
# a press to put it down, each at the middle of a slot ("X Y").
move() {
  # shellcheck disable=SC2086
  click_at $1
  # shellcheck disable=SC2086
  click_at $2
}

# --- the world under the pointer ------------------------------------------------

# player_at NAME: "X Y", the player's place as the scene logged it on the
# last entry into world NAME.
player_at() {
  grep -o "Playing world $1, the player at .*" "$work/log" | tail -n1 | sed 's/.*the player at //; s/,//'
}
# cell_point PX PY C R: the pointer's place over the cell C, R with the view
# at rest and the player standing at PX, PY. At the zoom of a pointer near
# the middle (2) a block is 32 pixels, and the view leans a quarter of the
# pointer's way from the middle toward it, so one block of the world passes
# under every 25.6 pixels of the pointer's way. The view rests on the
# player's place cut to sixteenths, its middle 30 pixels (at scale 1) above
# the feet.
cell_point() {
  awk -v px="$1" -v py="$2" -v c="$3" -v r="$4" 'BEGIN {
    px = int(px * 16 + 1000000) / 16 - 62500; py = int(py * 16) / 16
    printf "%d %d", 450 + (c + 0.5 - px) * 25.6, 180 + (py + 1.875 - r - 0.5) * 25.6
  }'
}
# cell_pixel PX PY MX MY C R: where the middle of the cell C, R is shown with
# the view at rest, the player at PX, PY and the pointer at MX, MY.
cell_pixel() {
  awk -v px="$1" -v py="$2" -v mx="$3" -v my="$4" -v c="$5" -v r="$6" 'BEGIN {
    px = int(px * 16 + 1000000) / 16 - 62500; py = int(py * 16) / 16
    printf "%d %d\n", 450 + (c + 0.5 - px - (mx - 450) / 128) * 32, 180 - (r + 0.5 - py - 1.875 + (my - 180) / 128) * 32
  }'
}
# settled NAME W H X Y [MOST]: steady (lib/screen.sh) in a picture taken a
# frame after the one before: a view still gliding has moved by then.
settled() {
  frame_after "$(tap_tick)"
  steady "$@"
}
# point_cell C R: the pointer over the cell C, R, the player standing at
# $player, and the view come to rest there.
point_cell() {
  rm -f "$work/steady-cell-last.png"
  # shellcheck disable=SC2086,SC2046
  point $(cell_point $player "$1" "$2")
  wait_until "the view to rest over $1,$2" settled cell 900 40 0 310 300
}
# on_cell C R BUTTON: a click of BUTTON (1 mines, 3 places or uses) on the
# cell C, R, once the view has come to rest with the pointer over it.
on_cell() {
  point_cell "$1" "$2"
  frame_after "$(tap_tick)"
  xdotool mousedown "$3"
  frame_after "$(tap_tick)"
  xdotool mouseup "$3"
}
