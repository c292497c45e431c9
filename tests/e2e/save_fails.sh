#!/usr/bin/env bash
# Save and quit in a world whose folder takes no new file: the game says on
# the pause page that the world could not be saved, and why, and the player
# stays in the paused world with everything played since it was opened. Once
# the folder takes files again, Save and quit leaves, and the world's files
# hold what was played. A window closed while the folder refuses tells it in
# the program's error box (with message boxes off, its line on standard
# error) before the program ends.
#
#   bash tests/e2e/save_fails.sh <stonewick2> <build dir>
#
# The folder refuses as an immutable folder (chattr +i) does, or, where that
# cannot be set, as a read-only mount of it; without root, a folder without
# write permission serves. Where none can be made the script says so and
# passes without a run.
#
# With STONEWICK_E2E_SHOTS set to a folder, the pictures are kept there.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"

# refuse FOLDER and allow FOLDER, in the first way this machine lets a folder
# refuse new files; $why is the system's word for the refusal.
probe="$work/probe"
mkdir -p "$probe"
refuses() { ! touch "$probe/file" 2>/dev/null; }
# The folder mounted over itself, read-only; nothing left mounted on failure.
read_only_mount() {
  mount --bind "$1" "$1" 2>/dev/null || return 1
  mount -o remount,bind,ro "$1" 2>/dev/null || { umount "$1"; return 1; }
}
if chattr +i "$probe" 2>/dev/null && refuses; then
  refuse() { chattr +i "$1"; }
  allow() { chattr -i "$1"; }
  why="Operation not permitted"
elif read_only_mount "$probe" && refuses; then
  refuse() { read_only_mount "$1"; }
  allow() { umount "$1"; }
  why="Read-only file system"
elif ((EUID != 0)) && chmod a-w "$probe" && refuses; then
  refuse() { chmod a-w "$1"; }
  allow() { chmod u+w "$1"; }
  why="Permission denied"
else
  echo "SKIP: no folder here can be made to refuse new files"
  exit 0
fi
allow "$probe"

folder="$saves/Inside_Rock"
mkdir -p "$folder"
cp "$(dirname "$0")/../fixtures/saves/Inside_Rock/data" "$(dirname "$0")/../fixtures/saves/Inside_Rock/0" "$folder/"
refused=""
# The program first, then the folder, which the work folder's removal needs.
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true; [[ -n "$refused" ]] && allow "$folder"; cleanup' EXIT

# red_pixels SHOT: how many pixels of the pause page's line of the reason,
# right of the buttons, are the red of the menus' errors. The shade over the
# world leaves none of that red.
red_pixels() {
  convert "$shots/$1.png" -crop 660x40+240+240 +repage -fuzz 10% -fill black +opaque "#FF0000" \
    -fill white -opaque "#FF0000" -format "%[fx:round(mean*w*h)]" info:
}

echo "== the world opened, then its folder refuses new files"
start
await "Frame state: run"
open_world Inside_Rock
refuse "$folder"
refused=1

echo "== played meanwhile: a cell mined and another slot chosen"
# The player was set down at 40.5, 193.9375; the rock beside its feet.
mine 41 194
press 3
await_said "Selected slot: 2"

echo "== save and quit cannot save: the pause page says why, and the world stays"
pause
snap paused
mark
# shellcheck disable=SC2086
click_at $save_and_quit_bar
await_said "Save and quit stays in world Inside_Rock, paused: it could not be saved"
grep -qE "could not be saved: .*: $why\$" "$work/log" || fail "no line saying why the world could not be saved"
said_since "Menu page: main" && fail "the title page showed"
[[ "$(last_said "Pause page: ")" == "Pause page: pause" ]] || fail "the pause page is not shown"
# The page with the words is drawn from the frame after the click on.
frame_after "$(tap_tick)"
snap told
(($(red_pixels paused) == 0)) || fail "red on the pause page before the click"
(($(red_pixels told) > 0)) || fail "no reason in red on the pause page"

echo "== the folder takes files again: save and quit leaves, and the files hold the play"
allow "$folder"
refused=""
mark
# shellcheck disable=SC2086
click_at $save_and_quit_bar
await_said "Menu page: main"
cells="$("$build/world_cells" "$storage" Inside_Rock)"
grep -qx "41 194 air stone" <<<"$cells" || fail "the mined cell is not saved"
[[ "$("$build/save_value" "$folder/data" selectedInventoryItem)" == 2 ]] || fail "the chosen slot is not saved"

echo "== a window closed while the folder refuses: the error box tells it before the end"
open_world Inside_Rock
refuse "$folder"
refused=1
"$build/close_window" "$window"
finish 0
grep -qx "Error: The world could not be saved before the game closed." "$work/log" || fail "no error box"
grep -qE "^Cannot create .*: $why\$" "$work/log" || fail "the error box does not say why"
echo "PASS"
