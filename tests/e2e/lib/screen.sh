# The program's window as a person sees it: its pictures and the pointer.
# Needs the session of lib/session.sh, $window and a folder $shots for the
# pictures.
#
#   source "$(dirname "$0")/lib/screen.sh"
#
# A picture decides a step only where the picture itself is under test, and
# only of a scene the game has said is at rest: every other step waits for
# what the game says in its log.

geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
# snap NAME: the window's picture, $shots/NAME.png.
snap() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png"; }
# keep NAME: the window's picture kept for a person to look at, when
# STONEWICK_E2E_SHOTS names a folder for them; nothing is decided from it.
keep() {
  [[ -n "${STONEWICK_E2E_SHOTS:-}" ]] && snap "$1"
  return 0
}
# pixel NAME X Y: the colour of a window pixel of the picture, #RRGGBB.
pixel() {
  convert "$shots/$1.png" -crop "1x1+$2+$3" +repage txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}' | head -n1
}
# differing A B GEOMETRY [FUZZ]: how many pixels of the part GEOMETRY
# (WxH+X+Y) differ by more than FUZZ (3%) between the pictures A and B.
differing() {
  convert "$shots/$1.png" -crop "$3" +repage "$work/differing-a.png"
  convert "$shots/$2.png" -crop "$3" +repage "$work/differing-b.png"
  compare -metric AE -fuzz "${4:-3%}" "$work/differing-a.png" "$work/differing-b.png" null: 2>&1 || true
}

point() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }
