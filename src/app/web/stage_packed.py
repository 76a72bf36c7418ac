#!/usr/bin/env python3
"""Run by the page's build before the link: the interface pictures packed with the page.

    stage_packed.py CONTENT_UI STAGE_UI LATER... [--fetched FETCHED...]

Copies CONTENT_UI's pictures to STAGE_UI, but for each picture named in LATER (those no first
screen draws: the victory's badges and stamp, the tutorial hand, the level's marks) writes a
blank PNG of the same size in its place. The game reads a picture's size when its scene loads;
the page fetches the true picture just after the first frame and draws it from then on. A file
is written only when its bytes change. The pictures named in FETCHED (the house ads' art, which
the game reads not at all and the page draws flat until it is in) are left out.
"""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def blank_png(width, height):
    row = b"\0" + b"\0" * (width * 4)  # filter 0, transparent black
    pixels = zlib.compress(row * height, 9)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def main():
    source, stage, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    cut = rest.index("--fetched") if "--fetched" in rest else len(rest)
    later, fetched = set(rest[:cut]), set(rest[cut + 1:])
    os.makedirs(stage, exist_ok=True)
    names = sorted(name for name in os.listdir(source) if name not in fetched)
    for name in names:
        with open(os.path.join(source, name), "rb") as f:
            data = f.read()
        if name in later:
            size = png_size(data)
            if size is None:
                print("stage_packed: %s is not a PNG: packed as it is" % name, file=sys.stderr)
            else:
                data = blank_png(*size)
        write_if_changed(os.path.join(stage, name), data)
    for old in set(os.listdir(stage)) - set(names):
        os.remove(os.path.join(stage, old))
    return 0


if __name__ == "__main__":
    sys.exit(main())
