#include "hosts/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets/input_field.h"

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
                page.audio = new AudioContext();
            } catch (e) {
                console.warn("no Web Audio: " + e);
                return;
            }
        }
        if (page.audio.state === "suspended") page.audio.resume();
    };
    for (const type of["touchstart", "touchend", "mousedown", "keydown"])
        window.addEventListener(type, startAudio, {capture : true, passive : true});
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

EM_JS(void, tandrel_js_culture, (char* out, int size), {
    const name = (navigator.language || "en-US").replace("-", "_");
    stringToUTF8(name, out, size);
});

EM_JS(void, tandrel_js_picture_load, (int id, const char* file), {
    const page = globalThis.tandrelPage;
    const path = UTF8ToString(file);
    const entry = {bitmap : null, failed : false, file : path};
    page.pictures.set(id, entry);
    let bytes;
    try {
        bytes = FS.readFile(path);
    } catch (e) {
        entry.failed = true;
        console.error("broken picture " + path + ": cannot be read");
        return;
    }
    const type = path.endsWith(".png") ? "image/png" : "image/jpeg";
    createImageBitmap(new Blob([bytes],
                               {
                                   type:
                                       type
                               }))
        .then(bitmap =>
                       {
                           if (page.pictures.get(id) === entry) {
                               entry.bitmap = bitmap;
                               ++page.generation;
                           } else {
                               bitmap.close();
                           }
                       })
        .catch(e => {
            entry.failed = true;
            console.error("broken picture " + path + ": " + e);
        });
});

// Whether a resource path's file is settled: in the page's file system, or known to be
// missing. The first ask fetches it from the server; a file that is not left on the server
// (packed with the page, or no such file) is settled from the start.
EM_JS(int, tandrel_js_content_settled, (const char* resource), {
    const page = globalThis.tandrelPage;
    const path = UTF8ToString(resource);
    let state = page.content.get(path);
    if (state === undefined) {
        const names = page.lazy.get(path);
        if (!names) return 1;
        state = {settled : false};
        page.content.set(path, state);
        const dir = path.substring(0, path.lastIndexOf("/"));
        let left = names.length;
        for (const name of names) {
            const url = "content/" + dir + "/" + encodeURIComponent(name);
            const abort = new AbortController();
            const timer = setTimeout(() => abort.abort(), 30000);
            fetch(url, {signal : abort.signal})
                .then(response => {
                    if (!response.ok) throw new Error("HTTP " + response.status);
                    return response.arrayBuffer();
                })
                .then(bytes => FS.writeFile("/content/" + dir + "/" + name, new Uint8Array(bytes)))
                .catch(e => console.error("cannot fetch " + url + ": " +
                                          (e.name === "AbortError" ? "no answer in 30 s" : e.message)))
                .finally(() => {
                    clearTimeout(timer);
                    if (--left === 0) state.settled = true;
                });
        }
    }
    return state.settled ? 1 : 0;
});

EM_JS(void, tandrel_js_picture_free, (int id), {
    const page = globalThis.tandrelPage;
    const entry = page.pictures.get(id);
    if (entry && entry.bitmap) entry.bitmap.close();
    page.pictures.delete(id);
    // A fetched file leaves the page with its picture; asked for again, it is fetched again
    // (from the browser's cache, as a rule).
    if (entry && entry.file.startsWith("/content/")) {
        const file = entry.file.substring(9);
        const dot = file.lastIndexOf(".");
        const path = dot > file.lastIndexOf("/") ? file.substring(0, dot) : file;
        const state = page.content.get(path);
        if (state && state.settled) {
            try {
                FS.unlink(entry.file);
            } catch (e) {
            }
            page.content.delete(path);
        }
    }
    for (const key of page.tinted.keys())
        if (key.startsWith(id + ":")) page.tinted.delete(key);
});

EM_JS(int, tandrel_js_generation, (), { return globalThis.tandrelPage.generation; });

EM_JS(void, tandrel_js_begin, (int width, int height), {
    const ctx = globalThis.tandrelPage.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, width, height);
});

EM_JS(void, tandrel_js_clip_push, (float x, float y, float w, float h), {
    const ctx = globalThis.tandrelPage.ctx;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
});

EM_JS(void, tandrel_js_clip_pop, (), { globalThis.tandrelPage.ctx.restore(); });

// A quad in local units (lo..hi, y up) through the canvas transform (a..f); a picture, or a
// plain colour when id is 0 or the picture is not decoded (yet).
EM_JS(void, tandrel_js_quad,
      (int id, float a, float b, float c, float d, float e, float f, float x0, float y0, float x1, float y1, float r,
       float g, float bl, float alpha),
      {
          const page = globalThis.tandrelPage;
          const ctx = page.ctx;
          ctx.setTransform(a, b, c, d, e, f);
          ctx.globalAlpha = alpha;
          if (id === 0) {
              ctx.fillStyle =
                  "rgb(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," + Math.round(bl * 255) + ")";
              ctx.fillRect(x0, -y1, x1 - x0, y1 - y0);
              return;
          }
          const entry = page.pictures.get(id);
          if (!entry || !entry.bitmap) return;
          let source = entry.bitmap;
          if (r < 0.999 || g < 0.999 || bl < 0.999) {
              // A tint multiplies the picture"s colours: made once per picture and colour.
              const key = id + ":" + Math.round(r * 255) + "," + Math.round(g * 255) + "," + Math.round(bl * 255);
              let tinted = page.tinted.get(key);
              if (!tinted) {
                  tinted = new OffscreenCanvas(source.width, source.height);
                  const t = tinted.getContext("2d");
                  t.drawImage(source, 0, 0);
                  t.globalCompositeOperation = "multiply";
                  t.fillStyle =
                      "rgb(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," + Math.round(bl * 255) + ")";
                  t.fillRect(0, 0, source.width, source.height);
                  t.globalCompositeOperation = "destination-in";
                  t.drawImage(source, 0, 0);
                  page.tinted.set(key, tinted);
              }
              source = tinted;
          }
          ctx.drawImage(source, x0, -y1, x1 - x0, y1 - y0);
      });

// A text in a box of (x0..x1, y0..y1) canvas pixels relative to the transform, wrapped at the
// box"s width, aligned -1 left, 0 centre, 1 right, centred vertically.
EM_JS(void, tandrel_js_text,
      (const char* value, int px, int align, float a, float b, float c, float d, float e, float f, float x0, float y0,
       float x1, float y1, float r, float g, float bl, float alpha),
      {
          const page = globalThis.tandrelPage;
          const ctx = page.ctx;
          const text = UTF8ToString(value);
          ctx.setTransform(a, b, c, d, e, f);
          ctx.globalAlpha = alpha;
          ctx.font = px + "px DejaVu Sans, Verdana, sans-serif";
          ctx.fillStyle = "rgb(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," + Math.round(bl * 255) + ")";
          ctx.textBaseline = "middle";
          const width = x1 - x0;
          const lines = [];
          for (const paragraph of text.split("\n")) {
              let line = "";
              for (const word of paragraph.split(" ")) {
                  const next = line ? line + " " + word : word;
                  if (line && width > 0 && ctx.measureText(next).width > width) {
                      lines.push(line);
                      line = word;
                  } else {
                      line = next;
                  }
              }
              lines.push(line);
          }
          const lineHeight = Math.round(px * 1.17);
          const top = -(y0 + y1) / 2 - (lines.length * lineHeight) / 2;
          ctx.textAlign = align < 0 ? "left" : align > 0 ? "right" : "center";
          const x = align < 0 ? x0 : align > 0 ? x1 : (x0 + x1) / 2;
          for (let i = 0; i < lines.length; ++i) ctx.fillText(lines[i], x, top + (i + 0.5) * lineHeight);
      });

// 1 and the value, 0 when there is none, -1 and the reason when it cannot be read.
EM_JS(int, tandrel_js_storage_get, (const char* key, char** out), {
    let value = null;
    let status = 1;
    try {
        value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
    } catch (e) {
        value = String(e);
        status = -1;
    }
    const size = lengthBytesUTF8(value) + 1;
    const buffer = _malloc(size);
    stringToUTF8(value, buffer, size);
    HEAP32[out >> 2] = buffer;
    return status;
});

// 1 when written; else 0 and the reason (the quota full, storage switched off).
EM_JS(int, tandrel_js_storage_set, (const char* key, const char* value, char** reason), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        const text = String(e);
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        HEAP32[reason >> 2] = buffer;
        return 0;
    }
});

EM_JS(void, tandrel_js_open_tab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener,noreferrer"); });

// A sound's bytes come from the server (the page's file system holds only its header, which is
// all the game reads of it), fetched once and decoded by Web Audio; a play asked for meanwhile
// starts when its clip is decoded, unless it was stopped or replaced before.
EM_JS(void, tandrel_js_sound_play, (int id, const char* file, float volume, float pitch, int loop, float at), {
    const page = globalThis.tandrelPage;
    if (!page.audio || page.audio.state !== "running") return;  // no touch yet: silence
    const path = UTF8ToString(file);
    const old = page.voices.get(id);
    if (old && old.source) try {
            old.source.stop();
        } catch (e) {
        }
    const wanted = {};
    page.voices.set(id, {wanted : wanted, source : null, gain : null});
    const start = buffer => {
        const now = page.voices.get(id);
        if (!now || now.wanted !== wanted) return;  // stopped, or played again, meanwhile
        const source = page.audio.createBufferSource();
        source.buffer = buffer;
        source.loop = !!loop;
        source.playbackRate.value = pitch;
        const gain = page.audio.createGain();
        gain.gain.value = volume;
        source.connect(gain).connect(page.audio.destination);
        source.start(0, Math.max(0, at));
        const voice = {wanted : wanted, source : source, gain : gain};
        source.onended = () => {
            if (page.voices.get(id) === voice) page.voices.delete(id);
        };
        page.voices.set(id, voice);
    };
    let clip = page.clips.get(path);
    if (!clip) {
        clip = {buffer : null, decoding : null};
        page.clips.set(path, clip);
        clip.decoding = page.soundFile(path)
                            .then(bytes => page.audio.decodeAudioData(bytes.slice(0)))
                            .then(buffer => clip.buffer = buffer)
                            .catch(e => {
                                console.error("broken sound " + path + ": " + e.message);
                                return null;
                            });
    }
    if (clip.buffer) return start(clip.buffer);
    clip.decoding.then(buffer => {
        if (buffer) start(buffer);
    });
});

EM_JS(void, tandrel_js_sound_stop, (int id), {
    const page = globalThis.tandrelPage;
    const voice = page.voices.get(id);
    if (voice && voice.source) try {
            voice.source.stop();
        } catch (e) {
        }
    page.voices.delete(id);
});

EM_JS(void, tandrel_js_sound_change, (int id, float volume, float pitch), {
    const voice = globalThis.tandrelPage.voices.get(id);
    if (!voice || !voice.source) return;
    voice.gain.gain.value = volume;
    voice.source.playbackRate.value = pitch;
});
// clang-format on
// NOLINTEND

namespace tandrel {
namespace {

// What a picture keeps in its HostData: its number on the page.
struct PagePicture {
    int Id;
    explicit PagePicture(int id) : Id(id) {}
    PagePicture(const PagePicture&) = delete;
    PagePicture& operator=(const PagePicture&) = delete;
    ~PagePicture() { tandrel_js_picture_free(Id); }
};

int PictureId(Picture& picture) {
    static int next = 0;
    if (auto* made = static_cast<PagePicture*>(picture.HostData.get())) return made->Id;
    const int id = ++next;
    tandrel_js_picture_load(id, picture.File().c_str());
    picture.HostData = std::make_shared<PagePicture>(id);
    return id;
}

// A string the page made with _malloc, taken over and freed.
std::string TakePageString(char* text) {
    if (text == nullptr) return {};
    std::string out(text);
    std::free(text);  // NOLINT(cppcoreguidelines-no-malloc): the page's _malloc made it
    return out;
}

}  // namespace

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

// ---------------------------------------------------------------------------------------------

WebHost::WebHost()
    : random_(static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^ static_cast<uint64_t>(std::time(nullptr))) {
    tandrel_js_init();
    char culture[64] = {};
    tandrel_js_culture(culture, sizeof culture);
    culture_ = culture;
    if (culture_.empty()) culture_ = "en_US";
    UpdateScreen();
}

double WebHost::AdvanceFrame(int targetFrameRate) {
    const double step = pacer_.Advance(WebNowSeconds(), targetFrameRate);
    if (pump_) pump_();
    return step;
}

LocalDateTime WebHost::LocalNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string WebHost::Version() const { return TANDREL_VERSION; }

float WebHost::RandomFloat(float a, float b) {
    if (!(a < b)) return a;
    std::uniform_real_distribution<float> draw(a, std::nextafter(b, std::numeric_limits<float>::max()));
    return std::min(draw(random_), b);
}

int WebHost::RandomInt(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> draw(a, b - 1);
    return draw(random_);
}

// ---------------------------------------------------------------------------------------------

Result<std::optional<std::string>> WebLocalStorage::Get(const std::string& key) {
    char* value = nullptr;
    const int status = tandrel_js_storage_get(key.c_str(), &value);
    if (status == 0) return std::optional<std::string>{};
    std::string text = TakePageString(value);
    if (status < 0) return Failure{std::move(text)};
    return std::optional<std::string>{std::move(text)};
}

Result<void> WebLocalStorage::Set(const std::string& key, const std::string& value) {
    char* reason = nullptr;
    if (tandrel_js_storage_set(key.c_str(), value.c_str(), &reason) == 1) return {};
    return Failure{TakePageString(reason)};
}

// ---------------------------------------------------------------------------------------------

bool WebContentFetcher::Settled(std::string_view path) {
    const std::string resource(path);
    return tandrel_js_content_settled(resource.c_str()) == 1;
}

void WebBrowser::Open(const std::string& address) {
    if (!IsBrowsableAddress(address)) {
        WebLog(LogLevel::Error, "not opening \"" + address + "\": only http and https addresses are opened");
        return;
    }
    tandrel_js_open_tab(address.c_str());
}

// ---------------------------------------------------------------------------------------------

namespace {
// A source is its own voice while it lives (wasm addresses fit an int).
int VoiceId(AudioSource& source) { return static_cast<int>(reinterpret_cast<uintptr_t>(&source)); }
}  // namespace

void WebAudioSink::Play(AudioSource& source) {
    if (!source.Clip) return;
    tandrel_js_sound_play(VoiceId(source), source.Clip->File().c_str(), source.Volume, source.Pitch,
                          source.Loop ? 1 : 0, source.GetTime());
}

void WebAudioSink::Stop(AudioSource& source) { tandrel_js_sound_stop(VoiceId(source)); }

void WebAudioSink::Changed(AudioSource& source) {
    tandrel_js_sound_change(VoiceId(source), source.Volume, source.Pitch);
}

// ---------------------------------------------------------------------------------------------

void WebRenderer::Begin(ScreenSize screen) {
    screen_ = screen;
    height_ = static_cast<float>(screen.Height);
    ops_.clear();
}

void WebRenderer::Draw(const Engine& engine) {
    WriteSceneList(engine, screen_.Width, screen_.Height, scene_);
    // Each item of the engine's list becomes a drawing call; a clip other than the whole canvas
    // is pushed until the next clip.
    const PixelRect whole{0, 0, screen_.Width, screen_.Height};
    bool clipped = false;
    for (const SceneItem& item : scene_.Items) {
        switch (item.What) {
            case SceneItem::Kind::Clip:
                if (clipped) ops_.push_back({.What = WebDrawOp::Kind::ClipPop});
                clipped = !(item.Area == whole);
                if (clipped) {
                    const PixelRect& a = item.Area;
                    ops_.push_back({.What = WebDrawOp::Kind::ClipPush,
                                    .Box = {static_cast<float>(a.X), static_cast<float>(a.Y),
                                            static_cast<float>(a.Width), static_cast<float>(a.Height)}});
                }
                break;
            case SceneItem::Kind::Image:
                DrawImage(item);
                break;
            case SceneItem::Kind::Text:
                DrawText(item);
                break;
        }
    }
    if (clipped) ops_.push_back({.What = WebDrawOp::Kind::ClipPop});
}

void WebRenderer::Fill(float x, float y, float w, float h, Color colour) {
    ops_.push_back({.What = WebDrawOp::Kind::Quad,
                    .M = {1, 0, 0, 1, 0, 0},
                    .Box = {x, -(y + h), x + w, -y},
                    .Rgba = {colour.R, colour.G, colour.B, colour.A}});
}

void WebRenderer::Label(const std::string& text, int px, float cx, float cy, Color colour, float wrap) {
    const float half = wrap > 0 ? wrap / 2 : 4000;
    ops_.push_back({.What = WebDrawOp::Kind::Text,
                    .Px = px,
                    .M = {1, 0, 0, 1, 0, 0},
                    .Box = {cx - half, -cy, cx + half, -cy},
                    .Rgba = {colour.R, colour.G, colour.B, colour.A},
                    .Value = text});
}

bool WebRenderer::Present() {
    const int generation = tandrel_js_generation();
    if (generation == shownGeneration_ && screen_ == shownScreen_ && ops_ == shown_) return false;
    tandrel_js_begin(screen_.Width, screen_.Height);
    for (const WebDrawOp& op : ops_) {
        const auto& m = op.M;
        const auto& b = op.Box;
        const auto& c = op.Rgba;
        switch (op.What) {
            case WebDrawOp::Kind::Quad:
                tandrel_js_quad(op.Id, m[0], m[1], m[2], m[3], m[4], m[5], b[0], b[1], b[2], b[3], c[0], c[1], c[2],
                                c[3]);
                break;
            case WebDrawOp::Kind::Text:
                tandrel_js_text(op.Value.c_str(), op.Px, op.Align, m[0], m[1], m[2], m[3], m[4], m[5], b[0], b[1], b[2],
                                b[3], c[0], c[1], c[2], c[3]);
                break;
            case WebDrawOp::Kind::ClipPush:
                tandrel_js_clip_push(b[0], b[1], b[2], b[3]);
                break;
            case WebDrawOp::Kind::ClipPop:
                tandrel_js_clip_pop();
                break;
        }
    }
    std::swap(shown_, ops_);
    shownScreen_ = screen_;
    shownGeneration_ = generation;
    ++presents_;
    return true;
}

void WebRenderer::DrawImage(const SceneItem& item) {
    const int id = item.Picture != nullptr ? PictureId(*item.Picture) : 0;
    const Rect drawn = id != 0 ? item.Drawn : item.Whole;
    // Local (x, y up) to canvas pixels (y down): the local y is drawn as -y.
    const Affine& m = item.ToWorld;
    const Color& tint = item.Tint;
    ops_.push_back({.What = WebDrawOp::Kind::Quad,
                    .Id = id,
                    .M = {m.A, -m.B, -m.C, m.D, m.E + item.Offset.X, height_ - (m.F + item.Offset.Y)},
                    .Box = {drawn.Left, drawn.Bottom, drawn.Right, drawn.Top},
                    .Rgba = {tint.R, tint.G, tint.B, std::clamp(tint.A, 0.0f, 1.0f)}});
}

void WebRenderer::DrawText(const SceneItem& item) {
    // The page lays the text out in canvas pixels: the box is scaled up and the transform down.
    const Affine& m = item.ToWorld;
    const float scale = item.Scale;
    const Vec2 lo{item.Lo.X * scale, item.Lo.Y * scale};
    const Vec2 hi{lo.X + item.Size.X * scale, lo.Y + item.Size.Y * scale};
    const float s = 1 / scale;
    const Color& tint = item.Tint;
    ops_.push_back({.What = WebDrawOp::Kind::Text,
                    .Px = item.Px,
                    .Align = item.Align,
                    .M = {m.A * s, -m.B * s, -m.C * s, m.D * s, m.E + item.Offset.X, height_ - (m.F + item.Offset.Y)},
                    .Box = {lo.X, lo.Y, hi.X, hi.Y},
                    .Rgba = {tint.R, tint.G, tint.B, std::clamp(tint.A, 0.0f, 1.0f)},
                    .Value = *item.Value});
}

// ---------------------------------------------------------------------------------------------

namespace {

WebInput* g_input = nullptr;  // the one input the page's callbacks feed

PointerEvent::Kind KindOf(int type) {
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            return PointerEvent::Kind::Down;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            return PointerEvent::Kind::Move;
        default:
            return PointerEvent::Kind::Up;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* /*data*/) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged == 0) continue;
        g_input->Touch(KindOf(type), t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    return EM_TRUE;  // no mouse events made up from the touch, no scrolling of the page
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* /*data*/) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    g_input->Mouse(KindOf(type), static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    return EM_TRUE;
}

EM_BOOL OnWheel(int /*type*/, const EmscriptenWheelEvent* e, void* /*data*/) {
    if (e->deltaY == 0) return EM_TRUE;
    // One notch per 100 pixels (a line is about 33), and at least one.
    double notches = e->deltaMode == DOM_DELTA_PIXEL  ? e->deltaY / 100.0
                     : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0
                                                      : e->deltaY;
    if (std::fabs(notches) < 1) notches = notches < 0 ? -1 : 1;
    g_input->Wheel(static_cast<float>(e->mouse.targetX), static_cast<float>(e->mouse.targetY),
                   static_cast<float>(-notches), e->mouse.ctrlKey != 0, WebNowSeconds());
    return EM_TRUE;  // Ctrl+wheel must not zoom the page
}

EM_BOOL OnKey(int /*type*/, const EmscriptenKeyboardEvent* e, void* /*data*/) {
    const std::string key = e->key;
    // AltGr comes as Ctrl+Alt and types ("@" on many layouts).
    const bool modified = (e->ctrlKey != 0 && e->altKey == 0) || e->metaKey != 0;
    const bool taken = g_input->Key(key, e->repeat != 0, modified);
    return taken || key == "Escape" || key == "PageUp" || key == "PageDown" || key == "Home" || key == "End" ||
                   key == " "
               ? EM_TRUE
               : EM_FALSE;
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* /*data*/) {
    g_input->Focus(e->hidden == 0);
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(Input& input, Hooks hooks) : input_(input), hooks_(std::move(hooks)) {}

void WebInput::Pointer(PointerEvent::Kind kind, int pointer, Vec2 position) {
    if (hooks_.Overlay && hooks_.Overlay(PointerEvent{kind, pointer, position})) return;
    if (pointer == kMousePointer) {
        input_.QueuePointer(kind, position);
    } else {
        input_.QueueTouch(kind, pointer, position);
    }
}

void WebInput::Install() {
    g_input = this;
    const char* canvas = "#canvas";
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(canvas, nullptr, EM_FALSE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

Vec2 WebInput::FromCss(float x, float y) const {
    const float ratio = WebPixelRatio();
    const ScreenSize screen = WebCanvasSize();
    return {x * ratio, static_cast<float>(screen.Height) - y * ratio};
}

int WebInput::Slot(long identifier, bool allocate) {
    if (auto it = fingers_.find(identifier); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    const int slot = SmallestFreeFinger(fingers_);
    fingers_.emplace(identifier, slot);
    return slot;
}

void WebInput::Touch(PointerEvent::Kind kind, long identifier, float cssX, float cssY) {
    const int slot = Slot(identifier, kind == PointerEvent::Kind::Down);
    if (slot < 0) return;
    Pointer(kind, slot, FromCss(cssX, cssY));
    if (kind == PointerEvent::Kind::Up) fingers_.erase(identifier);
}

void WebInput::Mouse(PointerEvent::Kind kind, float cssX, float cssY) {
    mouse_ = FromCss(cssX, cssY);
    Pointer(kind, kMousePointer, mouse_);
}

void WebInput::Wheel(float cssX, float cssY, float notches, bool ctrl, double now) {
    mouse_ = FromCss(cssX, cssY);
    if (!ctrl) {
        input_.QueueWheel(mouse_, notches);
        return;
    }
    for (const PointerEvent& e : pinch_.Turn(mouse_, notches, now)) Pointer(e.What, e.PointerId, e.Position);
}

void WebInput::EndEvents(double now) {
    for (const PointerEvent& e : pinch_.EndEvents(now)) Pointer(e.What, e.PointerId, e.Position);
}

bool WebInput::Key(const std::string& key, bool repeat, bool modified) {
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") {
        if (repeat || (hooks_.OverlayBack && hooks_.OverlayBack())) return true;
        input_.QueueBack();
        return true;
    }
    // A focused field takes what is typed; Enter ends the typing (Space types itself).
    if (InputField* field = hooks_.Field ? hooks_.Field() : nullptr) {
        if (key == "Backspace") {
            field->Backspace();
            return true;
        }
        if (key == "Enter") {
            field->Focused = false;
            return true;
        }
        if (!modified && IsTypedCharacter(key)) {
            field->Type(key);
            return true;
        }
    }
    if ((key == "Enter" || key == " ") && !repeat) {
        input_.QueueKey(NavigationKey::Submit);
    } else if (key == "PageUp") {
        input_.QueueKey(NavigationKey::PageUp);
    } else if (key == "PageDown") {
        input_.QueueKey(NavigationKey::PageDown);
    } else if (key == "Home") {
        input_.QueueKey(NavigationKey::Home);
    } else if (key == "End") {
        input_.QueueKey(NavigationKey::End);
    }
    return false;
}

}  // namespace tandrel
