#!/usr/bin/env python3
"""The browser build's first visit on a slow phone link, in headless Chromium.

    web_first_frame.py URL [ROUNDS]      (serve build/web/site with scripts/serve-web first)

Each round is a new player (a fresh profile, nothing cached) on a 412x915 phone viewport with
DevTools' Slow-4G throttle: 150 ms round trips, 1.6 Mbit/s down, 750 kbit/s up, the CPU slowed
4 times. Prints, for each round and as the median, the time from the start of the navigation
to the game's first frame on the canvas (the page's performance mark "tandrel-first-frame",
set when the first frame is drawn, not when the loading text goes), and the bytes fetched
before it (compressed, as they came over the link), beside their bounds (4 s, 600 KB).
"""
import os
import shutil
import statistics
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

URL = sys.argv[1]
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
FIRST_FRAME_BOUND_MS = 4000
BYTES_BOUND = 600 * 1000

BYTES_BEFORE = """
const mark = performance.getEntriesByName('tandrel-first-frame')[0];
if (!mark) return null;
let bytes = 0;
for (const e of performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource')))
  if (e.startTime <= mark.startTime) bytes += e.transferSize || 0;
return [mark.startTime, bytes];
"""


def round_trip():
    profile = tempfile.mkdtemp(prefix="tandrel-bench-")
    options = webdriver.ChromeOptions()
    for flag in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--window-size=412,915"]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    try:
        cdp = driver.execute_cdp_cmd
        cdp("Emulation.setDeviceMetricsOverride", {"width": 412, "height": 915, "deviceScaleFactor": 2.625,
                                                    "mobile": True})
        cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        cdp("Network.enable", {})
        cdp("Network.setCacheDisabled", {"cacheDisabled": True})
        cdp("Network.emulateNetworkConditions", {"offline": False, "latency": 150,
                                                  "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8})
        cdp("Emulation.setCPUThrottlingRate", {"rate": 4})
        driver.set_page_load_timeout(120)
        driver.get(URL)
        end = time.time() + 120
        while time.time() < end:
            got = driver.execute_script(BYTES_BEFORE)
            if got:
                return got
            time.sleep(0.2)
        raise SystemExit("no first frame in 120 s")
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    times, sizes = [], []
    for i in range(ROUNDS):
        ms, size = round_trip()
        times.append(ms)
        sizes.append(size)
        print("round %d: first frame %.0f ms after the navigation began, %d bytes before it" % (i + 1, ms, size))
    ms, size = statistics.median(times), statistics.median(sizes)
    print("Slow-4G, 4x CPU: first frame %.0f ms (bound %d ms), %.0f KB before it (bound %d KB): %s" %
          (ms, FIRST_FRAME_BOUND_MS, size / 1000, BYTES_BOUND / 1000,
           "within" if ms <= FIRST_FRAME_BOUND_MS and size <= BYTES_BOUND else "OVER"))
    return 0 if ms <= FIRST_FRAME_BOUND_MS and size <= BYTES_BOUND else 1


if __name__ == "__main__":
    sys.exit(main())
