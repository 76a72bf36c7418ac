#!/usr/bin/env bash
# The desktop game killed while it is played, again and again: under Xvfb, one data folder
# for every round, the game is started, played (consent, Play, every difference, Next, ...)
# and killed with SIGKILL at a moment drawn from SEED. After each kill the settings store must
# be sound and its progress never behind the furthest progress seen before the kill; over all
# rounds, progress must have moved on.
#
#   kill_test.sh TANDREL CONTENT_DIR OUT_DIR [ROUNDS [SEED]]
#
# Exits 77 (skipped) while the content has no scenes yet, or without Xvfb, xdotool or sqlite3.
set -euo pipefail

tandrel=$1
content=$2
out=$3
rounds=${4:-6}
seed=${5:-20260301}
# For e2e_wait_window; this test defines its own readers and fail below.
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"

if [ ! -f "$content/scenes/Loader.json" ]; then
  echo "skip: $content/scenes/Loader.json does not exist yet"
  exit 77
fi
for tool in Xvfb xdotool sqlite3; do
  if ! command -v "$tool" >/dev/null; then
    echo "skip: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

rm -rf "$out"
mkdir -p "$out/data"
store=$out/data/settings.db
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  tail -n 20 "$out/game.log" 2>/dev/null || true
  exit 1
}

exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$out/display")"

zones=$out/zones.jsonl
report() { tail -n 1 "$zones" 2>/dev/null || true; }
position() { report | sed -n "s/.*\"$1\":\[\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\)\].*/\1 \2/p"; }
has_button() { [ -n "$(position "$1")" ]; }
zones_left() { report | sed -n 's/.*"zones":{\([^}]*\)}.*/\1/p' | grep -o '"Zone[0-9]*a"' | tr -d '"' || true; }
click() {
  local at
  at=$(position "$1")
  [ -n "$at" ] || return 0
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $at click 1 2>/dev/null || true
}
now_ms() { date +%s%3N; }

# What the store holds, read without changing it: "integrity progress".
read_store() {
  [ -s "$store" ] || { echo "ok 0"; return; }
  local check progress
  check=$(sqlite3 -readonly "$store" "PRAGMA integrity_check" 2>&1 | head -n 1)
  progress=$(sqlite3 -readonly "$store" "SELECT value FROM settings WHERE key = 'Progress'" 2>&1 || true)
  echo "$check ${progress:-0}"
}

RANDOM=$seed
best=0
first=0
for round in $(seq "$rounds"); do
  # Killed between 2 and 14 s after the start: in the menu, in a level, at a win.
  life=$((2000 + RANDOM % 12000))
  SDL_AUDIODRIVER=dummy "$tandrel" --content "$content" --data "$out/data" --size 540x960 --print-zones \
    >"$zones" 2>"$out/game.log" &
  game=$!
  pids+=("$game")
  # The round's time counts from the first frame on screen, however long a busy machine takes
  # to get there.
  e2e_wait_window "$out/game.log" "$game" || fail "round $round: no game window ($window_wait)"
  start=$(now_ms)
  # Play as fast as the screen allows until the moment of the kill.
  while [ $(($(now_ms) - start)) -lt "$life" ]; do
    kill -0 "$game" 2>/dev/null || fail "round $round: the game ended by itself"
    if has_button ButtonAccepted; then
      click ButtonAccepted
    elif zone=$(zones_left | head -n 1) && [ -n "$zone" ] && has_button ButtonExit; then
      click "$zone"
    elif has_button ButtonNext; then
      click ButtonNext
    elif has_button ButtonPlay; then
      click ButtonPlay
    fi
    sleep 0.2
  done
  kill -9 "$game"
  wait "$game" 2>/dev/null || true

  read -r integrity progress <<<"$(read_store)"
  [ "$integrity" = ok ] || fail "round $round (killed after ${life} ms): the store is not sound: $integrity"
  ls "$out/data" | grep -q damaged && fail "round $round: a store was moved aside as damaged"
  [ "$progress" -ge "$best" ] || fail "round $round (killed after ${life} ms): progress went back from $best to $progress"
  echo "round $round: killed after ${life} ms, progress $progress"
  [ "$round" -eq 1 ] && first=$progress
  best=$progress
done
[ "$best" -gt 0 ] || fail "no level was won in $rounds rounds: the test played nothing"
echo "ok: $rounds kills, progress from $first to $best, never back"
