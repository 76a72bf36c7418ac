#!/usr/bin/env bash
# `cmake --install` puts the game, its content and its menu entry in place, and the installed
# game finds that content from any working folder.
#   install_test.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
if [ ! -f "$build/content/scenes/Loader.json" ]; then
  echo "skip: the build has made no content yet"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
cmake --install "$build" --prefix "$out/prefix" >"$out/install.log"
for file in bin/tandrel share/tandrel/content/scenes/Loader.json share/tandrel/content/config.json \
            share/applications/tandrel.desktop; do
  [ -e "$out/prefix/$file" ] || { echo "FAIL: $file was not installed"; exit 1; }
done
grep -q '^Exec=tandrel$' "$out/prefix/share/applications/tandrel.desktop" || { echo "FAIL: the menu entry does not start tandrel"; exit 1; }

# From another folder, with no ./content: the installed game takes the installed content. A
# font that is not there stops it right after it has said which content it uses.
status=0
(cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$out/prefix/bin/tandrel" --data "$out/data" \
   --font "$out/no-such-font.ttf") 2>"$out/run.log" || status=$?
grep -q "content $out/prefix/share/tandrel/content," "$out/run.log" ||
  { echo "FAIL: the installed game did not take its installed content:"; cat "$out/run.log"; exit 1; }
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status"; cat "$out/run.log"; exit 1; }
rm -rf "$out/prefix"
echo "ok: installed and found its content"
