#!/usr/bin/env bash
# A world that a kill during save-and-quit left with the player inside rock:
# the data file held the player's place at the end of a tunnel mined in
# creative mode, while the tunnel's last cells still waited in the chunk save
# queue. Opened from the world list, the game says it set the player down
# where it stands, and holding "a" walks the player left from there.
#
#   bash tests/e2e/inside_rock.sh <stonewick2> <build dir>
#
# With STONEWICK_E2E_SHOTS set to a folder, the pictures are kept there.
#
# Every step waits for what the game says it did (lib/game.sh).
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/game.sh"

echo "== the world as the kill left it, in the saves folder"
# Its data file and the player's region; the regions beside it are made
# anew from the seed.
mkdir -p "$saves/Inside_Rock"
cp "$(dirname "$0")/../fixtures/saves/Inside_Rock/data" "$(dirname "$0")/../fixtures/saves/Inside_Rock/0" "$saves/Inside_Rock/"

echo "== opened from the world list: the player is set down where it stands"
start
await "Frame state: run"
open_world Inside_Rock
await "Player was inside solid ground at 37.512657340782, 197.924150510519; moved to "
keep freed
moved_to="$(last_said "Player was inside solid ground" | sed 's/.*moved to //; s/,//')"
entered="$(entered_at Inside_Rock)"
[[ "$entered" == "$moved_to" ]] || fail "play started at $entered, not where the player was set down ($moved_to)"
read -r column row < <(player_cell)
echo "   set down at $moved_to, in column $column, row $row"

echo "== holding a, the player walks left"
walk a "the player three columns to the left of column $column" player_left_of $((column - 2))
keep walked

"$build/close_window" "$window"
finish 0
echo "PASS"
