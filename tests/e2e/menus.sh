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
# Every moment is chosen by a condition: a log line, a file, or the colour of
# a pixel of a widget that the program draws from its opaque textures (a
# button lights up under the pointer, darkens while pressed; a page's card
# has its own colour). A click is the pointer resting on a control until it
# lights, the button pressed until it darkens, and the release.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
export STONEWICK_LOG_FRAMES=1 STONEWICK_LOG_INPUT=1
shots="${STONEWICK_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
storage="$XDG_DATA_HOME/Quenbrook/Stonewick 2"
settings="$storage/Stonewick2/Settings"
saves="$storage/Stonewick2/saves"

source "$(dirname "$0")/lib/menu.sh"
source "$(dirname "$0")/lib/screen.sh"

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
entered_at() {
  grep -o 'Playing world Test_World, the player at .*' "$work/log" | sed -n "${1}p" | sed 's/.*the player at //'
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
wait_until "the title page" title_page title
click_bar 144 160 1.2 15 "Play"
wait_until "the world list" list_page list

echo "== a new world: its name and seed typed, created in creative mode"
# The new-world bar acts on the press.
point 450 253
xdotool mousedown 1
wait_until "the new-world page" new_world_page new-world
xdotool mouseup 1
focus_box 338 165 "the name box"
type_text "Test World"
hold Tab "the seed box focused by Tab" looks box 338 209 "#99BBFF" 338 179 "#0099FF"
type_text "3000000000"
wait_until "the typed texts" new_world_page new-world-typed
click_button 562 245 "Creative"
await "Generating the new world Test_World from the seed -1294967296"
await "Playing world Test_World, the player at"
[[ "$(listed saveList.Test_World.visibleName)" == "Test World" ]] || fail "the shown name is not the typed one"
[[ "$(listed saveList.Test_World.type)" == "creative" ]] || fail "not a creative world"
[[ -f "$saves/Test_World/data" ]] || fail "entering did not save the world"
cells >"$work/cells-entered"

echo "== a walk to the right and one mined block"
point 450 180
snap game
ground() {
  snap walked
  local n
  convert "$shots/game.png" -crop 900x110+0+250 +repage "$work/ground-before.png"
  convert "$shots/walked.png" -crop 900x110+0+250 +repage "$work/ground-after.png"
  n="$(compare -metric AE -fuzz 10% "$work/ground-before.png" "$work/ground-after.png" null: 2>&1 || true)"
  seen="$n ground pixels changed"
  numeric "$n" ">" 3000
}
hold d "the view to follow the walk" ground
# The block right of the one the player stands on. The view leans toward
# the pointer: with the pointer at (450 + a, 180 + b) and the zoom at 2 near
# the middle, the pointer's block is floor(x + 0.039 a) across and
# floor(y + 1.875 - 0.039 b) up from the feet at (x, y). At (488, 241) that
# is one or two blocks right, in the row the feet stand on. Pressed once the
# view stands still; held until that block has gone dark (the background
# shows) while the ground as far to the left keeps its light.
point 488 241
# still: true once two pictures at least a frame apart show the ground in the
# same place. Two pictures within one frame are always alike; plants sway
# and drops spin, and on a slow machine they move far between two frames (a
# spinning drop alone changes about a hundred pixels), where a view moved by
# one pixel changes some twenty thousand.
still() {
  frame_after "$(tap_tick)"
  steady still 900 160 0 200 1500
}
wait_until "the view to stand still" still
snap before-mining
light() { convert "$shots/$1.png" -crop "8x8+$2+$3" +repage -format '%[fx:mean]' info:; }
target_before="$(light before-mining 484 237)"
left_before="$(light before-mining 408 237)"
xdotool mousedown 1
mined() {
  snap mined
  local target left
  target="$(light mined 484 237)"
  left="$(light mined 408 237)"
  seen="the block's light $target (was $target_before), the ground left $left (was $left_before)"
  awk -v t="$target" -v t0="$target_before" -v l="$left" -v l0="$left_before" \
    'BEGIN { exit !(t < t0 * 0.8 && l > l0 * 0.9) }'
}
wait_until "the block to be mined" mined
xdotool mouseup 1

echo "== the settings in the game: a language chosen and kept"
hold Escape "the pause page" pause_page pause
click_bar 144 150 1.2 15 "Settings"
wait_until "the settings hub" settings_hub settings
click_bar 112 220 1 14 "Languages"
wait_until "the languages page" languages_page languages
click_button 514 125 "Deutsch"
click_bar 144 310 1.2 15 "Back"
wait_until "the settings hub again" settings_hub settings-german
[[ "$(listed settings.selectedLanguage)" == "de" ]] || fail "the page's Back did not keep the language"
click_bar 112 320 1 14 "the hub's Back"
wait_until "the pause page again" pause_page pause-german

echo "== save and quit"
click_bar 144 250 1.2 15 "Save and quit"
wait_until "the title page after save and quit" title_page title-german
x="$(saved char.x)"
y="$(saved char.y)"
echo "saved at $x, $y"
first_x="$(entered_at 1 | cut -d, -f1)"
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
[[ -n "$mined_cell" ]] || fail "no mined cell"
others="$(awk -v x="${mined_cell% *}" -v y="${mined_cell#* }" \
  '$3 != "air" && $4 == "air" && !($1 == x && $2 >= y)' "$work/cells-mined")"
[[ -z "$others" ]] || fail "cells went to air away from the mined one: $others"

echo "== the world first in the list, loaded again where it was left"
click_bar 144 160 1.2 15 "Play"
wait_until "the world list" list_page list-two-worlds
point 300 114
wait_until "the first row lit" looks list-hover 621 124 "#CCE6FF"
xdotool mousedown 1
await "Playing world Test_World, the player at" 2
xdotool mouseup 1
[[ "$(entered_at 2)" == "$x, $y" ]] || fail "loaded at $(entered_at 2), not at the saved $x, $y"
snap game-again
hold Escape "the pause page" pause_page pause-again
click_bar 144 250 1.2 15 "Save and quit"
wait_until "the title page" title_page title-again
cells >"$work/cells-loaded"
changed_cells "$work/cells-entered" "$work/cells-loaded" | grep -q "^${mined_cell} .* air$" ||
  fail "the mined cell $mined_cell came back"

echo "== renamed from the list"
click_bar 144 160 1.2 15 "Play"
wait_until "the world list" list_page list-again
point 682 114
xdotool mousedown 1
wait_until "the rename page" rename_page rename
xdotool mouseup 1
focus_box 338 170 "the name box"
type_text "Renamed"
wait_until "the typed name" rename_page rename-typed
click_button 338 215 "Okay"
wait_until "the world list" list_page list-renamed
[[ "$(listed saveList.Test_World.visibleName)" == "Renamed" ]] || fail "the world was not renamed"
[[ -f "$saves/Test_World/data" ]] || fail "renaming moved the world's files"

echo "== deleted from the list, and gone after the end"
point 712 114
xdotool mousedown 1
wait_until "the delete page" delete_page delete
xdotool mouseup 1
click_button 338 245 "Yes"
wait_until "the world list" list_page list-deleted
[[ ! -e "$saves/Test_World" ]] || fail "the world's folder is still there"
[[ "$(listed saveList.Test_World)" == "null" ]] || fail "the world is still listed"
"$build/close_window" "$window"
finish 0
[[ ! -e "$saves/Test_World" ]] || fail "the world's folder came back at exit"
[[ "$(listed saveList.Older.visibleName)" == "Older" ]] || fail "the older world went too"

echo "PASS"
