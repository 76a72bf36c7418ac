#!/usr/bin/env bash
# What a still screen costs: the desktop program's CPU time (all its threads, from
# /proc/PID/stat) over 10 s on the idle consent panel, the idle menu and an idle level, at
# 540×960 and 1080×1920, each also pinned to two cores. Runs its own Xvfb.
#
#   bench/idle_bench.sh TANDREL CONTENT_DIR [SECONDS [STARTUP_BENCH]]
#
# IDLE_SIZES chooses the window sizes (default "540x960 1080x1920").
# Prints one line per screen: CPU in % of one core, against the bound of 2 %. With the path of
# tandrel_startup_bench, also the CPU of a bare SDL2 window presenting a cleared frame 30 times
# a second at the same size: what a screen that changes every frame cannot go below.
set -euo pipefail

tandrel=$1
content=$2
seconds=${3:-10}
bare=${4:-}
bound=2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1200x2000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
export SDL_AUDIODRIVER=dummy
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The window of a process, once it is there.
window_of() {
  for _ in $(seq 100); do
    w=$(xdotool search --name "^Tandrel$" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# A button's centre from the game's report: "x y".
button() { tail -n 1 "$1" | sed -n "s/.*\"$2\":\[\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\)\].*/\1 \2/p"; }
wait_button() {
  for _ in $(seq 200); do
    [ -n "$(button "$1" "$2")" ] && return 0
    sleep 0.1
  done
  echo "no $2 on screen" >&2
  return 1
}

# measure NAME SIZE DATA PIN [CLICK...]: starts the game, clicks the buttons one after the
# other, lets the screen settle, and reports the CPU of the next $seconds.
measure() {
  local name=$1 size=$2 data=$3 pin=$4
  shift 4
  local report=$work/report-$name-$size-$pin.jsonl
  local -a run=("$tandrel" --content "$content" --data "$data" --size "$size" --print-zones)
  [ "$name" = "bare-30fps" ] && run=("$bare" --bare "$size" 30)
  [ "$pin" = "2" ] && run=(taskset -c 0,1 "${run[@]}")
  "${run[@]}" >"$report" 2>"$work/game.log" &
  local game=$!
  pids+=("$game")
  local window
  window=$(window_of "$game")
  for target in "$@"; do
    wait_button "$report" "$target"
    sleep 1.5  # the curtain opens before the buttons take clicks
    # shellcheck disable=SC2046
    xdotool mousemove --window "$window" $(button "$report" "$target") click 1
  done
  sleep 6  # curtains and fades end (a level's curtain opens about 5 s after the click)
  local before after
  before=$(cpu_ticks "$game")
  sleep "$seconds"
  after=$(cpu_ticks "$game")
  kill "$game"
  wait "$game" 2>/dev/null || true
  local cores="all cores"
  [ "$pin" = "2" ] && cores="2 cores"
  awk -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" -v n="$name" -v z="$size" -v c="$cores" -v b=$bound \
    'BEGIN { p = 100 * t / hz / s;
             if (n == "bare-30fps") printf "idle %-8s %-9s %-9s %6.2f %% of one core (reference: a bare SDL2 window presenting a cleared frame 30 times a second)\n", n, z, c, p;
             else printf "idle %-8s %-9s %-9s %6.2f %% of one core (bound %d %%) %s\n", n, z, c, p, b, (p < b ? "ok" : "OVER") }'
}

for size in ${IDLE_SIZES:-540x960 1080x1920}; do
  for pin in all 2; do
    rm -rf "$work/fresh" "$work/accepted"
    measure consent "$size" "$work/fresh" "$pin"
    # A data folder where the consent was given: the game opens on the menu.
    measure accept "$size" "$work/accepted" "$pin" ButtonAccepted >/dev/null
    measure menu "$size" "$work/accepted" "$pin"
    measure level "$size" "$work/accepted" "$pin" ButtonPlay
    if [ -n "$bare" ]; then measure bare-30fps "$size" "$work/accepted" "$pin"; fi
  done
done
