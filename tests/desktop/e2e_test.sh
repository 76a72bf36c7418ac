#!/usr/bin/env bash
# The desktop game end to end, as a player sees it: under Xvfb, with a fresh data folder, the
# consent panel, a click on accept, the menu with its tiles, a click on Play, the level's two
# pictures, a click on each difference, the win panel. The game reports where its buttons and
# zones are (--print-zones); xdotool clicks them; every step leaves a screenshot, checked for
# what must be on it, in the output folder. With xprop at hand, the window's icon is checked too.
#
#   e2e_test.sh TANDREL SHOT_CHECK CONTENT_DIR OUT_DIR [WIDTHxHEIGHT]
#
# The window is 540×960 unless a size is given (1080x1920, 1920x1080: the screenshots of every
# screen at that size are kept in OUT_DIR).
#
# Exits 77 (skipped) while the content has no scenes yet, or without Xvfb, xdotool or import.
set -euo pipefail

tandrel=$1
shot_check=$2
content=$3
out=$4
size=${5:-540x960}
w=${size%x*}
h=${size#*x}

# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"
e2e_require Xvfb xdotool import
e2e_begin
e2e_display "$((w > 1280 ? w + 40 : 1280))x$((h > 1024 ? h + 40 : 1024))"

SDL_AUDIODRIVER=dummy "$tandrel" --content "$content" --data "$out/data" --size "$size" --print-zones \
  >"$zones" 2>"$log" &
game=$!
pids+=("$game")

e2e_find_window

# A rectangle the game reports: "l,t,r,b".
rect() { report | sed -n "s/.*\"$1\":\[\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\)\].*/\1,\2,\3,\4/p"; }
shot() { import -window "$window" "$out/$1.png"; }
check() { "$shot_check" "$out/$1.png" "${@:2}" || fail "screenshot $1 does not show what it should"; }

# 1. A fresh start: the consent panel.
wait_for "the consent panel" has_button ButtonAccepted
wait_for "a still screen" settled
shot 01-consent
# The window carries the game's icon (set once the window is open).
if command -v xprop >/dev/null; then
  has_icon() { xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)'; }
  wait_for "the window's 64 x 64 icon" has_icon
fi
check 01-consent not-blank varied "$(rect PanelGDPR)"
# Xvfb has no direct rendering: OpenGL there is drawn by the CPU, so the game draws with SDL's
# software renderer, in place, and a still or pulsing screen costs next to nothing.
grep -q "^info: renderer software" "$log" || fail "the game did not choose the software renderer on Xvfb"

# 2. Accept: the menu with its tiles, once the curtain has opened.
click ButtonAccepted
wait_for "the menu" in_scene Menu
wait_for "the Play button" has_button ButtonPlay
wait_for "a still menu" settled
shot 02-menu
check 02-menu not-blank varied "0,0,$w,$h" changed "$out/01-consent.png" "0,0,$w,$h"


# 3. Play: the level's two pictures.
click ButtonPlay
wait_for "the level's pictures" has_rect ImagePictureB
wait_for "the level's zones" has_zones
wait_for "the exit button (the curtain has opened)" has_button ButtonExit
wait_for "a still level" settled
shot 03-level
a=$(rect ImagePictureA)
b=$(rect ImagePictureB)
check 03-level not-blank varied "$a" varied "$b" alike "$a" "$b" changed "$out/02-menu.png" "$a"

# 4. Every difference, one after the other; each find marks its zone (looked for in a square
# that grows with the screen, as the marks do, and holds the ring of a large zone's mark).
r=$(((w < h ? w : h) * 45 / 540))
previous=03-level
n=0
while [ -n "$(zones_left)" ]; do
  zone=$(zones_left | head -n 1)
  read -r x y <<<"$(position "$zone")"
  click "$zone"
  n=$((n + 1))
  wait_for "$zone to be found" bash -c "! tail -n 1 '$zones' | grep -q '\"$zone\"'"
  sleep 0.5  # the find's explosion and mark
  shot "04-find-$n"
  check "04-find-$n" changed "$out/$previous.png" "$((x - r)),$((y - r)),$((x + r)),$((y + r))"
  previous="04-find-$n"
  [ "$n" -le 5 ] || fail "more than five differences"
done
echo "found $n differences"

# 5. The win panel.
wait_for "the win panel" has_rect PanelWin
wait_for "the Next button" has_button ButtonNext
wait_for "a still win panel" settled
shot 05-win
check 05-win not-blank varied "$(rect PanelWin)" changed "$out/$previous.png" "$(rect PanelWin)"

# The window is resizable: the game's screen is the window's new size at once.
xdotool windowsize "$window" 600 1000
wait_for "the game to fill the resized window" bash -c "tail -n 1 '$zones' | grep -q '\"CanvasGameplay\":\[0,0,600,1000\]'"
wait_for "a still resized screen" settled
shot 06-resized
check 06-resized not-blank varied "$(rect PanelWin)"

# The win reached the analytics outbox.
kill "$game"
wait "$game" 2>/dev/null || true
"$tandrel" --data "$out/data" --analytics >"$out/analytics.jsonl"
grep -q '"level_end"' "$out/analytics.jsonl" || fail "no level-end event in the analytics outbox"
echo "ok: consent, menu, level, $n finds, win, resize; screenshots in $out"
