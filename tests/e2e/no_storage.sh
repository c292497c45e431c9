#!/usr/bin/env bash
# A storage folder that cannot be made ($XDG_DATA_HOME/Quenbrook is a plain
# file): the game says so once, in its error box (with message boxes off,
# its line on standard error) and in its log, and opens on its title screen;
# a new world is refused, and nothing is written anywhere: not in the folder
# the game was started from, not beside the plain file. The window's close
# ends it with exit code 0.
#
#   bash tests/e2e/no_storage.sh <stonewick2> <build dir>
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"

mkdir -p "$XDG_DATA_HOME"
printf 'not a folder' >"$XDG_DATA_HOME/Quenbrook"
started="$work/started-here"
mkdir -p "$started"
cd "$started"

echo "== the game starts and says once why it keeps nothing"
start
await "Menu page: main"
told="Stonewick 2 cannot keep its files: its storage folder cannot be used ("
said | grep -qF "Error: $told" || fail "no log line saying the storage folder cannot be used"
grep -qF "Stonewick 2: $told" "$work/log" || fail "no error box"
grep -F "$told" "$work/log" | grep -q "Not a directory" || fail "the reason is not given"
(($(grep -cF "$told" "$work/log") == 2)) || fail "told more than once"

echo "== a new world is refused, and the page stays"
geometry
# shellcheck disable=SC2086
go_to $play_button singleplayer
# shellcheck disable=SC2086
go_to $new_world_bar newWorld
# shellcheck disable=SC2086
type_into worldName $name_box "Fresh"
# shellcheck disable=SC2086
click_at $survival_button
wait_until "the new world refused" logged "Error: no world can be created without a storage folder: "
logged "Generating the new world" && fail "a world was made"

echo "== closed, it wrote nothing anywhere"
"$build/close_window" "$window"
finish
[[ -z "$(ls -A "$started")" ]] || fail "files in the folder it was started from: $(ls -A "$started")"
[[ "$(ls -A "$XDG_DATA_HOME")" == Quenbrook && -f "$XDG_DATA_HOME/Quenbrook" ]] ||
  fail "the data folder changed: $(ls -A "$XDG_DATA_HOME")"
[[ "$(cat "$XDG_DATA_HOME/Quenbrook")" == "not a folder" ]] || fail "the plain file changed"
grep -qF "World saved" "$work/log" && fail "a save was told as done"
echo "PASS"
