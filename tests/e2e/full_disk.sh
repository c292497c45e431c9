#!/usr/bin/env bash
# A start on a full disk: the settings file is gone, so the world in the
# saves folder goes back on the world list, and the list cannot be saved.
# The game says so in one line and shows its title screen; the world opens
# all the same, but save and quit cannot save it: the player stays in the
# paused world. Once the disk has room again, save and quit leaves it, and
# the save at exit writes the list kept in memory.
#
#   bash tests/e2e/full_disk.sh <stonewick2> <build dir>
#
# A full disk of its own needs a small tmpfs mounted, which only root may do:
# elsewhere the script says so and passes without a run.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"

disk="$work/disk"
mkdir -p "$disk"
if ! mount -t tmpfs -o size=2m tmpfs "$disk" 2>"$work/mount-err"; then
  echo "SKIP: no tmpfs could be mounted for a full disk ($(head -n1 "$work/mount-err"))"
  exit 0
fi
# The program first, then the disk (lazily: the program may still be going
# when it is killed), then the work folder.
trap '[[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true; umount -l "$disk" || true; cleanup' EXIT

storage="$disk/Quenbrook/Stonewick 2"
saves="$storage/Stonewick2/saves"
mkdir -p "$storage/Stonewick2/saves/Inside_Rock"
cp "$(dirname "$0")/../fixtures/saves/Inside_Rock/data" "$(dirname "$0")/../fixtures/saves/Inside_Rock/0" \
  "$storage/Stonewick2/saves/Inside_Rock/"
# Filled to the last block: dd stops when nothing more fits.
dd if=/dev/zero of="$disk/fill" bs=4k 2>/dev/null || true

echo "== the start on the full disk reaches the title screen"
export STONEWICK_LOG_FRAMES=1
start XDG_DATA_HOME="$disk"
await "Menu page: main"
grep -qF "Worlds missing from the world list were added back from $storage/Stonewick2/saves: 1 found (Inside_Rock)" \
  "$work/log" || fail "Inside_Rock did not go back on the list"
grep -qE "The world list could not be saved now; it is kept and saved again later: .*No space left on device$" \
  "$work/log" || fail "no line saying the list could not be saved"
[[ ! -e "$storage/Stonewick2/Settings" ]] || fail "a settings file was written on the full disk"

echo "== the world opened from the list, and save and quit on the full disk"
# Opening it saves the list with the world's new date, which is logged, and
# the game goes on; the world cannot be saved, so it is not left.
open_world Inside_Rock
pause
# shellcheck disable=SC2086
click_at $save_and_quit_bar
await "Save and quit stays in world Inside_Rock, paused: it could not be saved"
grep -qE "Error: world Inside_Rock could not be saved: .*No space left on device$" "$work/log" ||
  fail "no line saying why the world could not be saved"
[[ "$(last_said "Pause page: ")" == "Pause page: pause" ]] || fail "the pause page is not shown"

echo "== with room again, save and quit leaves, and the save at exit writes the list it kept"
rm "$disk/fill"
from="$(log_length)"
# shellcheck disable=SC2086
click_at $save_and_quit_bar
await_after "$from" "Menu page: main"
"$build/close_window" "$window"
finish
[[ "$("$build/save_value" "$storage/Stonewick2/Settings" saveList.Inside_Rock.name)" == Inside_Rock ]] ||
  fail "the settings file holds no entry for Inside_Rock"
echo "PASS"
