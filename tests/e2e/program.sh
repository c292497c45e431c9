#!/usr/bin/env bash
# The real program in a virtual X server: it opens its window with a GL
# context, shows the start-up logo and then the title screen, letter-boxed
# when the window's shape differs; keys and clicks reach the engine's input
# state at the right scene position; a window manager's close request and
# SIGTERM end it with exit code 0; a second copy started on the same
# storage folder meanwhile says so, changes nothing there and ends with exit
# code 3; a FIFO in the lock file's place holds no start. Without a usable
# GL driver it says so in one line on standard error and keeps its window
# open until closed; an error nothing catches ends it with exit code -1 and
# says so in one line on standard error, and so does a start with no
# display to show the window on, in a line that names the display.
#
#   bash tests/e2e/program.sh <stonewick2> <build dir>
#
# With STONEWICK_E2E_SHOTS set to a folder, the screenshots are kept there.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
source "$(dirname "$0")/lib/menu.sh"
export STONEWICK_LOG_FRAMES=1 STONEWICK_LOG_INPUT=1
shots="${STONEWICK_E2E_SHOTS:-$work}"
mkdir -p "$shots"

# shot NAME: a screenshot of the whole screen, $shots/NAME.png.
shot() { import -window root "$shots/$1.png"; }

# colour NAME X Y: the colour of a screenshot's pixel as #RRGGBB.
colour() {
  convert "$shots/$1.png" -crop "1x1+$2+$3" +repage txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}' | head -n1
}

# expect_colour NAME X Y #RRGGBB WHAT
expect_colour() {
  local got
  got="$(colour "$1" "$2" "$3")"
  [[ "$got" == "$4" ]] || fail "$5: pixel $2,$3 of $1 is $got, not $4"
}

# expect_lit NAME X Y WHAT: the screenshot's pixel at X,Y is not black.
expect_lit() {
  local got
  got="$(colour "$1" "$2" "$3")"
  [[ "$got" != "#000000" ]] || fail "$4: pixel $2,$3 of $1 is black"
}

# in_order FIRST SECOND: whether the log has a line containing FIRST before
# one containing SECOND.
in_order() {
  awk -v a="$1" -v b="$2" 'index($0, a) && !first { first = NR } index($0, b) { last = NR }
    END { exit !(first && last > first) }' "$work/log"
}

geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }

echo "== start-up logo, then the title screen, letter-boxed; input; close request"
# The start-up screen's frames tell what they drew; its picture at each
# moment is tested offscreen at a pinned clock.
start
await "Frame state: screenRun"
await "Start-up screen: the strips drawn"
await "Start-up screen: the logo drawn"
await "Frame state: run"
in_order "Start-up screen: the logo drawn" "Frame state: run" || fail "the logo came after the start-up screen"
in_order "Frame state: screenRun" "Start-up screen: the strips drawn" || fail "the strips came before the start-up screen"
geometry
# The first game frame builds the texture atlas, then the title screen shows.
await "Menu page: main"
xdotool windowfocus --sync "$window"
frame_after "$(tap_tick)"
shot run
expect_lit run $((X + 1)) $((Y + 1)) "the scene at the window's size"
expect_lit run $((X + 1)) $((Y + 358)) "the scene at the window's size"
expect_lit run $((X + 898)) $((Y + 358)) "the scene at the window's size"

# 1200 by 600 fits the 900 by 360 scene at 4/3: 1200 by 480, bars of 60 above and below.
xdotool windowmove --sync "$window" 0 0
xdotool windowsize --sync "$window" 1200 600
await "Window resized to 1200 by 600"
frame_after "$(tap_tick)"
shot letterbox
expect_colour letterbox 600 30 "#000000" "top bar"
expect_colour letterbox 600 59 "#000000" "top bar"
expect_lit letterbox 0 60 "scene"
expect_lit letterbox 0 300 "scene"
expect_lit letterbox 1199 538 "scene"
expect_lit letterbox 600 539 "scene"
expect_colour letterbox 600 540 "#000000" "bottom bar"
expect_colour letterbox 600 599 "#000000" "bottom bar"

xdotool windowfocus --sync "$window"
xdotool key a
await "Input: key down 97 at tick"
grep -qE "Input: key down 97 at tick [0-9]+, held 1$" "$work/log" || fail "the key is not held"
await "Input: key up 97"
# The window point (600, 300) is the scene point (450, 180). The first press
# goes to the first-interaction listener alone; the log listens from the next,
# and from that press's release, which shows that the press has been handled.
xdotool mousemove --sync 600 300 click 1
await "Input: mouse up at 450,180 button 0"
grep -qF "Input: mouse down" "$work/log" && fail "the first press reached the log"
xdotool click 1
await "Input: mouse down at 450,180 button 0, recorded at tick"
await "Input: mouse up at 450,180 button 0" 2
xdotool click 3
await "Input: mouse down at 450,180 button 2"
"$build/close_window" "$window"
finish

echo "== a second copy on the same storage folder says so, touches nothing and ends with 3; SIGTERM ends the first"
storage="$XDG_DATA_HOME/Quenbrook/Stonewick 2"
# snapshot: every entry of the storage folder with its kind, size and time
# of change, and the checksum of every file.
snapshot() {
  (cd "$storage" && find . -printf '%y %p %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
start
await "Menu page: main"
snapshot >"$work/storage-before"
code=0
timeout "$patience" "$program" >"$work/second-out" 2>"$work/second-err" || code=$?
second="$(cat "$work/second-out" "$work/second-err")"
[[ "$code" == 3 ]] || fail "the second copy's exit code is $code, not 3; it said: $second"
[[ "$second" == "Stonewick 2 is already running with the storage folder $storage." ]] ||
  fail "the second copy did not say in one line that the game runs; it said: $second"
grep -qF "already running" "$work/second-err" || fail "the second copy's line is not on standard error"
snapshot | diff "$work/storage-before" - >&2 || fail "the second copy changed the storage folder"
# The first copy goes on taking input and running frames, and saves its
# settings as it ends.
xdotool windowfocus --sync "$window"
frame_after "$(tap_tick)"
kill -TERM "$pid"
finish
[[ "$storage/Stonewick2/Settings" -nt "$work/storage-before" ]] || fail "the first copy saved no settings as it ended"

echo "== a FIFO where the lock file goes: it runs without the lock and says why"
rm -f "$storage/running.lock"
mkfifo "$storage/running.lock"
start
await "Running without the lock on the storage folder: $storage/running.lock is not a regular file"
await "Menu page: main"
"$build/close_window" "$window"
finish
rm -f "$storage/running.lock"

echo "== without a usable GL driver it says so in one line on standard error, stalls and keeps its window"
apart=1 start LIBGL_DRIVERS_PATH=/nonexistent
await "Frame state: stall"
# Its box's line, as the error's: the message as it is.
no_gl="Your device does not have OpenGL enabled. This game requires OpenGL to run."
wait_until "the line on standard error" grep -qxF "$no_gl" "$work/err"
xdotool windowfocus --sync "$window" key a
geometry
xdotool mousemove --sync $((X + 100)) $((Y + 100)) click 1
xdotool windowsize --sync "$window" 1000 500
# The close request queues behind the key, the click and the resize: a clean
# exit shows that the program took all three.
kill -0 "$pid" 2>/dev/null || fail "the program died without GL"
"$build/close_window" "$window"
finish
grep -qF "?? " "$work/log" "$work/err" && fail "the message reads as a log line without a place"

echo "== without an EGL library GL still comes through GLX"
start SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so
await "Frame state: screenRun"
grep -qF "does not have OpenGL" "$work/log" && fail "no GL through GLX"
"$build/close_window" "$window"
finish

echo "== an error nothing catches ends it with exit code -1, in one line on standard error"
code=0
SDL_VIDEODRIVER=nonexistent "$program" >"$work/log" 2>"$work/err" || code=$?
cat "$work/err" >>"$work/log"
[[ "$code" == 255 ]] || fail "exit code $code, not -1"
grep -qE "^Error: Cannot start the video system: .+$" "$work/err" || fail "no line 'Error: …' on standard error"
grep -qF "?? " "$work/log" && fail "the error reads as a log line without a place"

echo "== with no display to show it on it says so in a line naming the display, and ends"
# unseen LINE ENV…: the program run with the display ENV (env's arguments)
# leaves it, no driver asked for, ends with exit code -1 and says LINE on
# standard error, as it is.
unseen() {
  local line="$1" code=0
  shift
  timeout "$patience" env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" "$program" >"$work/log" 2>"$work/err" || code=$?
  cat "$work/err" >>"$work/log"
  [[ "$code" != 124 ]] || fail "the program ran on with $*"
  [[ "$code" == 255 ]] || fail "exit code $code, not -1, with $*"
  grep -qxF "Error: Cannot open the window: $line" "$work/err" || fail "no line naming the display with $*"
}
unseen "no display could be opened at DISPLAY=:4321" DISPLAY=:4321
unseen "no display is set (neither DISPLAY nor WAYLAND_DISPLAY)" -u DISPLAY

echo "PASS"
