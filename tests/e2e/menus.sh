#!/usr/bin/env bash
# The whole road through the menus, as a player clicks and types it: the
# title screen, Play, the world list, a new world with a typed name and a
# seed above the 32-bit range, created in creative mode through the loading
# scene; a walk and one mined block; Escape, the settings in the game, a
# language chosen and kept; save and quit to the title; the world first in
# the list, loaded again where it was left, with the mined block still gone;
# then renamed and deleted from the list, and still gone after the program
# has ended.
#
#   bash tests/e2e/menus.sh <stonewick2> <build dir>
#
# With STONEWICK_E2E_SHOTS set to a folder, a screenshot of every page is
# kept there.
#
# Every step waits for what the game says it did: a page shown, a box
# focused and its text, the view at rest, a cell mined (lib/game.sh).
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"
settings="$storage/Stonewick2/Settings"

# --- the world's files ----------------------------------------------------------

saved() { "$build/save_value" "$saves/Test_World/data" "$@"; }
listed() { "$build/save_value" "$settings" "$@"; }
cells() { "$build/world_cells" "$storage" Test_World; }
# changed_cells BEFORE AFTER: "x y before after" for every cell whose
# foreground differs between two listings, within the four regions made
# before the world was entered (columns -300 to 299). The regions beyond
# them are still being generated, a step a frame, while the player walks.
changed_cells() {
  awk 'function start(x) { return x >= -300 && x < 300 }
    NR == FNR { if (start($1)) was[$1 " " $2] = $3; next }
    start($1) { now[$1 " " $2] = $3 }
    END {
      for (k in was) { n = (k in now) ? now[k] : "air"; if (n != was[k]) print k, was[k], n }
      for (k in now) if (!(k in was)) print k, "air", now[k]
    }' "$1" "$2" | sort -n
}
# An older world in the list, so that the new one has to come first.
mkdir -p "$(dirname "$settings")"
printf '%s' 'oy8:saveListoy5:Olderoy4:dated1000y11:dateCreatedd1000y14:createdVersiony5:0.8.1' \
  'y17:lastOpenedVersiony5:0.8.1y4:namey5:Oldery11:visibleNamey5:Oldery4:typey8:survival' \
  'y4:seedi5ggg' >"$settings"

echo "== the title, Play, the world list"
start
await "Frame state: run"
geometry
await "Menu page: main"
go_to $play_button singleplayer

echo "== a new world: its name and seed typed, created in creative mode"
go_to $new_world_bar newWorld
type_into worldName $name_box "Test World"
press Tab
wait_until "the seed box focused by Tab" box_focused worldSeed
type_text worldSeed 3000000000
keep new-world-typed
entering="$(log_length)"
click_at $creative_button
await "Generating the new world Test_World from the seed -1294967296"
await "Playing world Test_World, the player at"
on_disk Test_World "$entering"
[[ "$(listed saveList.Test_World.visibleName)" == "Test World" ]] || fail "the shown name is not the typed one"
[[ "$(listed saveList.Test_World.type)" == "creative" ]] || fail "not a creative world"
[[ -f "$saves/Test_World/data" ]] || fail "entering did not save the world"
cells >"$work/cells-entered"

echo "== a walk to the right and one mined block"
view_rests
keep game
read -r column row < <(player_cell)
# Held with w, which jumps up the steps of the ground.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool keydown d keydown w
wait_until "the walk to the right" player_right_of "$column"
xdotool keyup w keyup d
view_rests
read -r column row < <(player_cell)
# A block of the ground two columns beside the player's feet (one, where
# there is none): within reach, and not one the feet stand on, for a player
# falling into the hole would bring the next block under the held button. Not
# a liquid, which no hand mines: where the walk stops is up to the machine's
# speed, and the ground there may hold a pond.
target=""
for c in $((column + 2)) $((column - 2)) $((column + 1)) $((column - 1)); do
  kind="$(awk -v c="$c" -v r=$((row - 1)) '$1 == c && $2 == r { print $3 }' "$work/cells-entered")"
  if [[ -n "$kind" && "$kind" != air && "$kind" != water && "$kind" != lava ]]; then
    target="$c $((row - 1))"
    break
  fi
done
[[ -n "$target" ]] || fail "no ground to mine beside the player at $column,$row"
echo "mining the $kind at ${target/ /,}"
mine $target
keep mined

echo "== the settings in the game: a language chosen and kept"
# pause_go X Y PAGE: a click on the pause menu, and PAGE shown.
pause_go() {
  mark
  click_at "$1" "$2"
  await_said "Pause page: $3"
}
pause
pause_go $pause_settings_bar settings
pause_go $languages_bar settings1
click_at $german_button
pause_go $back_button settings
[[ "$(listed settings.selectedLanguage)" == "de" ]] || fail "the page's Back did not keep the language"
pause_go $hub_back_bar pause

echo "== save and quit"
shown="$(page_shown main)"
click_at $save_and_quit_bar
wait_until "the title page after save and quit" page_shown_more main "$shown"
x="$(saved char.x)"
y="$(saved char.y)"
echo "saved at $x, $y"
read -r first_x _ < <(entered_at Test_World 1)
numeric "$x" ">" "$first_x" || fail "the walk right did not reach the save: entered at $first_x, saved at $x"
cells >"$work/cells-quit"
changed_cells "$work/cells-entered" "$work/cells-quit" >"$work/cells-mined"
echo "changed cells (x y before after):"
cat "$work/cells-mined"
# The world lives on while the player plays: a plant or rock standing on
# the mined block falls with it, and plants may grow elsewhere. The mined
# cell is the lowest that went to air; anything else that went to air stands
# right above it.
mined_cell="$(awk '$3 != "air" && $4 == "air"' "$work/cells-mined" | sort -k2,2n | head -n1 | cut -d' ' -f1,2)"
[[ "$mined_cell" == "$target" ]] || fail "the lowest cell gone to air is ${mined_cell:-none}, not the mined $target"
others="$(awk -v x="${mined_cell% *}" -v y="${mined_cell#* }" \
  '$3 != "air" && $4 == "air" && !($1 == x && $2 >= y)' "$work/cells-mined")"
[[ -z "$others" ]] || fail "cells went to air away from the mined one: $others"

echo "== the world first in the list, loaded again where it was left"
open_world Test_World
[[ "$(entered_at Test_World 2)" == "$x $y" ]] || fail "loaded at $(entered_at Test_World 2), not at the saved $x $y"
keep game-again
save_and_quit
cells >"$work/cells-loaded"
changed_cells "$work/cells-entered" "$work/cells-loaded" | grep -q "^${mined_cell} .* air$" ||
  fail "the mined cell $mined_cell came back"

echo "== renamed from the list"
go_to $play_button singleplayer
go_to $rename_icon editWorld
type_into worldName $rename_box "Renamed"
go_to $okay_button singleplayer
[[ "$(listed saveList.Test_World.visibleName)" == "Renamed" ]] || fail "the world was not renamed"
[[ -f "$saves/Test_World/data" ]] || fail "renaming moved the world's files"

echo "== deleted from the list, and gone after the end"
go_to $delete_icon confirmDelete
go_to $yes_button singleplayer
[[ ! -e "$saves/Test_World" ]] || fail "the world's folder is still there"
[[ "$(listed saveList.Test_World)" == "null" ]] || fail "the world is still listed"
"$build/close_window" "$window"
finish 0
[[ ! -e "$saves/Test_World" ]] || fail "the world's folder came back at exit"
[[ "$(listed saveList.Older.visibleName)" == "Older" ]] || fail "the older world went too"

echo "PASS"
