#!/usr/bin/env bash
# The photo builder's benchmark on real photos: Debian's wallpaper packages bring the photos
# (installed here when missing; this is a bench set-up, not CI's), djpeg halves them into PPM
# files, and bench/photo_bench edits each with known edits, exports the copies as a designer
# would, builds, checks and plays the levels, and prints the figures.
#
#   bench/photo_pairs.sh [WORK_DIR] [photo_bench options...]     (default WORK_DIR: build/dev/photo-pairs)
#
# Needs the dev build's photo_bench and tandrel-sim: cmake --build --preset dev --target photo_bench tandrel-sim
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-build/dev/photo-pairs}
shift || true
packages=(ukui-wallpapers lomiri-wallpapers libjpeg-turbo-progs)
missing=()
for p in "${packages[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
    echo "photo_pairs: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
mkdir -p "$work/photos"
# The photographs (the packages' other pictures are drawings and patterns).
for f in /usr/share/backgrounds/*_by_*.jpg; do
    out="$work/photos/$(basename "$f" .jpg).ppm"
    [[ -s $out ]] || djpeg -scale 1/2 -pnm "$f" >"$out"
done
exec build/dev/tools/levels/photo_bench --photos "$work/photos" --work "$work" --sim build/dev/bin/tandrel-sim "$@"
