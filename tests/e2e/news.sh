#!/usr/bin/env bash
# The news check of the real program, its server's address given on the
# command line with --server: a stub web server on this machine answers a
# newer version (the title shows the update notice and the news line), the
# running version (the news line without a notice), or nothing at all (the
# title comes once the request has timed out, with neither).
#
#   bash tests/e2e/news.sh <stonewick2> <build dir>
#
# With STONEWICK_E2E_SHOTS set to a folder, the three title pages are kept
# there.
set -euo pipefail

source "$(dirname "$0")/lib/session.sh" "$@"
shots="${STONEWICK_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
source "$(dirname "$0")/lib/screen.sh"
source "$(dirname "$0")/lib/menu.sh"
export STONEWICK_LOG_INPUT=1

# serve silent|answer TEXT: a stub news server on a free port of 127.0.0.1
# ($stub its process, $port its port), which writes each request's target
# into $work/requests and answers TEXT, or keeps the request open unanswered.
stub=""
serve() {
  rm -f "$work/port" "$work/requests"
  /usr/bin/python3 - "$1" "${2:-}" "$work/requests" "$work/port" <<'PYTHON' &
import http.server, os, sys, threading
mode, answer, requests, port_file = sys.argv[1:5]

class Stub(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(requests, "a") as f:
            f.write(self.path + "\n")
        if mode == "silent":
            threading.Event().wait()
        body = answer.encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Stub)
server.daemon_threads = True
with open(port_file + ".part", "w") as f:
    f.write(str(server.server_port))
os.rename(port_file + ".part", port_file)
server.serve_forever()
PYTHON
  stub=$!
  wait_until "the stub server's port" test -s "$work/port"
  port="$(cat "$work/port")"
}
stop_serving() {
  if [[ -n "$stub" ]]; then
    kill "$stub" 2>/dev/null || true
    wait "$stub" 2>/dev/null || true
  fi
  stub=""
}
trap 'stop_serving; cleanup' EXIT

# launch ARGUMENTS…: the program with a command line, as start does without.
launch() {
  launched_at=$SECONDS
  "$program" "$@" >"$work/log" 2>&1 &
  pid=$!
  window="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Stonewick 2$' | head -n1)" ||
    fail "no window appeared"
  geometry
}

# The update notice: its card #223344 where no text is, and its shadow's
# black edge below it. The news line is drawn under the 100-pixel logo,
# centred, over the sky: its white glyphs are 110 pixels of pure white in
# every run, to which a cloud at noon may add its own (so the absence of the
# line cannot be told from the picture).
message="Hello from the stub server on this machine"
news_ink() {
  convert "$shots/$1.png" -crop 400x24+250+104 +repage -fill black +opaque white \
    -format '%[fx:round(mean*w*h)]' info:
}
notice() { [[ "$(pixel "$1" 360 245)" == "#223344" && "$(pixel "$1" 360 301)" == "#000000" ]]; }

# play_title NAME: waits for the title page, takes its picture NAME a frame
# later, and closes the program. The request is made, and answered or timed
# out, before the menu's first frame, and the notice and the news line stand
# still on the page.
play_title() {
  await "Menu page: main"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  # The pointer rests off the notice, which lights up under it. Moved only
  # now: a move before the window took the pointer's events would be lost,
  # and the program would go on seeing it where the window opened under it.
  point 890 350
  frame_after "$(tap_tick)"
  snap "$1"
  title_after=$((SECONDS - launched_at))
  echo "the title showed ${title_after} s after the start"
  "$build/close_window" "$window"
  finish 0
}

echo "== a newer version: the notice and the news line"
serve answer "latestVersion=0.8.2&message=${message// /%20}&updateNotes=Deeper%20caves&updateURL=https%3A%2F%2Fexample.org"
launch "--server=http://127.0.0.1:$port"
play_title newer
[[ "$(wc -l <"$work/requests")" == 1 ]] || fail "not one request: $(cat "$work/requests")"
request="$(cat "$work/requests")"
[[ "$request" == /2/scripts/connect.php\?* && "$request" == *version=0.8.1* && "$request" == *dirt=* ]] ||
  fail "not the news request: $request"
! logged "No news" || fail "the answer was not taken"
notice newer || fail "no update notice"
ink="$(news_ink newer)"
echo "news line: $ink white pixels"
numeric "$ink" ">=" 100 || fail "no news line ($ink white pixels)"
stop_serving

echo "== the running version: the news line without a notice"
serve answer "latestVersion=0.8.1&message=${message// /%20}"
launch "--server=http://127.0.0.1:$port"
play_title same
[[ "$(wc -l <"$work/requests")" == 1 ]] || fail "not one request: $(cat "$work/requests")"
! notice same || fail "an update notice for the running version"
ink="$(news_ink same)"
numeric "$ink" ">=" 100 || fail "no news line ($ink white pixels)"
stop_serving

echo "== a server that never answers: the title once the request has timed out"
serve silent
launch "--server=http://127.0.0.1:$port"
play_title silent
logged "No news: Request timed out" || fail "the request did not end in its timeout"
[[ "$(wc -l <"$work/requests")" == 1 ]] || fail "not one request: $(cat "$work/requests")"
! notice silent || fail "an update notice without an answer"
stop_serving

echo "PASS"
