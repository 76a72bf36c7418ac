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
grep -q '^Icon=tandrel$' "$out/prefix/share/applications/tandrel.desktop" || { echo "FAIL: the menu entry names no icon"; exit 1; }

# The icon in the hicolor theme, a square PNG of each size; the AppStream description valid.
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$out/prefix/share/icons/hicolor/${size}x${size}/apps/tandrel.png
  [ -f "$icon" ] || { echo "FAIL: no ${size}x${size} icon"; exit 1; }
  header=$(od -An -tx1 -j0 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || { echo "FAIL: $icon is not a PNG"; exit 1; }
  [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] ||
    { echo "FAIL: $icon is not ${size}x${size}"; exit 1; }
done
metainfo=$out/prefix/share/metainfo/app.tandrel.Tandrel.metainfo.xml
[ -f "$metainfo" ] || { echo "FAIL: no AppStream metainfo installed"; exit 1; }
grep -q '<launchable type="desktop-id">tandrel.desktop</launchable>' "$metainfo" ||
  { echo "FAIL: the metainfo does not name the menu entry"; exit 1; }
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$out/appstream.log" 2>&1 ||
    { echo "FAIL: appstreamcli does not accept the metainfo:"; cat "$out/appstream.log"; exit 1; }
else
  echo "FAIL: appstreamcli is not installed (scripts/setup installs it)"
  exit 1
fi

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
