#include "hosts/web/web_page.h"

#include <emscripten.h>

#include <string>

// The page's side: the canvas, the pictures the browser decoded, Web Audio, localStorage.
// Pictures and clips are known by a number; their bytes are read from the content the page
// was given and decoded by the browser, and they are drawn once decoded.
// NOLINTBEGIN: the JavaScript below is not C++
// clang-format off
EM_JS(void, tandrel_js_init, (), {
    const page = globalThis.tandrelPage = globalThis.tandrelPage || {};
    page.canvas = document.getElementById("canvas");
    page.ctx = page.canvas.getContext("2d", {alpha : false});
    page.pictures = new Map();
    page.tinted = new Map();
    page.clips = new Map();
    page.voices = new Map();
    page.audio = null;
    page.measures = new Map();
    // Counts what changes the canvas's pixels outside the game's drawing calls: a picture
    // decoded (or broken), the canvas resized, a font loaded, the context given back.
    page.generation = 0;
    if (document.fonts) document.fonts.addEventListener("loadingdone", () => ++page.generation);
    page.canvas.addEventListener("contextrestored", () => ++page.generation);
    // The files left on the server (content-index.js): "Photos/p_0007a" -> ["p_0007a.jpg"].
    page.lazy = new Map();
    const index = globalThis.tandrelLazyContent || {};
    for (const dir of Object.keys(index)) {
        for (const name of index[dir]) {
            if (!name) continue;
            const dot = name.lastIndexOf(".");
            const path = dir + "/" + (dot > 0 ? name.substring(0, dot) : name);
            if (!page.lazy.has(path)) page.lazy.set(path, []);
            page.lazy.get(path).push(name);
        }
    }
    page.content = new Map();  // resource path -> {settled}: asked for, then in or missing
    page.soundBytes = new Map();  // sound file -> Promise of its bytes, fetched once
    page.soundFile = file => {
        let bytes = page.soundBytes.get(file);
        if (!bytes) {
            const slash = file.lastIndexOf("/");
            const url = file.substring(1, slash + 1) + encodeURIComponent(file.substring(slash + 1));
            bytes = fetch(url)
                        .then(response => {
                            if (!response.ok) throw new Error("HTTP " + response.status);
                            return response.arrayBuffer();
                        })
                        .catch(e => {
                            throw new Error("cannot fetch " + url + ": " + e.message);
                        });
            page.soundBytes.set(file, bytes);
        }
        return bytes;
    };
    const startAudio = () => {
        if (!page.audio) {
            try {
                // The game's clips are 44.1 kHz: the page mixes at their rate where it can.
                try {
                    page.audio = new AudioContext({sampleRate : 44100});
                } catch (e) {
                    page.audio = new AudioContext();
                }
            } catch (e) {
                console.warn("no Web Audio: " + e);
                return;
            }
        }
        if (page.audio.state === "suspended") page.audio.resume();
    };
    for (const type of["touchstart", "touchend", "mousedown", "keydown"])
        window.addEventListener(type, startAudio, {capture : true, passive : true});
    // A file that arrived in the page's file system after its picture was decoded (a blank
    // packed in its place until the true one came): the picture is decoded again.
    page.fileArrived = path => {
        for (const id of page.pictures.keys()) {
            const entry = page.pictures.get(id);
            if (entry.file !== path) continue;
            let bytes;
            try {
                bytes = FS.readFile(path);
            } catch (e) {
                continue;
            }
            const type = path.endsWith(".png") ? "image/png" : "image/jpeg";
            createImageBitmap(new Blob([bytes], {type : type}))
                .then(bitmap => {
                    if (page.pictures.get(id) !== entry) return bitmap.close();
                    if (entry.bitmap) entry.bitmap.close();
                    entry.bitmap = bitmap;
                    entry.failed = false;
                    for (const key of page.tinted.keys())
                        if (key.startsWith(id + ":")) page.tinted.delete(key);
                    ++page.generation;
                })
                .catch(e => console.error("broken picture " + path + ": " + e));
        }
    };
    // A hidden tab is silent: sound and music stop where they are and go on when it is shown.
    page.audioHeld = false;
    document.addEventListener("visibilitychange", () => {
        if (!page.audio) return;
        if (document.visibilityState === "hidden") {
            if (page.audio.state === "running") {
                page.audioHeld = true;
                page.audio.suspend();
            }
        } else if (page.audioHeld) {
            page.audioHeld = false;
            page.audio.resume();
        }
    });
});

EM_JS(int, tandrel_js_canvas_size, (int* width, int* height, float* ratio), {
    const page = globalThis.tandrelPage;
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(page.canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(page.canvas.clientHeight * dpr));
    if (page.canvas.width !== w || page.canvas.height !== h) ++page.generation;
    if (page.canvas.width !== w) page.canvas.width = w;
    if (page.canvas.height !== h) page.canvas.height = h;
    HEAP32[width >> 2] = w;
    HEAP32[height >> 2] = h;
    HEAPF32[ratio >> 2] = dpr;
    return 1;
});

EM_JS(void, tandrel_js_log, (int error, const char* text), {
    const line = UTF8ToString(text);
    if (error)
        console.error(line);
    else
        console.log(line);
});

EM_JS(void, tandrel_js_notice, (const char* text), {
    let notice = document.getElementById("notice");
    if (!notice) {
        notice = document.createElement("div");
        notice.id = "notice";
        notice.setAttribute("role", "alert");
        notice.style.cssText = "position:fixed;left:0;right:0;top:0;z-index:10;padding:12px 16px;" +
                               "background:#7a1f1f;color:#fff;font:15px sans-serif;text-align:center";
        notice.addEventListener("click", () => notice.remove());
        document.body.appendChild(notice);
    }
    notice.textContent = UTF8ToString(text);
});

EM_JS(void, tandrel_js_watch, (), {
    let told = false;  // a page left is said once, until it is shown again
    const hidden = () => {
        if (told) return;
        told = true;
        Module._tandrel_page_hidden();
    };
    document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden")
            hidden();
        else
            told = false;
    });
    window.addEventListener("pagehide", hidden);
    window.addEventListener("pageshow", () => told = false);
    window.addEventListener("storage", e => {
        if (e.key === null || e.key === "tandrel.settings") Module._tandrel_storage_changed();
    });
});
// clang-format on
// NOLINTEND

namespace tandrel {

void WebPageInit() { tandrel_js_init(); }

ScreenSize WebCanvasSize() {
    int w = 0;
    int h = 0;
    float ratio = 1;
    tandrel_js_canvas_size(&w, &h, &ratio);
    return {w, h};
}

float WebPixelRatio() {
    int w = 0;
    int h = 0;
    float ratio = 1;
    tandrel_js_canvas_size(&w, &h, &ratio);
    return ratio > 0 ? ratio : 1;
}

double WebNowSeconds() { return emscripten_get_now() / 1000.0; }

void WebLog(LogLevel level, std::string_view text) {
    const std::string line(text);
    tandrel_js_log(level == LogLevel::Error ? 1 : 0, line.c_str());
}

void WebPageNotice(std::string_view text) {
    const std::string line(text);
    tandrel_js_notice(line.c_str());
}

void WebPageWatch() { tandrel_js_watch(); }

}  // namespace tandrel
