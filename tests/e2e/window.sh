#!/usr/bin/env bash
# The real program in a virtual X server: its window opens with a GL context
# and shows the backdrop colour, a window manager's close request and SIGTERM
# both end it with exit code 0, and with no usable GL driver it still opens
# its window and keeps running until closed.
#
#   bash tests/e2e/window.sh <stonewick2> <build dir>
set -euo pipefail

program="$(realpath "$1")"
build="$(realpath "$2")"

if [[ -z "${STONEWICK_E2E_INNER:-}" ]]; then
  export STONEWICK_E2E_INNER=1
  exec xvfb-run -a -s '-screen 0 1280x720x24' bash "$0" "$@"
fi

export STONEWICK_NO_MESSAGE_BOX=1 MESA_SHADER_CACHE_DISABLE=true
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
work="$(mktemp -d)"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/log" ]] && sed 's/^/  log: /' "$work/log" >&2
  exit 1
}

# start [env assignments…]: runs the program in the background, logging to $work/log.
start() {
  env "$@" "$program" >"$work/log" 2>&1 &
  pid=$!
  window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Stonewick 2$' | head -n1)" ||
    fail "no window appeared"
}

# finish: waits for the program and checks that it ended with code 0.
finish() {
  local code=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end"
  wait "$pid" || code=$?
  pid=""
  [[ "$code" == 0 ]] || fail "exit code $code"
}

# pixel X Y: the colour of a screen pixel as #RRGGBB.
pixel() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "1x1+$1+$2" -format '%[hex:p{0,0}]' info:- | sed 's/^/#/; s/^\(#[0-9A-F]\{6\}\).*/\1/'
}

window_centre() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}

echo "== the window opens with GL and closes on request"
start
sleep 1
read -r cx cy < <(window_centre)
colour="$(pixel "$cx" "$cy")"
[[ "$colour" == "#011F2D" ]] || fail "window centre is $colour, not the backdrop #011F2D"
"$build/close_window" "$window"
finish

echo "== SIGTERM ends it the same way"
start
kill -TERM "$pid"
finish

echo "== without a usable GL driver the window still opens and keeps running"
start LIBGL_DRIVERS_PATH=/nonexistent
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program died without GL"
grep -q "Cannot open the window with OpenGL" "$work/log" || fail "no line about the missing GL"
"$build/close_window" "$window"
finish

echo "== without an EGL library GL still comes through GLX"
start SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so
sleep 1
read -r cx cy < <(window_centre)
colour="$(pixel "$cx" "$cy")"
[[ "$colour" == "#011F2D" ]] || fail "window centre is $colour without EGL"
"$build/close_window" "$window"
finish

echo "PASS"
