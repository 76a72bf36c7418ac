#!/usr/bin/env python3
"""Run by the page's build after the link: lays build/web/site out for serving.

    package_site.py SITE PAGE_SOURCE_DIR VERSION

- The loader, the wasm, the packed first screens and the content lists get versioned names
  under SITE/v/ (NAME.HASH.EXT: a new build is a new name, so the browser may keep each a year);
  index.html is written from the page's source with those names.
- manifest.webmanifest lists the game's icons (the content tool paints them in content/Icons);
  sw.js, the service worker, is written with this build's name and the files of its shell.
- Every file worth it gets its precompressed copies beside it (NAME.gz, NAME.br), which
  scripts/serve-web sends as the browser takes them.
A file is written only when its bytes change, so a build with nothing new rewrites nothing.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

SITE, SOURCE, VERSION = sys.argv[1], sys.argv[2], sys.argv[3]
VERSIONED = ["tandrel.js", "tandrel.wasm", "tandrel.data", "content-index.js"]
# What compresses: text, the wasm, the packed data, sounds, the levels' JSON (photos and PNGs
# are compressed already).
COMPRESSED = (".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".wav", ".txt", ".svg")
SMALLEST = 512  # below this a copy saves less than its headers


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode()
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def compress(path, quality, made):
    """NAME.gz and NAME.br beside NAME, made again only when NAME's bytes changed since (the
    content is copied beside the page anew by each build: times do not tell)."""
    if os.path.getsize(path) < SMALLEST:
        return
    with open(path, "rb") as f:
        data = f.read()
    digest = hashlib.sha1(data).hexdigest()
    key = os.path.relpath(path, SITE)
    br = path + ".br"
    if made.get(key) == digest and os.path.exists(path + ".gz") and (os.path.exists(br) or not shutil.which("brotli")):
        return
    write_if_changed(path + ".gz", gzip.compress(data, 9, mtime=0))
    if shutil.which("brotli"):
        subprocess.run(["brotli", "-f", "-q", str(quality), "-o", br, path], check=True)
    made[key] = digest


def main():
    os.makedirs(os.path.join(SITE, "v"), exist_ok=True)
    names = {}
    for name in VERSIONED:
        source = os.path.join(SITE, name)
        with open(source, "rb") as f:
            data = f.read()
        stem, ext = os.path.splitext(name)
        versioned = "%s.%s%s" % (stem, hashlib.sha256(data).hexdigest()[:12], ext)
        write_if_changed(os.path.join(SITE, "v", versioned), data)
        names[name] = versioned
    # Older builds' files go: the service worker keeps what a page of theirs still needs.
    for old in os.listdir(os.path.join(SITE, "v")):
        base = old[:-3] if old.endswith((".gz", ".br")) else old
        if base not in names.values():
            os.remove(os.path.join(SITE, "v", old))

    icons = []
    icon_dir = os.path.join(SITE, "content", "Icons")
    for file in sorted(os.listdir(icon_dir)) if os.path.isdir(icon_dir) else []:
        m = re.fullmatch(r"tandrel_(\d+)\.png", file)
        if m and int(m.group(1)) >= 48:
            size = int(m.group(1))
            icons.append({"src": "content/Icons/" + file, "sizes": "%dx%d" % (size, size), "type": "image/png",
                          "purpose": "any"})
    icons.sort(key=lambda i: int(i["sizes"].split("x")[0]))
    manifest = {
        "name": "Tandrel: spot the differences",
        "short_name": "Tandrel",
        "description": "Spot the differences between two pictures, in 748 illustrated levels.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "any",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": icons,
    }
    write_if_changed(os.path.join(SITE, "manifest.webmanifest"), json.dumps(manifest, indent=1) + "\n")

    with open(os.path.join(SOURCE, "index.html"), encoding="utf-8") as f:
        page = f.read()
    page = page.replace('"content-index.js"', '"v/%s"' % names["content-index.js"])
    page = page.replace('"tandrel.js"', '"v/%s"' % names["tandrel.js"])
    page = page.replace("/*TANDREL_FILES*/{}", json.dumps(names))
    # The wasm and the packed data are asked for at once, beside the loader, not after it.
    page = page.replace("<!--TANDREL_PRELOAD-->", "\n".join(
        '<link rel="preload" href="v/%s" as="fetch" type="%s" crossorigin>' % (names[n], t)
        for n, t in (("tandrel.wasm", "application/wasm"), ("tandrel.data", "application/octet-stream"))))
    write_if_changed(os.path.join(SITE, "index.html"), page)

    build = hashlib.sha256("".join(sorted(names.values())).encode()).hexdigest()[:12]
    shell = ["./", "manifest.webmanifest"] + ["v/" + n for n in names.values()] + [i["src"] for i in icons]
    with open(os.path.join(SOURCE, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace('"TANDREL_BUILD"', json.dumps(VERSION + "-" + build))
    worker = worker.replace("/*TANDREL_SHELL*/[]", json.dumps(shell))
    write_if_changed(os.path.join(SITE, "sw.js"), worker)

    # The shell at brotli's best, the content (hundreds of files) a little faster; the content
    # tool's plans and licences are not fetched by the page.
    record = os.path.join(SITE, ".compressed.json")
    try:
        with open(record, encoding="utf-8") as f:
            made = json.load(f)
    except (OSError, ValueError):
        made = {}
    for folder, dirs, files in os.walk(SITE):
        rel = os.path.relpath(folder, SITE)
        if rel == "content":
            dirs[:] = [d for d in dirs if d not in ("Plans", "LICENSES")]
        quality = 9 if rel.startswith("content") else 11
        for file in files:
            if rel == "." and file in VERSIONED:
                continue  # served under its versioned name
            if file.endswith(COMPRESSED) and not file.endswith((".gz", ".br", ".tmp")):
                compress(os.path.join(folder, file), quality, made)
    write_if_changed(record, json.dumps(made, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main())
