#!/usr/bin/env python3
"""The browser build end to end, in Debian's headless Chromium, as a new player sees it.

    browser_test.py URL SHOT_CHECK OUT_DIR SITE_DIR

For a phone (412x915 CSS pixels, device pixel ratio 2.625, touch) and a desktop window
(1280x800, the mouse), each with a fresh browser profile: the consent panel, accept, the menu,
Play, an interstitial and a rewarded house ad over the level (the painted cards, the close and
the Continue), a tap on every difference of the level, the win panel, Next and the next level, the
browser's back button (back to the menu), then a reload of the page, which must come back without the consent panel and with the progress kept;
then the settings, the analytics outbox and the reminders each damaged in localStorage:
reported, kept aside, and started afresh; one odd value among good settings set aside alone;
two tabs of the page, whose progress never goes back and whose analytics events are all kept;
then the
first level served with one of its files missing (SITE_DIR served again, that file answered
with 404): the error line, and the game goes on; and the keyboard typing into the debug
panel's level entry; and localStorage full: refused writes reported and told on the page,
nothing stored lost, the page left unsaved told, and the pending setting stored once there is
room.
The page tells where the game's buttons and unfound zones are (window.tandrel.zones(), CSS
pixels); every step leaves a screenshot in OUT_DIR, checked with SHOT_CHECK for what must be on
it. Any JavaScript error on the console fails the test. Exits 77 (skipped) without Chromium,
its driver or Selenium.
"""
import base64
import json
import os
import shutil
import sys
import tempfile
import time
import subprocess
import threading
import importlib.machinery
import types

# The server the site is served with (precompressed copies, cache lifetimes).
_loader = importlib.machinery.SourceFileLoader(
    "serve_web", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "serve-web"))
serve_web = types.ModuleType("serve_web")
_loader.exec_module(serve_web)

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("skip: python3-selenium is not installed (scripts/setup installs it)")
    sys.exit(77)

DRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"
BROWSER = shutil.which("chromium") or "/usr/bin/chromium"
if not (os.path.exists(DRIVER) and os.path.exists(BROWSER)):
    print("skip: chromium and chromium-driver are not installed (scripts/setup installs them)")
    sys.exit(77)

URL, SHOT_CHECK, OUT, SITE = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]

VIEWPORTS = [
    {"name": "phone", "width": 412, "height": 915, "ratio": 2.625, "touch": True},
    {"name": "desktop", "width": 1280, "height": 800, "ratio": 1.0, "touch": False},
]


class Failed(Exception):
    pass


SYNC_XHR_GUARD = """
performance.setResourceTimingBufferSize(100000);
const open = XMLHttpRequest.prototype.open;
XMLHttpRequest.prototype.open = function (method, url, async) {
  if (arguments.length > 2 && async === false) console.error('synchronous XMLHttpRequest of ' + url);
  return open.apply(this, arguments);
};
"""

# The bytes the page fetched before its first frame (the page itself and every resource whose
# fetch began before it).
BYTES_BEFORE_FIRST_FRAME = """
const first = window.tandrel.firstFrameAt;
let bytes = 0;
for (const e of performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource')))
  if (e.startTime <= first) bytes += e.transferSize || e.encodedBodySize || 0;
return bytes;
"""
MENU_BYTES_LIMIT = 600 * 1000  # compressed, the wasm included


class Page:
    def __init__(self, viewport, out):
        self.viewport = viewport
        self.out = out
        self.profile = tempfile.mkdtemp(prefix="tandrel-browser-")
        options = webdriver.ChromeOptions()
        options.binary_location = BROWSER
        for flag in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + self.profile, "--autoplay-policy=user-gesture-required",
                     "--window-size=%d,%d" % (viewport["width"], viewport["height"])]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(DRIVER), options=options)
        self.cdp("Emulation.setDeviceMetricsOverride", width=viewport["width"], height=viewport["height"],
                 deviceScaleFactor=viewport["ratio"], mobile=viewport["touch"])
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=viewport["touch"], maxTouchPoints=5)
        # A synchronous request freezes the page: every one is an error on the console, which
        # fails the test. Every fetch is kept in the resource timings, to count what came
        # before the first frame.
        self.cdp("Page.addScriptToEvaluateOnNewDocument", source=SYNC_XHR_GUARD)
        self.console = []
        self.expected_errors = []  # parts of error lines a step provokes on purpose

    def cdp(self, command, **args):
        return self.driver.execute_cdp_cmd(command, args)

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def drain_console(self):
        for entry in self.driver.get_log("browser"):
            self.console.append(entry)
            if entry["level"] == "SEVERE":
                # The console's quotes come escaped in the log.
                if any(part in entry["message"].replace('\\"', '"') for part in self.expected_errors):
                    continue
                raise Failed("JavaScript error: " + entry["message"])

    def report(self):
        text = self.driver.execute_script("return window.tandrel && window.tandrel.zones ? "
                                          "JSON.stringify(window.tandrel.zones()) : '{}'")
        return json.loads(text or "{}")

    def wait_for(self, what, test, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            self.drain_console()
            try:
                if test():
                    return
            except Exception:  # the page is still loading
                pass
            time.sleep(0.1)
        raise Failed("timed out waiting for " + what + "; last report: " + json.dumps(self.report()))

    def settled(self):
        before = self.report()
        time.sleep(0.7)
        return before == self.report()

    def button(self, name):
        return self.report().get("buttons", {}).get(name)

    def zones_left(self):
        return sorted(z for z in self.report().get("zones", {}) if z.endswith("a"))

    def tap(self, x, y):
        if self.viewport["touch"]:
            self.cdp("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
            time.sleep(0.05)
            self.cdp("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        else:
            self.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
            self.cdp("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
            time.sleep(0.05)
            self.cdp("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)

    def accept_consent(self):
        """From a new player's first screen to the menu: the consent panel, accepted."""
        self.wait_for("the consent panel", lambda: self.button("ButtonAccepted"))
        self.wait_for("a still screen", self.settled)
        self.press("ButtonAccepted")
        self.wait_for("the menu", lambda: self.report().get("scene") == "Menu" and self.button("ButtonPlay"))

    def press(self, name):
        at = self.button(name)
        if not at:
            raise Failed(name + " is not on screen")
        self.tap(at[0], at[1])

    def shot(self, name):
        data = self.cdp("Page.captureScreenshot", format="png")["data"]
        path = os.path.join(self.out, "%s-%s.png" % (self.viewport["name"], name))
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def region(self, rect):
        r = self.viewport["ratio"]
        return ",".join(str(int(round(v * r))) for v in rect)

    def passes(self, shot, *checks):
        return subprocess.run([SHOT_CHECK, shot, *checks], capture_output=True).returncode == 0

    def check(self, shot, *checks):
        result = subprocess.run([SHOT_CHECK, shot, *checks], capture_output=True, text=True)
        if result.returncode != 0:
            raise Failed("screenshot %s does not show what it should:\n%s" % (shot, result.stdout + result.stderr))

    def settings(self):
        return json.loads(self.driver.execute_script("return localStorage.getItem('tandrel.settings') || '{}'"))


def play(viewport):
    page = Page(viewport, OUT)
    name = viewport["name"]
    try:
        loaded = time.time()
        page.driver.get(URL)
        page.wait_for("the first frame", lambda: page.driver.execute_script("return window.tandrel.firstFrameAt"))
        # performance.now() counts from the start of the navigation.
        first = page.driver.execute_script("return window.tandrel.firstFrameAt")
        fetched = page.driver.execute_script(BYTES_BEFORE_FIRST_FRAME)
        print("%s: first frame %.0f ms after the navigation began (%.1f s in the test), %d bytes fetched "
              "before it (bound %d)" % (name, first, time.time() - loaded, fetched, MENU_BYTES_LIMIT))
        if fetched > MENU_BYTES_LIMIT:
            raise Failed("%d bytes fetched before the first frame, more than %d" % (fetched, MENU_BYTES_LIMIT))
        full = [0, 0, viewport["width"], viewport["height"]]

        # 1. A new player: the consent panel.
        page.wait_for("the consent panel", lambda: page.button("ButtonAccepted"))
        page.wait_for("a still screen", page.settled)
        consent = page.shot("01-consent")
        page.check(consent, "not-blank", "varied", page.region(page.report()["rects"]["PanelGDPR"]))

        # 2. Accept: the menu.
        page.press("ButtonAccepted")
        page.wait_for("the menu", lambda: page.report().get("scene") == "Menu" and page.button("ButtonPlay"))
        page.wait_for("a still menu", page.settled)
        menu = page.shot("02-menu")
        page.check(menu, "not-blank", "varied", page.region(full), "changed", consent, page.region(full))
        # A page cannot end itself: no Quit button (it used to leave the curtain closed for good).
        if page.button("ButtonQuit"):
            raise Failed("the menu shows a Quit button in the browser")

        # 3. Play: the level's two pictures.
        page.press("ButtonPlay")
        tapped = time.time()
        page.wait_for("the level's zones", lambda: page.zones_left() and page.button("ButtonExit"))
        print("%s: the level is open %.2f s after the tap on Play (its files fetched meanwhile)" %
              (name, time.time() - tapped))
        page.wait_for("a still level", page.settled)
        level = page.shot("03-level")
        rects = page.report()["rects"]
        a, b = page.region(rects["ImagePictureA"]), page.region(rects["ImagePictureB"])
        page.check(level, "not-blank", "varied", a, "varied", b, "changed", menu, a)

        # 3b. The house ads over the level: each card painted (not a flat box), its close or
        # its Continue, and the level back once it is closed.
        house_ads(page, level)

        # 4. A tap on every difference; each find marks its zone.
        found = 0
        previous = level
        while page.zones_left():
            zone = page.zones_left()[0]
            x, y = page.report()["zones"][zone]
            page.tap(x, y)
            found += 1
            page.wait_for(zone + " to be found", lambda: zone not in page.report().get("zones", {}))
            time.sleep(0.5)  # the find's mark
            shot = page.shot("04-find-%d" % found)
            # The mark is a ring of the zone's size about its centre: one of these squares shows it.
            if not any(page.passes(shot, "changed", previous, page.region([x - r, y - r, x + r, y + r]))
                       for r in (20, 35, 50, 70)):
                raise Failed("screenshot %s shows no mark about %s at (%d, %d)" % (shot, zone, x, y))
            previous = shot
            if found > 5:
                raise Failed("more than five differences")
        print("%s: found %d differences" % (name, found))
        # The sounds of the finds came from the server and were decoded by Web Audio.
        decoded = page.driver.execute_script(
            "const page = globalThis.tandrelPage; if (!page.audio) return null;"
            "return [...page.clips.entries()].filter(e => e[1].buffer).map(e => e[0].split('/').pop());")
        print("%s: sounds decoded: %s" % (name, decoded))
        if not decoded or "find.wav" not in decoded:
            raise Failed("the find's sound was not fetched and decoded: %r" % decoded)

        # 5. The win panel, then Next: the next level.
        page.wait_for("the win panel", lambda: "PanelWin" in page.report().get("rects", {}) and
                      page.button("ButtonNext"))
        page.wait_for("a still win panel", page.settled)
        win = page.shot("05-win")
        panel = page.region(page.report()["rects"]["PanelWin"])
        page.check(win, "not-blank", "varied", panel, "changed", previous, panel)
        progress = page.settings().get("Progress")
        page.press("ButtonNext")
        page.wait_for("the next level", lambda: "PanelWin" not in page.report().get("rects", {}) and
                      page.zones_left() and page.button("ButtonExit"), seconds=40)
        page.wait_for("a still next level", page.settled)
        # A still screen is not drawn again: the canvas keeps its pixels and the browser has
        # nothing new to show. Of the ~90 animation frames in 1.5 s, at most a few one-off
        # changes of the level (a button lit when it becomes usable) are drawn. (Not the first
        # level: its tutorial hand fades in and out; not the menu: its Play icon pulses.)
        time.sleep(1)
        before = page.driver.execute_script("return window.tandrel.presents()")
        time.sleep(1.5)
        redrawn = page.driver.execute_script("return window.tandrel.presents()") - before
        if redrawn > 3:
            raise Failed("the still level was drawn again %d times in 1.5 s" % redrawn)
        print("%s: a still level drew %d of its frames in 1.5 s" % (name, redrawn))
        following = page.shot("06-next-level")
        rects = page.report()["rects"]
        a = page.region(rects["ImagePictureA"])
        page.check(following, "not-blank", "varied", a, "changed", level, a)
        if progress is None:
            raise Failed("no progress stored after the win: " + json.dumps(page.settings()))

        # 6. The browser's back button: the game goes back to the menu, the page stays.
        page.driver.back()
        page.wait_for("the menu after the browser's back", lambda: page.report().get("scene") == "Menu" and
                      page.button("ButtonPlay"))
        if not page.driver.current_url.startswith(URL):
            raise Failed("the browser's back left the page for " + page.driver.current_url)

        # 6b. Play again: the same level, opened a second time, shows its two pictures (its
        # files were once dropped just before they were read again: two blank pictures).
        page.wait_for("a still menu after the back", page.settled)
        page.press("ButtonPlay")
        page.wait_for("the level opened again", lambda: page.zones_left() and page.button("ButtonExit"), seconds=40)
        page.wait_for("a still level opened again", page.settled)
        again = page.shot("06b-level-again")
        rects = page.report()["rects"]
        a, b = page.region(rects["ImagePictureA"]), page.region(rects["ImagePictureB"])
        page.check(again, "not-blank", "varied", a, "varied", b)
        print("%s: the level opened a second time shows its pictures" % name)

        # 6c. A hidden tab is silent: its Web Audio stops, and goes on when the tab is shown.
        audio = lambda: page.driver.execute_script(
            "const p = globalThis.tandrelPage; return p.audio ? p.audio.state : null")
        page.wait_for("Web Audio running", lambda: audio() == "running", seconds=5)
        set_visibility(page, "hidden")
        page.wait_for("Web Audio stopped in the hidden tab", lambda: audio() == "suspended", seconds=5)
        set_visibility(page, "visible")
        page.wait_for("Web Audio going on in the shown tab", lambda: audio() == "running", seconds=5)
        print("%s: sound stops while the tab is hidden and goes on when it is shown" % name)

        # 7. A reload: no consent panel again, and the progress kept.
        page.driver.refresh()
        page.wait_for("the first frame after the reload",
                      lambda: page.driver.execute_script("return window.tandrel.firstFrameAt"))
        page.wait_for("a screen after the reload", lambda: page.report().get("buttons"))
        page.wait_for("a still screen after the reload", page.settled)
        if page.button("ButtonAccepted"):
            raise Failed("the consent panel came back after the reload")
        kept = page.settings().get("Progress")
        if kept != progress:
            raise Failed("the progress was %r before the reload and is %r after it" % (progress, kept))
        reloaded = page.shot("07-reloaded")
        page.check(reloaded, "not-blank", "varied", page.region(full))
        frame = page.driver.execute_script("return window.tandrel.frameMs()")
        print("%s: progress %r kept over the reload; a frame takes %.2f ms" % (name, kept, frame))
        page.drain_console()
    finally:
        page.close()


HOUSE_AD = "return Module.ccall('tandrel_house_ad', 'string', [], [])"
HOUSE_ART_IN = ("return [...globalThis.tandrelPage.pictures.values()]"
                ".filter(e => e.bitmap && e.file.includes('/house_ad_')).map(e => e.file.split('/').pop())")


def house_ads(page, level):
    """An interstitial, closed with its close button, then a rewarded ad, closed with the
    Continue it shows once it has paid. Each card must show its painted art (pixel variety in
    its picture's part, where a flat card has none), the two cards must differ, and the close and
    Continue must appear on their boxes."""
    name = page.viewport["name"]
    ad = lambda: json.loads(page.driver.execute_script(HOUSE_AD) or "{}")
    inner = lambda box: [box[0] + (box[2] - box[0]) * 0.1, box[1] + (box[3] - box[1]) * 0.2,
                         box[2] - (box[2] - box[0]) * 0.1, box[1] + (box[3] - box[1]) * 0.6]
    cards = {}
    for kind, art, way_out in (("interstitial", "house_ad_card.png", "close"),
                               ("rewarded", "house_ad_reward_card.png", "continue")):
        page.driver.execute_script("Module._tandrel_show_ad(%d)" % (kind == "rewarded"))
        page.wait_for("the %s house ad" % kind, lambda: ad().get("kind") == kind, seconds=10)
        page.wait_for("the %s card's art" % kind, lambda: art in page.driver.execute_script(HOUSE_ART_IN))
        time.sleep(0.3)  # a frame with the decoded art
        shown = ad()
        if way_out in shown:
            raise Failed("the %s ad shows its %s before its countdown ran out: %r" % (kind, way_out, shown))
        counting = page.shot("03-%s" % kind)
        card = page.region(inner(shown["card"]))
        page.check(counting, "varied", card, "changed", level, card)
        cards[kind] = (counting, card)
        page.wait_for("the %s ad's %s" % (kind, way_out), lambda: way_out in ad(), seconds=15)
        time.sleep(0.3)
        shown = ad()
        ready = page.shot("03-%s-%s" % (kind, way_out))
        button = page.region(shown[way_out])
        page.check(ready, "varied", button, "changed", counting, button, "varied", card)
        print("%s: the %s house ad shows its painted card and its %s" % (name, kind, way_out))
        box = shown[way_out]
        page.tap((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
        page.wait_for("the %s ad closed" % kind, lambda: ad() == {}, seconds=10)
    (first, card), (second, _) = cards["interstitial"], cards["rewarded"]
    page.check(second, "changed", first, card)
    page.wait_for("the level after the ads", lambda: page.zones_left() and page.button("ButtonExit"))
    page.wait_for("a still level after the ads", page.settled)


def set_visibility(page, state):
    """The page told it is hidden or shown, as when its tab is left or taken again."""
    page.driver.execute_script(
        "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => arguments[0]});"
        "Object.defineProperty(document, 'hidden', {configurable: true, get: () => arguments[0] === 'hidden'});"
        "document.dispatchEvent(new Event('visibilitychange'));", state)


# Phones with a notch or rounded corners, emulated: the canvas sits inside the safe areas, and
# every button, zone and picture the game reports lies inside it.
NOTCHES = [
    ("portrait", 390, 844, {"top": 47, "topMax": 47, "left": 0, "leftMax": 0, "bottom": 34, "bottomMax": 34,
                            "right": 0, "rightMax": 0}),
    ("landscape", 844, 390, {"top": 0, "topMax": 0, "left": 47, "leftMax": 47, "bottom": 21, "bottomMax": 21,
                             "right": 47, "rightMax": 47}),
]


def safe_areas(viewport):
    for name, width, height, insets in NOTCHES:
        phone = dict(viewport, name="notch-" + name, width=width, height=height, ratio=3.0, touch=True)
        page = Page(phone, OUT)
        try:
            try:
                page.cdp("Emulation.setSafeAreaInsetsOverride", insets=insets)
            except Exception as e:  # an older Chromium
                print("skip: safe areas: this Chromium cannot emulate them (%s)" % str(e).splitlines()[0])
                return
            page.driver.get(URL)
            page.accept_consent()
            page.wait_for("a still menu", page.settled)
            safe = [insets["left"], insets["top"], width - insets["right"], height - insets["bottom"]]
            box = page.driver.execute_script(
                "const r = document.getElementById('canvas').getBoundingClientRect();"
                "return [r.left, r.top, r.right, r.bottom];")
            if [round(v) for v in box] != safe:
                raise Failed("%s: the canvas is at %r, not inside the safe areas %r" % (name, box, safe))

            def inside(screen):
                report = page.report()
                for group in ("buttons", "zones"):
                    for key, (x, y) in report.get(group, {}).items():
                        if not (safe[0] <= x <= safe[2] and safe[1] <= y <= safe[3]):
                            raise Failed("%s, %s: %s at (%d, %d) is outside the safe areas %r" %
                                         (name, screen, key, x, y, safe))
                for key in ("ImagePictureA", "ImagePictureB"):
                    if key in report.get("rects", {}):
                        l, t, r, b = report["rects"][key]
                        if l < safe[0] - 1 or t < safe[1] - 1 or r > safe[2] + 1 or b > safe[3] + 1:
                            raise Failed("%s, %s: %s %r reaches outside the safe areas %r" %
                                         (name, screen, key, report["rects"][key], safe))
            inside("the menu")
            page.press("ButtonPlay")
            page.wait_for("the level", lambda: page.zones_left() and page.button("ButtonExit"), seconds=40)
            page.wait_for("a still level", page.settled)
            page.shot("10-level")
            inside("the level")
            print("%s: every control and picture inside the safe areas" % phone["name"])
        finally:
            page.close()


def cannot_run(viewport):
    """A browser that cannot compile the wasm (as engines without a feature it needs), or has no
    WebAssembly at all: a sentence in words in place of the loading line, never a frozen loader."""
    cases = [
        ("the wasm does not compile",
         "WebAssembly.instantiateStreaming = undefined;"
         "WebAssembly.instantiate = () => Promise.reject(new WebAssembly.CompileError('unknown opcode'));"),
        ("no WebAssembly", "delete window.WebAssembly;"),
    ]
    for what, breaking in cases:
        page = Page(viewport, OUT)
        try:
            page.cdp("Page.addScriptToEvaluateOnNewDocument", source=breaking)
            page.expected_errors = ["unknown opcode", "Aborted", "WebAssembly", "wasm"]
            page.driver.get(URL)
            told = lambda: page.driver.execute_script(
                "const s = document.getElementById('status');"
                "return s && s.className === 'stopped' && s.offsetHeight > 0 ? s.textContent : null")
            page.wait_for("the page to say it cannot run (%s)" % what, told, seconds=20)
            text = told()
            if "cannot run in this browser" not in text or "Safari 16" not in text:
                raise Failed("%s: the page says %r" % (what, text))
            print("%s: %s: the page says so in words" % (viewport["name"], what))
        finally:
            page.close()


def fresh_settings(value):
    return json.loads(value) == {}


def fresh_outbox(value):
    # The lines of a fresh outbox: none yet, or the events sent since the start.
    return all(isinstance(json.loads(line).get("name"), str) for line in value.splitlines())


def fresh_reminders(value):
    stored = json.loads(value)
    return isinstance(stored.get("channels"), list) and isinstance(stored.get("scheduled"), list)


# A stored value that no longer reads back, for each store: reported, kept aside, and a fresh
# value in its place; the game starts as for a new player (the settings) or goes on as it was.
DAMAGED = [
    ("tandrel.settings", '{"Progress": 7, "Music', fresh_settings, True),
    ("tandrel.analytics", '{"name":"start","params":[],"time":"2026-12-24T05:00:00"}\n{"name":"lev', fresh_outbox,
     False),
    ("tandrel.reminders", '{"channels":[{"id":"daily"}],"scheduled":[]}', fresh_reminders, False),
]


def damaged_values(viewport):
    for key, broken, fresh, new_player in DAMAGED:
        page = Page(viewport, OUT)
        try:
            page.driver.get(URL)
            page.wait_for("the first frame", lambda: page.driver.execute_script("return window.tandrel.firstFrameAt"))
            page.accept_consent()
            page.driver.execute_script("localStorage.setItem(arguments[0], arguments[1])", key, broken)
            page.expected_errors = ['"%s" are damaged' % key]
            page.driver.refresh()
            page.wait_for("the first frame after the reload",
                          lambda: page.driver.execute_script("return window.tandrel.firstFrameAt"))
            page.wait_for("a screen after the reload", lambda: page.report().get("buttons"))
            page.drain_console()
            if not any('"%s" are damaged' % key in e["message"].replace('\\"', '"') and e["level"] == "SEVERE"
                       for e in page.console):
                raise Failed("no error line about the damaged " + key)
            aside = page.driver.execute_script("return localStorage.getItem(arguments[0])", key + ".damaged")
            if aside != broken:
                raise Failed("the damaged %s was not kept aside: %r" % (key, aside))
            now = page.driver.execute_script("return localStorage.getItem(arguments[0])", key)
            if now is None or not fresh(now):
                raise Failed("%s did not start afresh: %r" % (key, now))
            if bool(page.button("ButtonAccepted")) != new_player:
                raise Failed("with %s damaged the game %s the consent panel" %
                             (key, "does not show" if new_player else "shows"))
            print("%s: damaged %s reported, kept aside, and started afresh" % (viewport["name"], key))
        finally:
            page.close()


def typing(viewport):
    """The keyboard types into a text field: the debug panel's level entry, opened by its taps,
    takes Backspaces and digits, and its level is stored."""
    page = Page(viewport, OUT)
    try:
        page.driver.get(URL)
        page.accept_consent()
        page.wait_for("a still menu", page.settled)
        debug_level(page, 12, shot="09-typed")
        page.wait_for("the level typed to be stored", lambda: page.settings().get("Progress") == 11)
        print("%s: typed into the level entry, and level 12 stored" % viewport["name"])
    finally:
        page.close()


FILL_STORAGE = """
let size = 1 << 24;
while (size > 0) {
  try { localStorage.setItem('filler', localStorage.getItem('filler') + 'x'.repeat(size)); } catch (e) { size >>= 1; }
}
return localStorage.getItem('filler').length;
"""


def full_storage(viewport):
    """localStorage full: a write it refuses is an error line, the value stored before stays, and
    the game goes on."""
    page = Page(viewport, OUT)
    try:
        page.driver.get(URL)
        page.accept_consent()
        page.wait_for("a still menu", page.settled)
        stored = lambda key: page.driver.execute_script("return localStorage.getItem(arguments[0])", key)
        outbox, settings = stored("tandrel.analytics"), stored("tandrel.settings")
        page.driver.execute_script("localStorage.setItem('filler', '')")
        filled = page.driver.execute_script(FILL_STORAGE)
        page.expected_errors = ["takes no more events", "the settings could not be stored",
                                "the reminders could not be stored"]
        # The debug panel's opening is an analytics event.
        for _ in range(7):
            page.press("DebugShowHiddenPanel")
            time.sleep(0.15)
        page.wait_for("the debug panel", lambda: page.button("DebugLevelsWin"))
        time.sleep(0.3)
        page.drain_console()
        said = [e["message"] for e in page.console]
        if not any("takes no more events" in m and "QuotaExceededError" in m for m in said):
            raise Failed("no error line about the full outbox; the console said:\n" + "\n".join(said))
        if stored("tandrel.analytics") != outbox or stored("tandrel.settings") != settings:
            raise Failed("a refused write changed what was stored before")
        # Told on the page, in words, once.
        notice = lambda: page.driver.execute_script(
            "const n = document.getElementById('notice'); return n && n.offsetHeight > 0 ? n.textContent : null")
        told = notice()
        if not told or "cannot save in this browser" not in told:
            raise Failed("the full storage is not told on the page: %r" % told)
        # And the game goes on: the panel's buttons answer (the ads switch is a setting, refused).
        page.expected_errors.append("not saved")
        page.press("DebugNoAds")
        page.wait_for("the menu again", lambda: not page.button("DebugLevelsWin") and page.button("ButtonPlay"),
                      seconds=15)
        # The page left (hidden) with the setting still refused: told on the page.
        page.driver.execute_script(
            "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});"
            "document.dispatchEvent(new Event('visibilitychange'));")
        page.wait_for("the unsaved settings told", lambda: "could not save your progress" in (notice() or ""),
                      seconds=5)
        # Room again: the pending setting is stored at the next hide.
        page.driver.execute_script("localStorage.removeItem('filler');"
                                   "Object.defineProperty(document, 'visibilityState', {configurable: true, "
                                   "get: () => 'visible'});document.dispatchEvent(new Event('visibilitychange'));"
                                   "Object.defineProperty(document, 'visibilityState', {configurable: true, "
                                   "get: () => 'hidden'});document.dispatchEvent(new Event('visibilitychange'));")
        page.wait_for("the pending setting stored", lambda: "na" in page.settings())
        print("%s: localStorage full (%d bytes of filler): refused writes reported, the stored values kept" %
              (viewport["name"], filled))
    finally:
        page.close()


def odd_settings_value(viewport):
    """One odd value among good settings (a fraction as the progress, an object under a key the
    game does not know): set aside alone, reported, and the player keeps the consent and every
    other key."""
    page = Page(viewport, OUT)
    try:
        page.driver.get(URL)
        page.accept_consent()
        page.wait_for("a still menu", page.settled)
        stored = page.settings()
        if "CCPAStatus" not in stored:
            raise Failed("no consent stored: " + json.dumps(stored))
        broken = dict(stored, Progress="50", later={"a": [1, 2, {}]}, Music=1.5)
        page.driver.execute_script("localStorage.setItem('tandrel.settings', arguments[0])", json.dumps(broken))
        page.expected_errors = ['"tandrel.settings" hold values of no kind they take']
        page.driver.refresh()
        page.wait_for("the first frame after the reload",
                      lambda: page.driver.execute_script("return window.tandrel.firstFrameAt"))
        page.wait_for("a screen after the reload", lambda: page.report().get("buttons"))
        page.wait_for("a still screen after the reload", page.settled)
        page.drain_console()
        if page.button("ButtonAccepted"):
            raise Failed("one odd value started a new game: the consent panel is back")
        aside = json.loads(page.driver.execute_script("return localStorage.getItem('tandrel.settings.damaged')")
                           or "null")
        if aside != {"later": {"a": [1, 2, {}]}, "Music": 1.5}:
            raise Failed("not the odd values alone kept aside: %r" % aside)
        now = page.settings()
        if now.get("CCPAStatus") != stored["CCPAStatus"] or now.get("Progress") != "50" or "later" in now:
            raise Failed("the good keys were not kept as they were: %r" % now)
        print("%s: odd settings values set aside alone, every good key kept" % viewport["name"])
    finally:
        page.close()


def debug_level(page, level, shot=None):
    """Opens the debug panel and sets the level to `level` (as the player sees it), typed into
    its level entry; `shot` names a screenshot of the typed entry."""
    for _ in range(7):
        page.press("DebugShowHiddenPanel")
        time.sleep(0.15)
    page.wait_for("the debug panel", lambda: page.button("DebugLevelsWin") and
                  "DebugLevelTextIF" in page.report().get("rects", {}))
    left, top, right, bottom = page.report()["rects"]["DebugLevelTextIF"]
    page.tap((left + right) / 2, (top + bottom) / 2)
    time.sleep(0.2)
    ActionChains(page.driver).send_keys(Keys.BACKSPACE * 3 + str(level)).perform()
    time.sleep(0.2)
    if shot:
        page.shot(shot)
    page.press("DebugLevelsWin")


def outbox_lines(page):
    return page.driver.execute_script("""
        const key = 'tandrel.analytics';
        let all = '';
        for (const n of JSON.parse(localStorage.getItem(key + '.chunks') || '[]'))
          all += localStorage.getItem(key + '.' + n) || '';
        return all + (localStorage.getItem(key) || '');""").splitlines()


def two_tabs(viewport):
    """Two tabs of the page in one browser: the first sets the progress far on (the debug
    panel's level), the second, which read the progress before, wins its level: the progress
    never goes back, and the analytics events of both tabs are all kept."""
    page = Page(viewport, OUT)
    try:
        page.driver.get(URL)
        page.accept_consent()
        page.wait_for("a still menu", page.settled)
        first = page.driver.current_window_handle
        page.driver.switch_to.new_window("tab")
        second = page.driver.current_window_handle
        page.driver.get(URL)
        page.wait_for("the menu in the second tab", lambda: page.report().get("scene") == "Menu" and
                      page.button("ButtonPlay"))
        page.wait_for("a still menu in the second tab", page.settled)

        page.driver.switch_to.window(first)
        before = outbox_lines(page)
        debug_level(page, 12)
        page.wait_for("the level set in the first tab", lambda: page.settings().get("Progress") == 11)
        page.wait_for("the menu again in the first tab", lambda: page.button("ButtonPlay") and
                      not page.button("DebugLevelsWin"), seconds=15)
        first_events = outbox_lines(page)

        page.driver.switch_to.window(second)
        page.press("ButtonPlay")
        page.wait_for("the level in the second tab", lambda: page.zones_left() and page.button("ButtonExit"))
        page.wait_for("a still level in the second tab", page.settled)
        while page.zones_left():
            zone = page.zones_left()[0]
            x, y = page.report()["zones"][zone]
            page.tap(x, y)
            page.wait_for(zone + " to be found", lambda: zone not in page.report().get("zones", {}))
        page.wait_for("the win panel in the second tab", lambda: "PanelWin" in page.report().get("rects", {}))
        time.sleep(0.5)
        page.drain_console()
        progress = page.settings().get("Progress")
        if progress != 11:
            raise Failed("the second tab's win took the progress from 11 to %r" % progress)
        after = outbox_lines(page)
        lost = [line for line in first_events if line not in after]
        if lost or len(after) <= len(first_events) or len(first_events) <= len(before):
            raise Failed("analytics events lost with two tabs: %d before, %d after the first tab, %d after the "
                         "second; lost: %r" % (len(before), len(first_events), len(after), lost))
        if not any(json.loads(line).get("name") == "level_end" for line in after[len(first_events):]):
            raise Failed("the second tab's win is not in the outbox")
        print("%s: two tabs: the progress stayed at %d over the other tab's win, %d events kept" %
              (viewport["name"], progress, len(after)))
    finally:
        page.close()


class ServerWithNextBuild:
    """SITE_DIR served on a free localhost port; once `next` is set, its service worker is that of
    a new build (another build name, the same shell)."""

    def __init__(self):
        owner = self
        self.next = False

        class Handler(serve_web.Handler):
            def do_GET(self):
                if owner.next and self.path.split("?")[0] == "/sw.js":
                    with open(os.path.join(SITE, "sw.js"), encoding="utf-8") as f:
                        text = f.read()
                    body = text.replace('const BUILD = "', 'const BUILD = "next-', 1).encode()
                    self.send_response(200)
                    self.send_header("Content-Type", "text/javascript")
                    self.send_header("Cache-Control", "no-cache")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                else:
                    super().do_GET()

        self.server = serve_web.server(SITE, 0, Handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def cache_names(page):
    return json.loads(page.driver.execute_async_script(
        "const done = arguments[0]; caches.keys().then((names) => done(JSON.stringify(names.sort())));"))


def offline(viewport):
    """Installable, and after a first visit the menu and the level played work with the network
    off (DevTools' offline emulation); a new build's service worker replaces the old caches."""
    server = ServerWithNextBuild()
    page = Page(viewport, OUT)
    try:
        page.driver.get(server.url)
        page.accept_consent()
        page.wait_for("a still menu", page.settled)
        page.wait_for("the service worker in control",
                      lambda: page.driver.execute_script("return !!navigator.serviceWorker.controller"), seconds=30)
        errors = page.cdp("Page.getInstallabilityErrors").get("installabilityErrors")
        if errors:
            raise Failed("not installable: %r" % errors)
        page.press("ButtonPlay")
        page.wait_for("the level", lambda: page.zones_left() and page.button("ButtonExit"), seconds=40)
        page.wait_for("a still level", page.settled)
        played = page.report()["rects"]
        page.press("ButtonExit")
        page.wait_for("the menu again", lambda: page.report().get("scene") == "Menu" and page.button("ButtonPlay"),
                      seconds=20)

        page.cdp("Network.enable")
        page.cdp("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
        page.expected_errors = ["Failed to load resource", "ERR_INTERNET_DISCONNECTED", "cannot fetch"]
        page.driver.refresh()
        page.wait_for("the first frame offline",
                      lambda: page.driver.execute_script("return window.tandrel.firstFrameAt"), seconds=30)
        page.wait_for("the menu offline", lambda: page.report().get("scene") == "Menu" and page.button("ButtonPlay"),
                      seconds=30)
        page.wait_for("a still menu offline", page.settled)
        page.press("ButtonPlay")
        page.wait_for("the level offline", lambda: page.zones_left() and page.button("ButtonExit"), seconds=40)
        page.wait_for("a still level offline", page.settled)
        shot = page.shot("11-offline-level")
        rects = page.report()["rects"]
        page.check(shot, "not-blank", "varied", page.region(rects["ImagePictureA"]), "varied",
                   page.region(rects["ImagePictureB"]))
        if rects.get("ImagePictureA") != played.get("ImagePictureA"):
            print("%s: offline level laid out at %r (online %r)" % (viewport["name"], rects.get("ImagePictureA"),
                                                                   played.get("ImagePictureA")))
        page.cdp("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)

        before = cache_names(page)
        server.next = True
        page.driver.execute_async_script(
            "const done = arguments[0]; navigator.serviceWorker.getRegistration().then((r) => r.update())"
            ".then(() => done(), (e) => done(String(e)));")
        page.wait_for("the new build's caches alone",
                      lambda: cache_names(page) and all("-next-" in n for n in cache_names(page)), seconds=30)
        after = cache_names(page)
        print("%s: installable; offline after a first visit: the menu and the level played; a new build's "
              "caches %r replaced %r" % (viewport["name"], after, before))
    finally:
        page.close()
        server.close()


class ServerWithout:
    """SITE_DIR served on a free localhost port, but for one file, which answers 404."""

    def __init__(self, missing):
        class Handler(serve_web.Handler):
            def do_GET(self):
                if self.path.split("?")[0] == "/" + missing:
                    self.send_error(404, "left out on purpose")
                else:
                    super().do_GET()

        self.server = serve_web.server(SITE, 0, Handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def missing_content(viewport):
    """A level's file the server does not give: its error line, and the game goes on as it does
    on the desktop with the file missing (a missing photo leaves its picture empty; a missing
    level is skipped for the next)."""
    cases = [
        ("content/Photos/p_0000a.jpg", ["Ошибка при загрузке картинки Photos/p_0000a"]),
        ("content/Pictures/Picture_0000.json", ["Ошибко загрузки игровой сценки Pictures/Picture_0000"]),
    ]
    for missing, lines in cases:
        server = ServerWithout(missing)
        page = Page(viewport, OUT)
        try:
            page.expected_errors = ["cannot fetch " + missing + ": HTTP 404", missing + " - Failed to load resource",
                                    "Ошибко загрузки игровой сценки", "Ошибка при загрузке картинки"]
            page.driver.get(server.url)
            page.accept_consent()
            page.wait_for("a still menu", page.settled)
            page.press("ButtonPlay")
            page.wait_for("a level open", lambda: page.zones_left() and page.button("ButtonExit"))
            page.wait_for("a still level", page.settled)
            page.drain_console()
            said = [e["message"] for e in page.console]
            # Each an error line (an info line escapes the console rule above).
            errors = [e["message"] for e in page.console if e["level"] == "SEVERE"]
            for line in ["cannot fetch " + missing + ": HTTP 404"] + lines:
                if not any(line in m for m in errors):
                    raise Failed("no error line %r with %s missing; the console said:\n%s" %
                                 (line, missing, "\n".join(said)))
            page.shot("08-missing-" + os.path.basename(missing))
            # Still running: the level's buttons answer.
            page.press("ButtonExit")
            page.wait_for("the menu again", lambda: "ImageP" in page.report().get("buttons", {}) and
                          page.button("ButtonPlay"))
            print("%s: %s missing on the server: reported, and the game goes on" % (viewport["name"], missing))
        finally:
            page.close()
            server.close()


def main():
    os.makedirs(OUT, exist_ok=True)
    failed = False
    for viewport in VIEWPORTS:
        try:
            play(viewport)
            print("%s: PASS" % viewport["name"])
        except Failed as e:
            print("%s: FAIL: %s" % (viewport["name"], e))
            failed = True
    # The cases after a new player's game, each on the desktop viewport.
    for name, case in (("safe areas", safe_areas), ("offline", offline), ("cannot run", cannot_run), ("damaged values", damaged_values), ("odd settings value", odd_settings_value),
                       ("two tabs", two_tabs), ("full storage", full_storage), ("typing", typing),
                       ("missing content", missing_content)):
        try:
            case(VIEWPORTS[1])
        except Failed as e:
            print("%s: FAIL: %s" % (name, e))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
