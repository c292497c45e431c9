# What every end-to-end script starts with: itself again inside a virtual X
# server, a quiet audio driver, and a work folder of its own that holds the
# program's storage, runtime and log and goes when the script ends.
#
#   source "$(dirname "$0")/lib/session.sh" "$@"
#
# Defines $program and $build (the script's two arguments: the game and
# the build folder with the tools), $work, $pid (the program under test,
# killed at exit if still running), $patience, fail MESSAGE, wait_until WHAT COMMAND…, logged TEXT
# [COUNT], await TEXT [COUNT], said, last_said PREFIX, log_length, after LINE
# COMMAND…, mark, said_since TEXT, await_said TEXT, said_after LINE TEXT,
# await_after LINE TEXT, hold KEY WHAT COMMAND… and numeric A OP B.
# With STONEWICK_E2E_KEEP_WORK set to a path, the work folder is copied there.
#
# Nothing here waits for a fixed time: every moment is chosen by a condition
# (a log line, a file) that is polled until a deadline. The program tells
# what it shows in its log (STONEWICK_LOG_FRAMES, STONEWICK_LOG_INPUT), so a
# step waits for what the program did, never for a picture to look right at
# a moment that depends on the machine's speed.

if [[ -z "${STONEWICK_E2E_INNER:-}" ]]; then
  export STONEWICK_E2E_INNER=1
  exec xvfb-run -a -s '-screen 0 1280x720x24' bash "$0" "$@"
fi

program="$(realpath "$1")"
build="$(realpath "$2")"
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

# Seconds to wait for anything. A sanitizer build or a machine busy with
# other work can be many times slower than a quiet one; only a fault makes a
# test wait this long.
patience=120

# wait_until WHAT COMMAND [ARGS…]: runs COMMAND until it succeeds. Fails,
# naming WHAT and what COMMAND last left in $seen, past the deadline or as
# soon as the program has ended.
wait_until() {
  local what="$1" deadline=$((SECONDS + patience))
  shift
  seen=""
  until "$@"; do
    ((SECONDS < deadline)) || fail "waited ${patience} s for $what${seen:+ (last seen: $seen)}"
    if [[ -n "$pid" ]] && ! kill -0 "$pid" 2>/dev/null; then
      # It may have done it just before it ended.
      "$@" && return 0
      fail "the program ended while waiting for $what${seen:+ (last seen: $seen)}"
    fi
    sleep 0.1
  done
}

# logged TEXT [COUNT]: whether the log has at least COUNT (1) lines containing TEXT.
logged() {
  local n
  n="$(grep -cF -- "$1" "$work/log" 2>/dev/null)" || n=0
  ((n >= ${2:-1}))
}

# await TEXT [COUNT]: waits until the log has COUNT (1) lines containing TEXT.
await() { wait_until "log line '$1'${2:+ ($2 times)}" logged "$1" "${2:-1}"; }

# What the program said: its log lines without the source position that
# starts each ("file.cpp:42: ").
said() { sed 's/^[^ :]*:[0-9]*: //' "$work/log" 2>/dev/null; }
# last_said PREFIX: the last line the program said that starts with PREFIX.
# It reads the log from its end and stops at the line: the log of a long
# walk holds many thousands. Within `after`, only the lines after its place
# count.
said_from=0
last_said() {
  if ((said_from == 0)); then
    tac "$work/log" 2>/dev/null
  else
    tail -n +$((said_from + 1)) "$work/log" 2>/dev/null | tac
  fi | awk -v p="$1" '{ sub(/^[^ :]*:[0-9]*: /, "") } index($0, p) == 1 { print; exit }' || true
}
# log_length: how many lines the log holds: a place in it, to look after.
log_length() { wc -l 2>/dev/null <"$work/log" || echo 0; }
# after LINE COMMAND…: runs COMMAND with last_said (and so every check built
# on it) reading only the log after its first LINE lines, so that what an
# earlier step made the program say never counts.
after() {
  local said_from="$1"
  shift
  "$@"
}
# mark: remembers how far the log has come; said_since TEXT then tells
# whether a line after the mark is TEXT whole, and await_said TEXT waits for
# one. A step marks before it acts, so a line of an earlier step never counts.
# said_after LINE TEXT and await_after LINE TEXT do the same after a place
# kept apart from the mark (log_length), for a step that others' marks run
# within.
mark() { log_mark="$(log_length)"; }
log_mark=0
said_after() {
  local line
  line="$(tail -n +$(($1 + 1)) "$work/log" | sed 's/^[^ :]*:[0-9]*: //' | grep -Fx -- "$2" | head -n1)"
  seen="$(tail -n +$(($1 + 1)) "$work/log" | sed 's/^[^ :]*:[0-9]*: //' | tail -n1)"
  [[ -n "$line" ]]
}
said_since() { said_after "$log_mark" "$1"; }
await_after() { wait_until "the program to say '$2'" said_after "$1" "$2"; }
await_said() { await_after "$log_mark" "$1"; }

# hold KEY WHAT COMMAND…: holds KEY down in $window until COMMAND succeeds,
# as a person holds a key until the program reacts: the program reads the
# keys held during its frame, and a press released before the next frame is
# not seen.
hold() {
  local key="$1"
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool keydown --window "$window" "$key"
  wait_until "$@"
  xdotool keyup --window "$window" "$key"
}

# numeric A OP B: compares two decimal numbers (exponents such as 1e-06
# included) by value; OP is <, <=, > or >=. Anything not a number fails.
numeric() {
  awk -v a="$1" -v op="$2" -v b="$3" 'BEGIN {
    number = "^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?$"
    if (a !~ number || b !~ number) exit 2
    a += 0; b += 0
    if (op == "<") exit !(a < b)
    if (op == "<=") exit !(a <= b)
    if (op == ">") exit !(a > b)
    if (op == ">=") exit !(a >= b)
    exit 2
  }'
}

# start [env assignments…]: runs the program in the background, logging to
# $work/log, and waits for its window ($window). Called as `apart=1 start …`,
# the program's standard error goes to $work/err instead of the log.
start() {
  if [[ -n "${apart:-}" ]]; then
    env "$@" "$program" >"$work/log" 2>"$work/err" &
  else
    env "$@" "$program" >"$work/log" 2>&1 &
  fi
  pid=$!
  window="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Stonewick 2$' | head -n1)" ||
    fail "no window appeared"
}

# finish [code]: waits for the program to end and checks its exit code (0 by
# default).
finish() {
  local code=0
  timeout "$patience" tail --pid="$pid" -f /dev/null || fail "the program did not end"
  wait "$pid" || code=$?
  pid=""
  [[ "$code" == "${1:-0}" ]] || fail "exit code $code, not ${1:-0}"
}
