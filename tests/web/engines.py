#!/usr/bin/env python3
"""The browser build in the other engines players use, each on its own, in parallel.

    engines.py SITE_DIR [ENGINE...]     (ENGINE: firefox, webkitgtk, wpe; all by default)

- firefox: Firefox ESR, headless, driven over its own Marionette protocol (JSON over TCP; no
  geckodriver): a new player's consent, the menu, a level played to its win panel with real
  mouse input, then the browser's back button, which goes back to the menu.
- webkitgtk: WebKitGTK (the engine of current Safari) in a GTK window under Xvfb, from Python
  (gi): the same level played with real mouse input (xdotool), and back to the menu.
- wpe: WPE WebKit's cog (a Safari-16-era engine, no WebAssembly tail calls), headless: the page
  loads and draws its first screen (the consent panel), read back through a probe page that
  reports to the test's server.
Each engine missing on the machine is skipped (scripts/setup installs them); the exit status
is 1 when any engine that ran failed, 77 when none could run.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

import importlib.machinery
import types

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("serve_web", os.path.join(HERE, "..", "..", "scripts", "serve-web"))
serve_web = types.ModuleType("serve_web")
_loader.exec_module(serve_web)

SITE = sys.argv[1] if len(sys.argv) > 1 else "build/web/site"
WIDTH, HEIGHT = 1024, 700


class Failed(Exception):
    pass


class Skipped(Exception):
    pass


# A page beside the game that loads it in a frame and reports what it drew: for a browser that
# offers no way to run a script in its page from outside (cog).
PROBE = b"""<!doctype html><html><head><meta charset="utf-8"><title>probe</title>
<style>html,body{margin:0;height:100%}iframe{border:0;width:100%;height:100%}</style></head><body>
<iframe id="game" src="./"></iframe><script>
const started = Date.now();
const report = (what) => fetch('__report', {method: 'POST', body: JSON.stringify(what)});
const look = () => {
  const w = document.getElementById('game').contentWindow;
  let state = {};
  try {
    const d = w.document, status = d.getElementById('status');
    state.status = status ? status.textContent : null;
    state.stopped = !!(status && status.className === 'stopped');
    state.firstFrame = w.tandrel && w.tandrel.firstFrameAt;
    if (state.firstFrame) {
      state.report = w.tandrel.zones();
      const c = d.getElementById('canvas');
      const copy = d.createElement('canvas');
      copy.width = 64; copy.height = 64;
      const g = copy.getContext('2d');
      g.drawImage(c, 0, 0, 64, 64);
      const px = g.getImageData(0, 0, 64, 64).data, colours = new Set();
      for (let i = 0; i < px.length; i += 4) colours.add((px[i] >> 4) + ',' + (px[i + 1] >> 4) + ',' + (px[i + 2] >> 4));
      state.colours = colours.size;
    }
  } catch (e) { state.error = String(e); }
  state.seconds = (Date.now() - started) / 1000;
  const buttons = state.report && state.report.buttons || {};
  if ((state.firstFrame && buttons.ButtonAccepted && state.colours > 8) || state.stopped || state.seconds > 90) report(state);
  else setTimeout(look, 250);
};
setTimeout(look, 250);
</script></body></html>"""


class Server:
    """The site on a free localhost port, with the probe page and its report."""

    def __init__(self):
        reports = self.reports = []

        class Handler(serve_web.Handler):
            def do_GET(self):
                if self.path == "/__probe.html":
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html; charset=utf-8")
                    self.send_header("Content-Length", str(len(PROBE)))
                    self.end_headers()
                    self.wfile.write(PROBE)
                else:
                    super().do_GET()

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                reports.append(json.loads(body or b"{}"))
                self.send_response(204)
                self.end_headers()

        self.httpd = serve_web.server(SITE, 0, Handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def wait_for(what, test, seconds=60, last=lambda: ""):
    end = time.time() + seconds
    while time.time() < end:
        try:
            if test():
                return
        except Failed:
            raise
        except Exception:  # the page is still loading
            pass
        time.sleep(0.2)
    raise Failed("timed out waiting for %s %s" % (what, last()))


def play_level(name, js, click, back):
    """The shared walk: consent, menu, a level to its win panel, back to the menu. `js(expr)`
    evaluates an expression in the page and gives its JSON value, `click(x, y)` is a real click
    at page coordinates (CSS pixels), `back()` the browser's back button."""
    report = lambda: json.loads(js("JSON.stringify(window.tandrel ? window.tandrel.zones() : {})") or "{}")
    last = lambda: "; last report: " + json.dumps(report())
    button = lambda key: report().get("buttons", {}).get(key)
    zones = lambda: sorted(z for z in report().get("zones", {}) if z.endswith("a"))

    def still():
        before = report()
        time.sleep(0.7)
        return before == report()

    def press(key):
        at = button(key)
        if not at:
            raise Failed("%s: %s is not on screen" % (name, key))
        click(at[0], at[1])

    wait_for("the first frame", lambda: js("window.tandrel && window.tandrel.firstFrameAt"), 90, last)
    wait_for("the consent panel", lambda: button("ButtonAccepted"), 60, last)
    wait_for("a still screen", still, 30, last)
    press("ButtonAccepted")
    wait_for("the menu", lambda: report().get("scene") == "Menu" and button("ButtonPlay"), 30, last)
    wait_for("a still menu", still, 30, last)
    if button("ButtonQuit"):
        raise Failed("%s: the menu shows a Quit button" % name)
    press("ButtonPlay")
    wait_for("the level", lambda: zones() and button("ButtonExit"), 60, last)
    wait_for("a still level", still, 30, last)
    found = 0
    while zones():
        zone = zones()[0]
        x, y = report()["zones"][zone]
        click(x, y)
        wait_for(zone + " to be found", lambda: zone not in report().get("zones", {}), 15, last)
        found += 1
        if found > 5:
            raise Failed("%s: more than five differences" % name)
    wait_for("the win panel", lambda: "PanelWin" in report().get("rects", {}) and button("ButtonNext"), 30, last)
    back()
    wait_for("the menu after the browser's back", lambda: report().get("scene") == "Menu" and button("ButtonPlay"),
             30, last)
    if "127.0.0.1" not in js("JSON.stringify(location.href)"):
        raise Failed("%s: the browser's back left the page" % name)
    return found


# --- Firefox over Marionette -------------------------------------------------------------------

class Marionette:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.buffer = b""
        self.next_id = 0
        self.read()  # the greeting

    def read(self):
        while b":" not in self.buffer:
            self.buffer += self.recv()
        length, _, rest = self.buffer.partition(b":")
        n = int(length)
        while len(rest) < n:
            rest += self.recv()
        self.buffer = rest[n:]
        return json.loads(rest[:n])

    def recv(self):
        data = self.sock.recv(65536)
        if not data:
            raise Failed("firefox: Marionette closed the connection")
        return data

    def send(self, command, params=None):
        self.next_id += 1
        body = json.dumps([0, self.next_id, command, params or {}]).encode()
        self.sock.sendall(str(len(body)).encode() + b":" + body)
        while True:
            message = self.read()
            if message[0] == 1 and message[1] == self.next_id:
                if message[2]:
                    raise Failed("firefox: %s: %s" % (command, message[2].get("message", message[2])))
                return message[3]


def firefox(server):
    binary = shutil.which("firefox-esr") or shutil.which("firefox")
    if not binary:
        raise Skipped("firefox-esr is not installed")
    profile = tempfile.mkdtemp(prefix="tandrel-firefox-")
    port = free_port()
    with open(os.path.join(profile, "user.js"), "w") as f:
        f.write('user_pref("marionette.port", %d);\n' % port)
        f.write('user_pref("browser.shell.checkDefaultBrowser", false);\n')
        f.write('user_pref("datareporting.policy.dataSubmissionEnabled", false);\n')
        f.write('user_pref("media.autoplay.default", 0);\n')
    proc = subprocess.Popen([binary, "--headless", "--marionette", "--no-remote", "--profile", profile,
                             "--window-size=%d,%d" % (WIDTH, HEIGHT), "about:blank"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        client = None
        end = time.time() + 60
        while client is None:
            try:
                client = Marionette(port)
            except OSError:
                if time.time() > end or proc.poll() is not None:
                    raise Failed("firefox: Marionette did not answer on port %d" % port)
                time.sleep(0.3)
        client.send("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        client.send("WebDriver:SetWindowRect", {"width": WIDTH, "height": HEIGHT})
        client.send("WebDriver:Navigate", {"url": server.url})

        def js(expr):
            return client.send("WebDriver:ExecuteScript", {"script": "return " + expr + ";", "args": []})["value"]

        def click(x, y):
            client.send("WebDriver:PerformActions", {"actions": [{
                "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                            {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 60},
                            {"type": "pointerUp", "button": 0}]}]})
            client.send("WebDriver:ReleaseActions")

        found = play_level("firefox", js, click, lambda: client.send("WebDriver:Back"))
        client.send("WebDriver:DeleteSession")
        return "a level played (%d differences), back to the menu" % found
    finally:
        proc.terminate()
        try:
            proc.wait(15)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(profile, ignore_errors=True)


# --- WebKitGTK under Xvfb ----------------------------------------------------------------------

WEBKITGTK_DRIVER = r'''
import json, sys
import gi
gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2

# The window runs its main loop all the time (the page's animation frames come from it); the
# test's asks arrive on standard input, one JSON line each, and are answered on standard output.
url, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
window = Gtk.Window()
window.set_default_size(width, height)
window.move(0, 0)
view = WebKit2.WebView()
window.add(view)
window.show_all()
view.load_uri(url)

def answer(out):
    sys.stdout.write(json.dumps(out) + "\n")
    sys.stdout.flush()

def asked(channel, condition):
    line = sys.stdin.readline()
    if not line:
        Gtk.main_quit()
        return False
    ask = json.loads(line)
    if ask["do"] == "js":
        def done(view, result):
            try:
                value = view.evaluate_javascript_finish(result)
                answer({"value": json.loads(value.to_json(0) or "null") if value is not None else None})
            except Exception as e:
                answer({"error": str(e)})
        view.evaluate_javascript(ask["expr"], -1, None, None, None, done)
    elif ask["do"] == "back":
        view.go_back()
        answer({})
    elif ask["do"] == "where":
        x, y = window.get_position()
        alloc = view.get_allocation()
        answer({"value": [x + alloc.x, y + alloc.y]})
    else:
        answer({"error": "no such ask"})
    return True

GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, asked)
Gtk.main()
'''


def webkitgtk(server):
    try:
        import gi  # noqa: F401
        gi.require_version("WebKit2", "4.1")
    except (ImportError, ValueError):
        raise Skipped("python3-gi and gir1.2-webkit2-4.1 are not installed")
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        raise Skipped("Xvfb or xdotool is not installed")
    display = ":%d" % (100 + os.getpid() % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "%dx%dx24" % (WIDTH + 100, HEIGHT + 100), "-nolisten",
                             "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, WEBKIT_DISABLE_COMPOSITING_MODE="1", GDK_BACKEND="x11")
    driver = None
    try:
        time.sleep(1)
        driver = subprocess.Popen([sys.executable, "-c", WEBKITGTK_DRIVER, server.url, str(WIDTH), str(HEIGHT)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True, env=env)
        lock = threading.Lock()

        def ask(what):
            with lock:
                driver.stdin.write(json.dumps(what) + "\n")
                driver.stdin.flush()
                while True:
                    line = driver.stdout.readline()
                    if not line:
                        raise Failed("webkitgtk: the browser stopped")
                    line = line.strip()
                    if line.startswith("{"):
                        try:
                            answer = json.loads(line)
                        except ValueError:
                            continue  # a console line
                        if "error" in answer:
                            raise RuntimeError(answer["error"])
                        return answer.get("value")

        def js(expr):
            return ask({"do": "js", "expr": expr})

        def click(x, y):
            left, top = ask({"do": "where"})
            subprocess.run(["xdotool", "mousemove", str(int(left + x)), str(int(top + y)), "click", "1"], env=env,
                           check=True)

        found = play_level("webkitgtk", js, click, lambda: ask({"do": "back"}))
        return "a level played (%d differences), back to the menu" % found
    finally:
        if driver:
            driver.kill()
            driver.wait()
        xvfb.terminate()
        xvfb.wait()


# --- WPE WebKit's cog ----------------------------------------------------------------------------

def wpe(server):
    binary = shutil.which("cog")
    if not binary:
        raise Skipped("cog is not installed")
    home = tempfile.mkdtemp(prefix="tandrel-cog-")
    env = dict(os.environ, HOME=home, XDG_CACHE_HOME=home, XDG_DATA_HOME=home)
    proc = subprocess.Popen([binary, "-P", "headless", server.url + "__probe.html"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env)
    try:
        wait_for("cog's report", lambda: server.reports or proc.poll() is not None, 120)
        if not server.reports:
            raise Failed("wpe: cog stopped (status %s) before the page reported" % proc.returncode)
        got = server.reports[0]
        if got.get("stopped"):
            raise Failed("wpe: the page says it cannot run: %r" % got.get("status"))
        if not got.get("firstFrame"):
            raise Failed("wpe: no first frame in %.0f s: %r" % (got.get("seconds", 0), got))
        if not (got.get("report", {}).get("buttons", {}).get("ButtonAccepted") and got.get("colours", 0) > 8):
            raise Failed("wpe: the first screen is not drawn: %r" % got)
        return "first frame %.0f ms after the navigation, the consent panel drawn (%d colours)" % (
            got["firstFrame"], got["colours"])
    finally:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(home, ignore_errors=True)


ENGINES = {"firefox": firefox, "webkitgtk": webkitgtk, "wpe": wpe}


def main():
    chosen = sys.argv[2:] or list(ENGINES)
    results = {}

    def run(name):
        server = Server()
        try:
            results[name] = ("PASS", ENGINES[name](server))
        except Skipped as e:
            results[name] = ("skip", str(e))
        except Failed as e:
            results[name] = ("FAIL", str(e))
        except Exception as e:  # a driver's own failure
            results[name] = ("FAIL", "%s: %r" % (name, e))
        finally:
            server.close()

    threads = [threading.Thread(target=run, args=(name,)) for name in chosen]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for name in chosen:
        status, text = results[name]
        print("%s: %s: %s" % (name, status, text))
    if any(status == "FAIL" for status, _ in results.values()):
        return 1
    return 0 if any(status == "PASS" for status, _ in results.values()) else 77


if __name__ == "__main__":
    sys.exit(main())
