#!/usr/bin/env bash
# The desktop game end to end, as a player hears it: under Xvfb, with SDL's disk audio driver
# writing what the sound device would play into a file. A fresh start, the menu with its music
# switched on, a level with a miss, a find and the win, then back to the menu with sound and
# music switched off and another level. The marks of each moment are the capture's size when it
# happened (the driver writes in real time); sox measures the stretches between them.
#
#   sound_e2e_test.sh TANDREL CONTENT_DIR OUT_DIR
#
# Exits 77 (skipped) while the content has no scenes yet, or without Xvfb, xdotool or sox.
set -euo pipefail

tandrel=$1
content=$2
out=$3

# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"
e2e_require Xvfb xdotool sox
e2e_begin
capture=$out/sound.f32
e2e_display 1280x1024

# The mixer asks for 32-bit float stereo at 44.1 kHz; the disk driver writes just that.
rate=44100
channels=2
bytes_per_second=$((rate * channels * 4))
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture" \
  "$tandrel" --content "$content" --data "$out/data" --size 540x960 --print-zones >"$zones" 2>"$log" &
game=$!
pids+=("$game")

e2e_find_window

rect() { report | sed -n "s/.*\"$1\":\[\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\)\].*/\1 \2 \3 \4/p"; }
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
click() {
  local at
  at=$(position "$1")
  [ -n "$at" ] || fail "$1 is not on screen"
  # shellcheck disable=SC2086
  click_at $at
}

# A spot of picture A for a miss: of four points near its corners, the one farthest from
# every difference zone and every button.
quiet_spot() {
  local l t r b best="" best_d=-1 cx cy d px py dz
  read -r l t r b <<<"$(rect ImagePictureA)"
  for corner in "$((l + 40)) $((t + 40))" "$((r - 40)) $((t + 40))" "$((l + 40)) $((b - 40))" "$((r - 40)) $((b - 40))"; do
    read -r cx cy <<<"$corner"
    d=1000000000
    while read -r px py; do
      dz=$(((px - cx) * (px - cx) + (py - cy) * (py - cy)))
      [ "$dz" -lt "$d" ] && d=$dz
    done < <(report | sed 's/"ImagePicture[AB]":\[[-0-9]*,[-0-9]*\]//g' | grep -o '":\[-\{0,1\}[0-9]*,-\{0,1\}[0-9]*\]' | tr -d '":[]' | tr ',' ' ')
    if [ "$d" -gt "$best_d" ]; then
      best=$corner
      best_d=$d
    fi
  done
  echo "$best"
}

# Where the capture is now, in seconds.
now() { echo "scale=3; $(stat -c %s "$capture" 2>/dev/null || echo 0) / $bytes_per_second" | bc; }
# sox's figure NAME ("Pk lev dB", "RMS lev dB") for LENGTH seconds of the capture from START.
level() {
  sox -t f32 -r "$rate" -c "$channels" "$capture" -n trim "$1" "$2" stats 2>&1 | sed -n "s/^$3 *\([-0-9.inf]*\).*/\1/p" | head -n 1
}
# True when A > B, for sox's figures (-inf is silence).
above() { [ "$1" != "-inf" ] && { [ "$2" = "-inf" ] || [ "$(echo "$1 > $2" | bc)" = 1 ]; }; }
# The last 0.3 s of the capture are silent.
quiet_now() {
  local t
  t=$(now)
  ! above "$(level "$(echo "$t - 0.3" | bc)" 0.3 "RMS lev dB")" -60
}
expect_sound() {  # WHAT START LENGTH MIN_RMS_DB
  local rms
  rms=$(level "$2" "$3" "RMS lev dB")
  echo "$1: RMS $rms dBFS over $3 s from $2 s"
  above "$rms" "$4" || fail "$1: RMS $rms dBFS, expected above $4 dBFS"
}

# A fresh start: accept the consent; the menu; its music is off at first.
wait_for "the consent panel" has_button ButtonAccepted
wait_for "a still screen" settled
wait_for "the sound device" test -s "$capture"
click ButtonAccepted
wait_for "the menu" in_scene Menu
wait_for "the music button" has_button ButtonMusic
wait_for "a still menu" settled
wait_for "the curtain's sound to end" quiet_now
quiet_menu=$(now)
sleep 1
expect_silence_menu=$(level "$quiet_menu" 0.8 "RMS lev dB")
echo "menu, music off: RMS $expect_silence_menu dBFS"
above "$expect_silence_menu" -60 && fail "the menu is not quiet with its music off ($expect_silence_menu dBFS)"

# Music on: it plays while the menu shows. Meanwhile the capture grows at the mix's rate: the
# device was opened at 44.1 kHz stereo (22.05 kHz mono would fill a quarter as fast; a busy
# machine may write a little late, hence the wide bounds).
click ButtonMusic
music_on=$(now)
wall_from=$(date +%s.%N)
sleep 2.5
grown=$(echo "($(now) - $music_on) / ($(date +%s.%N) - $wall_from)" | bc -l)
echo "capture: $(printf '%.3f' "$grown") s of 44.1 kHz stereo float a second"
[ "$(echo "$grown > 0.6 && $grown < 1.6" | bc -l)" = 1 ] || fail "the capture does not grow at 44.1 kHz stereo ($grown)"
expect_sound "the menu's music" "$(echo "$music_on + 0.5" | bc)" 1.5 -40
# ... and off again, so that the level's sounds stand alone.
click ButtonMusic
sleep 0.3

# A level: wait for its curtain to open and its sound to end.
click ButtonPlay
wait_for "the level's zones" has_zones
wait_for "the exit button (the curtain has opened)" has_button ButtonExit
wait_for "a still level" settled
wait_for "the curtain's sound to end" quiet_now

# A miss: the corner of picture A farthest from every difference.
miss_spot=$(quiet_spot)
before_miss=$(now)
# shellcheck disable=SC2086
click_at $miss_spot
miss=$(now)
sleep 1.2
pre_miss=$(level "$(echo "$before_miss - 0.3" | bc)" 0.25 "RMS lev dB")
above "$pre_miss" -60 && fail "the level is not quiet before the miss ($pre_miss dBFS)"
expect_sound "the miss" "$miss" 0.5 -45

# Every difference; the first is the find heard alone, the last brings the win.
n=0
find_at=""
while [ -n "$(zones_left)" ]; do
  zone=$(zones_left | head -n 1)
  click "$zone"
  n=$((n + 1))
  last_find=$(now)
  [ -n "$find_at" ] || find_at=$last_find
  wait_for "$zone to be found" bash -c "! tail -n 1 '$zones' | grep -q '\"$zone\"'"
  sleep 0.8
  [ "$n" -le 5 ] || fail "more than five differences"
done
expect_sound "the first find" "$find_at" 0.6 -45
wait_for "the win panel" has_rect PanelWin
wait_for "the way back" has_button ButtonExitWin
sleep 1.5
# The panel comes a second after the last find, with its jingle.
expect_sound "the win" "$(echo "$last_find + 1.1" | bc)" 0.8 -45

# Back to the menu; sound off; another level, a miss and a find: nothing is heard.
click ButtonExitWin
wait_for "the menu again" has_button ButtonSound
wait_for "a still menu again" settled
click ButtonSound
sleep 1.3  # what sounded before the switch (the curtain) rings out
sound_off=$(now)
click ButtonPlay
wait_for "the second level's zones" has_zones
wait_for "the second level's exit button" has_button ButtonExit
wait_for "a still second level" settled
# shellcheck disable=SC2086
click_at $(quiet_spot)
click "$(zones_left | head -n 1)"
sleep 1.5
silent_peak=$(level "$sound_off" 100 "Pk lev dB")
echo "sound off: peak $silent_peak dBFS"
above "$silent_peak" -90 && fail "with sound off the game still sounds (peak $silent_peak dBFS)"

kill "$game"
wait "$game" 2>/dev/null || true
peak=$(level 0 100000 "Pk lev dB")
echo "the whole session ($(now) s): peak $peak dBFS"
above "$peak" -0.5 && fail "the sound reaches full scale (peak $peak dBFS)"
echo "ok: menu music, a miss, $n finds, the win, and silence with sound off; capture in $capture"
