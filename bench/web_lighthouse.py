#!/usr/bin/env python3
"""Lighthouse's scores for the browser build, with Debian's Chromium.

    web_lighthouse.py URL [OUT_DIR]     (serve build/web/site with scripts/serve-web first)

Runs the Lighthouse the repository's package-lock.json pins (node_modules/.bin/lighthouse; npm ci
lays it) on a mobile phone with its default throttling (simulated slow 4G, 4x CPU), and prints
the performance, accessibility, best-practices and SEO scores beside their bounds (90, 95, 95,
95), the first contentful paint (the canvas's first frame) and the audits that lost points.
The full report is left in OUT_DIR (default build/web/lighthouse) as JSON and HTML.
"""
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
URL = sys.argv[1]
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build", "web", "lighthouse")
BOUNDS = {"performance": 90, "accessibility": 95, "best-practices": 95, "seo": 95}


def main():
    lighthouse = os.path.join(ROOT, "node_modules", ".bin", "lighthouse")
    chrome = shutil.which("chromium") or "/usr/bin/chromium"
    if not os.path.exists(lighthouse):
        print("skip: no node_modules/.bin/lighthouse (scripts/setup lays node_modules)")
        return 77
    os.makedirs(OUT, exist_ok=True)
    flags = "--headless=new --disable-gpu --no-first-run" + (" --no-sandbox" if os.geteuid() == 0 else "")
    base = os.path.join(OUT, "report")
    subprocess.run([lighthouse, URL, "--quiet", "--form-factor=mobile", "--output=json", "--output=html",
                    "--output-path=" + base, "--chrome-flags=" + flags,
                    "--only-categories=" + ",".join(BOUNDS)], check=True, env=dict(os.environ, CHROME_PATH=chrome))
    with open(base + ".report.json", encoding="utf-8") as f:
        report = json.load(f)
    within = True
    for key, bound in BOUNDS.items():
        score = round((report["categories"][key]["score"] or 0) * 100)
        within &= score >= bound
        print("%-15s %3d (bound %d)" % (key, score, bound))
    audits = report["audits"]
    for key in ("first-contentful-paint", "largest-contentful-paint", "speed-index", "total-blocking-time"):
        if key in audits:
            print("%-25s %s" % (key, audits[key].get("displayValue")))
    for category in report["categories"].values():
        for ref in category["auditRefs"]:
            audit = audits[ref["id"]]
            if ref.get("weight") and audit.get("score") is not None and audit["score"] < 1:
                print("  %s: %s %s" % (category["id"], ref["id"], audit.get("displayValue", "")))
    print("report: %s.report.html" % base)
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main())
