# The desktop end-to-end tests' common steps, sourced by each test after it has set `content`
# and `out`: skipping when something is missing, a display of its own, the game's window, and
# readers of the reports the game prints with --print-zones (one JSON line per change of what
# is on screen: buttons, zones and panels, in window pixels). The test defines `rect` (in the
# shape it reads) and starts the game as `game`.

# Exits 77 (skipped) while the content has no scenes yet, or when one of the tools is missing.
e2e_require() {
  if [ ! -f "$content/scenes/Loader.json" ]; then
    echo "skip: $content/scenes/Loader.json does not exist yet"
    exit 77
  fi
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skip: $tool is not installed (scripts/setup installs it)"
      exit 77
    fi
  done
}

# A fresh output folder, with the game's data folder, its reports and its log; everything the
# test starts is stopped when it ends.
e2e_begin() {
  rm -rf "$out"
  mkdir -p "$out/data"
  zones=$out/zones.jsonl
  log=$out/game.log
  pids=()
  trap e2e_cleanup EXIT
}
e2e_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

fail() {
  echo "FAIL: $*"
  echo "--- last report: $(tail -n 1 "$zones" 2>/dev/null)"
  echo "--- game log (last lines):"
  tail -n 20 "$log" 2>/dev/null || true
  exit 1
}

# A display of our own, WIDTHxHEIGHT: Xvfb picks a free number and tells us.
e2e_display() {
  exec 3>"$out/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp >"$out/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
  [ -s "$out/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$out/display")"
}

# The game's window, once it shows: see e2e_wait_window.
e2e_find_window() {
  e2e_wait_window "$log" "$game" || fail "no game window ($window_wait)"
}

# e2e_wait_window LOG PID: sets $window to the game's mapped window. The wait follows the
# game's own state, not a clock: first its log line of the first frame presented (on a busy
# machine the start may take long: up to four minutes), then the window on the display (up
# to a minute more). Returns 1, with $window_wait saying why, only when the game has ended or
# those generous bounds are reached.
e2e_wait_window() {
  local game_log=$1 pid=$2
  window=""
  window_wait=""
  local framed=0
  for _ in $(seq 2400); do
    if grep -q "first frame presented" "$game_log" 2>/dev/null; then
      framed=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || { window_wait="the game ended before its first frame"; return 1; }
    sleep 0.1
  done
  [ "$framed" = 1 ] || { window_wait="no first frame after 240 s"; return 1; }
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Tandrel$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || { window_wait="the game ended after its first frame"; return 1; }
    sleep 0.1
  done
  window_wait="the game presented its first frame, but no window named Tandrel was mapped within 60 s"
  return 1
}

report() { tail -n 1 "$zones"; }
# The centre of a usable button, or of an unfound zone: "x y".
position() { report | sed -n "s/.*\"$1\":\[\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\)\].*/\1 \2/p"; }
# The unfound zones of picture A, by name.
zones_left() { report | sed -n 's/.*"zones":{\([^}]*\)}.*/\1/p' | grep -o '"Zone[0-9]*a"' | tr -d '"' || true; }

# Waits until the command succeeds (the game is real time: a level load, a curtain).
wait_for() {
  local what=$1
  shift
  for _ in $(seq 300); do
    if "$@"; then return 0; fi
    kill -0 "$game" 2>/dev/null || fail "the game ended while waiting for $what"
    sleep 0.1
  done
  fail "timed out waiting for $what"
}
has_button() { [ -n "$(position "$1")" ]; }
has_rect() { [ -n "$(rect "$1")" ]; }
has_zones() { [ -n "$(zones_left)" ]; }
in_scene() { report | grep -q "\"scene\":\"$1\""; }
# What is on screen stays as it is for a moment (animations have ended).
settled() {
  local before
  before=$(report)
  sleep 0.7
  [ "$before" = "$(report)" ]
}
click() {
  local at
  at=$(position "$1")
  [ -n "$at" ] || fail "$1 is not on screen"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $at click 1
}
