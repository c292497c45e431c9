# Mining the cell under the pointer and telling a hole by its light. Needs
# lib/screen.sh, $shots, and the script's own aim X Y, which rests the pointer
# on a cell and waits for the view to come to rest on it.
#
#   source "$(dirname "$0")/lib/cells.sh"

# light NAME X Y: the mean light of the 6 by 6 pixels from X,Y.
light() { convert "$shots/$1.png" -crop "6x6+$2+$3" +repage -format '%[fx:mean]' info:; }
# cell_light NAME X Y: the light of the cell under the pointer at X,Y,
# against that of the ground cell three to its left: one when both are
# ground, lower when the first is a hole that shows the darker background.
# The ratio holds at any time of day.
cell_light() {
  awk -v c="$(light "$1" $(($2 - 3)) $(($3 - 3)))" -v r="$(light "$1" $(($2 - 99)) $(($3 - 3)))" \
    'BEGIN { printf "%.3f", c / r }'
}
hole() {
  snap "$1"
  local l
  l="$(cell_light "$1" "$2" "$3")"
  seen="the cell's light $l of the ground's"
  numeric "$l" "<" 0.6
}
# mine X Y WHAT: holds the left button on the cell under the pointer at X,Y
# until it shows the darker background of a hole. The player does not move
# meanwhile, so the pointer rests on the hole after: nothing more is mined.
mine() {
  aim "$1" "$2"
  snap "before-$3"
  local before
  before="$(cell_light "before-$3" "$1" "$2")"
  numeric "$before" ">" 0.8 || fail "the cell to mine for $3 is not like the ground beside it ($before)"
  xdotool mousedown 1
  wait_until "$3" hole "$3" "$1" "$2"
  xdotool mouseup 1
}
