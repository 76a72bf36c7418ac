#!/usr/bin/env bash
# The desktop game on a desktop with a window manager (openbox on Xvfb, a 1600×900 monitor):
# F11 makes the game fill the screen, where the pictures stand side by side and the level is
# played to its win; then the window is resized portrait → landscape → portrait during a level
# and during a curtain move, and every screenshot is checked for curtain remnants and small
# pictures. The game reports where its buttons, zones and panels are (--print-zones).
#
#   screens_e2e_test.sh TANDREL SHOT_CHECK CONTENT_DIR OUT_DIR
#
# Exits 77 (skipped) while the content has no scenes yet, or without Xvfb, openbox, xdotool or
# import.
set -euo pipefail

tandrel=$1
shot_check=$2
content=$3
out=$4
screen_w=1600
screen_h=900

# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"
e2e_require Xvfb openbox xdotool import
e2e_begin
mkdir -p "$out/home"
e2e_display "${screen_w}x${screen_h}"
HOME="$out/home" openbox >"$out/openbox.log" 2>&1 &
pids+=($!)
sleep 0.5

SDL_AUDIODRIVER=dummy "$tandrel" --content "$content" --data "$out/data" --size 540x960 --print-zones \
  >"$zones" 2>"$log" &
game=$!
pids+=("$game")

e2e_find_window

rect() { report | sed -n "s/.*\"$1\":\[\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\)\].*/\1,\2,\3,\4/p"; }
fills() { [ "$(rect CanvasGameplay)" = "0,0,$1,$2" ] || [ "$(rect CanvasMenu)" = "0,0,$1,$2" ]; }
shot() { import -window root "$out/$1.png"; }
check() { "$shot_check" "$out/$1.png" "${@:2}" || fail "screenshot $1 does not show what it should"; }

# The curtain is open: neither half reaches into the window (W wide).
curtain_gone() {
  local w=$1 l r
  l=$(rect cL)
  r=$(rect cR)
  [ -n "$l" ] && [ -n "$r" ] || return 0
  [ "$(echo "$l" | cut -d, -f3)" -le 0 ] && [ "$(echo "$r" | cut -d, -f1)" -ge "$w" ]
}
# Each picture at least SHARE percent of the window's width W, inside it.
big_pictures() {
  local w=$1 share=$2 name l r
  for name in ImagePictureA ImagePictureB; do
    IFS=, read -r l _ r _ <<<"$(rect "$name")"
    [ -n "$l" ] || return 1
    [ "$l" -ge 0 ] && [ "$r" -le "$w" ] && [ $(((r - l) * 100)) -ge $((share * w)) ] || return 1
  done
}
# Picture A stands left of picture B (landscape) or above it (portrait).
side_by_side() {
  local al ar bl
  IFS=, read -r al _ ar _ <<<"$(rect ImagePictureA)"
  IFS=, read -r bl _ _ _ <<<"$(rect ImagePictureB)"
  [ "$ar" -le "$bl" ]
}

# Into a level, in the portrait window.
wait_for "the consent panel" has_button ButtonAccepted
click ButtonAccepted
wait_for "the Play button" has_button ButtonPlay
wait_for "a still menu" settled
click ButtonPlay
wait_for "the level's zones" has_zones
wait_for "the exit button (the curtain has opened)" has_button ButtonExit
wait_for "a still level" settled

# F11: the game fills the monitor, pictures side by side, no curtain left on screen.
xdotool windowactivate --sync "$window" key F11
wait_for "the game to fill the screen" fills "$screen_w" "$screen_h"
wait_for "a still full screen" settled
shot 01-fullscreen
check 01-fullscreen not-blank varied "$(rect ImagePictureA)" varied "$(rect ImagePictureB)" alike "$(rect ImagePictureA)" "$(rect ImagePictureB)"
side_by_side || fail "full screen: the pictures are not side by side"
big_pictures "$screen_w" 40 || fail "full screen: the pictures are small: $(rect ImagePictureA) $(rect ImagePictureB)"
curtain_gone "$screen_w" || fail "full screen: the curtain is on screen: $(rect cL) $(rect cR)"

# Playable there: every difference, then the win panel.
n=0
while [ -n "$(zones_left)" ]; do
  zone=$(zones_left | head -n 1)
  click "$zone"
  n=$((n + 1))
  wait_for "$zone to be found" bash -c "! tail -n 1 '$zones' | grep -q '\"$zone\"'"
  [ "$n" -le 5 ] || fail "more than five differences"
done
wait_for "the win panel" has_button ButtonNext
wait_for "a still win panel" settled
shot 02-fullscreen-win
check 02-fullscreen-win not-blank varied "$(rect PanelWin)"

# Back to a window; on to the next level, and resize it while the curtain moves and while the
# level is played: portrait → landscape → portrait.
xdotool key F11
wait_for "a window again" bash -c "! tail -n 1 '$zones' | grep -q '\"CanvasGameplay\":\[0,0,$screen_w,$screen_h\]'"
xdotool windowsize "$window" 540 960
wait_for "the portrait window" fills 540 960
click ButtonNext
sleep 0.2  # the curtain is closing
xdotool windowsize "$window" 1280 720
wait_for "the landscape window" fills 1280 720
wait_for "the next level's zones" has_zones
wait_for "the exit button (the curtain has opened)" has_button ButtonExit
wait_for "a still level" settled
shot 03-landscape
check 03-landscape not-blank varied "$(rect ImagePictureA)" varied "$(rect ImagePictureB)"
side_by_side || fail "landscape: the pictures are not side by side"
big_pictures 1280 40 || fail "landscape: the pictures are small: $(rect ImagePictureA) $(rect ImagePictureB)"
curtain_gone 1280 || fail "landscape: the curtain is on screen: $(rect cL) $(rect cR)"

zone=$(zones_left | head -n 1)
click "$zone"
wait_for "$zone to be found" bash -c "! tail -n 1 '$zones' | grep -q '\"$zone\"'"
xdotool windowsize "$window" 495 880
wait_for "the portrait window" fills 495 880
wait_for "a still level" settled
shot 04-portrait
check 04-portrait not-blank varied "$(rect ImagePictureA)" varied "$(rect ImagePictureB)"
big_pictures 495 85 || fail "portrait: the pictures are small: $(rect ImagePictureA) $(rect ImagePictureB)"
curtain_gone 495 || fail "portrait: the curtain is on screen: $(rect cL) $(rect cR)"
! zones_left | grep -q "^$zone$" || fail "the resize lost the find of $zone"

# A resize while the curtain closes towards the menu: it still opens on the menu, clear.
click ButtonExit
sleep 0.15
xdotool windowsize "$window" 1280 720
wait_for "the menu" has_button ButtonPlay
wait_for "a still menu" settled
shot 05-menu-landscape
check 05-menu-landscape not-blank varied 0,0,1280,720
curtain_gone 1280 || fail "menu: the curtain is on screen: $(rect cL) $(rect cR)"
echo "ok: full screen, $n finds, win, resizes through portrait and landscape; screenshots in $out"
