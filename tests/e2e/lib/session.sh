# What every end-to-end script starts with: itself again inside a virtual X
# server, a quiet audio driver, and a work folder of its own that holds the
# program's storage, runtime and log and goes when the script ends.
#
#   source "$(dirname "$0")/lib/session.sh" "$@"
#
# Defines $work, $pid (the program under test, killed at exit if still
# running), fail MESSAGE, await TEXT [seconds], and start / finish for a
# script whose first argument is the program. With
# STONEWICK_E2E_KEEP_WORK set to a path, the work folder is copied there.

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
  [[ -n "${STONEWICK_E2E_KEEP_WORK:-}" ]] && cp -r "$work" "$STONEWICK_E2E_KEEP_WORK"
  [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# fail MESSAGE: says what went wrong with the program's log, and stops.
fail() {
  echo "FAIL: $*" >&2
  [[ -f "$work/log" ]] && sed 's/^/  log: /' "$work/log" >&2
  exit 1
}

# await TEXT [seconds]: waits until the log has a line containing TEXT.
await() {
  local tries=$((${2:-10} * 10))
  until grep -qF -- "$1" "$work/log"; do
    ((tries-- > 0)) || fail "no log line '$1'"
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for '$1'"
    sleep 0.1
  done
}

# start [env assignments…]: runs the program in the background, logging to
# $work/log, and waits for its window ($window).
start() {
  env "$@" "$program" >"$work/log" 2>&1 &
  pid=$!
  window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Stonewick 2$' | head -n1)" ||
    fail "no window appeared"
}

# finish [code] [seconds]: waits for the program to end (20 seconds by
# default) and checks its exit code (0 by default).
finish() {
  local code=0
  timeout "${2:-20}" tail --pid="$pid" -f /dev/null || fail "the program did not end"
  wait "$pid" || code=$?
  pid=""
  [[ "$code" == "${1:-0}" ]] || fail "exit code $code, not ${1:-0}"
}
