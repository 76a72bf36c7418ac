#!/usr/bin/env python3
"""The browser build's speed in headless Chromium, at 1080x1920 (device pixel ratio 1).

    web_frame.py URL SITE_DIR

Prints each figure with the bound it is held to: the wasm's size gzip-compressed (3 MB), the
first frame after the start of the page's load (2 s), and the time of a frame (8 ms) on the
consent panel, the menu and in level 1: the game's own frame (update and the drawing calls,
window.tandrel.frameMs) and the mean gap between the page's animation frames.
"""
import gzip
import json
import os
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

URL, SITE = sys.argv[1], sys.argv[2]

with open(os.path.join(SITE, "tandrel.wasm"), "rb") as f:
    wasm = len(gzip.compress(f.read(), 9))
print("wasm gzip-compressed: %.2f MB (bound 3 MB)" % (wasm / 1e6))

profile = tempfile.mkdtemp(prefix="tandrel-bench-")
options = webdriver.ChromeOptions()
for flag in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile, "--window-size=1080,1920"]:
    options.add_argument(flag)
if os.geteuid() == 0:
    options.add_argument("--no-sandbox")
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                       {"width": 1080, "height": 1920, "deviceScaleFactor": 1, "mobile": True})
driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def wait(test, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        value = test()
        if value:
            return value
        time.sleep(0.1)
    raise SystemExit("timed out")


def report():
    return json.loads(driver.execute_script("return JSON.stringify(window.tandrel.zones())") or "{}")


def tap(name):
    x, y = report()["buttons"][name]
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


GAPS = """
const done = arguments[0];
const gaps = [];
let last = performance.now();
function step(now) {
  gaps.push(now - last);
  last = now;
  if (gaps.length < 120) requestAnimationFrame(step);
  else done(gaps.reduce((a, b) => a + b, 0) / gaps.length);
}
requestAnimationFrame(step);
"""


def measure(where):
    time.sleep(1.5)
    gap = driver.execute_async_script(GAPS)
    game = driver.execute_script("return window.tandrel.frameMs()")
    print("%s at 1080x1920: a frame of the game %.2f ms (bound 8 ms), animation frames %.1f ms apart" %
          (where, game, gap))


try:
    driver.set_script_timeout(30)
    driver.get(URL)
    first = wait(lambda: driver.execute_script("return window.tandrel && window.tandrel.firstFrameAt"))
    print("first frame: %.0f ms after the page's load began (bound 2000 ms)" % first)
    loaded = driver.execute_script("""
        const first = window.tandrel.firstFrameAt;
        let bytes = performance.getEntriesByType('navigation')[0].encodedBodySize;
        for (const r of performance.getEntriesByType('resource'))
            if (r.responseEnd <= first) bytes += r.encodedBodySize;
        return bytes;""")
    print("loaded before the first frame: %.2f MB (bound 5 MB)" % (loaded / 1e6))
    wait(lambda: report().get("buttons", {}).get("ButtonAccepted"))
    measure("consent panel")
    tap("ButtonAccepted")
    wait(lambda: report().get("scene") == "Menu" and report()["buttons"].get("ButtonPlay"))
    measure("menu")
    tap("ButtonPlay")
    wait(lambda: report().get("zones") and report()["buttons"].get("ButtonExit"))
    measure("level 1")
    later = driver.execute_script(
        "return performance.getEntriesByType('resource').reduce((a, r) => a + r.encodedBodySize, 0)")
    print("loaded by the end of level 1's start: %.2f MB" % (later / 1e6))
finally:
    driver.quit()
