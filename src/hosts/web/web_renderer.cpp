#include "hosts/web/web_renderer.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/engine.h"
#include "engine/resources.h"
#include "hosts/web/web_page.h"

// The page's side: the canvas, the pictures the browser decoded, Web Audio, localStorage.
// Pictures and clips are known by a number; their bytes are read from the content the page
// was given and decoded by the browser, and they are drawn once decoded.
// NOLINTBEGIN: the JavaScript below is not C++
// clang-format off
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

// Whether a picture is decoded and can be drawn.
EM_JS(int, tandrel_js_picture_ready, (int id), {
    const entry = globalThis.tandrelPage.pictures.get(id);
    return entry && entry.bitmap ? 1 : 0;
});

// Whether the page fetches `file` (/content/...) after the first frame.
EM_JS(int, tandrel_js_fetched_later, (const char* file), {
    const path = UTF8ToString(file);
    const later = globalThis.tandrelLaterContent || {};
    for (const dir of Object.keys(later))
        if (later[dir].some(name => "/content/" + dir + "/" + name === path)) return 1;
    return 0;
});

// A part (sx, sy, sw, sh; all of it when sw is 0) of a decoded picture over a box of canvas pixels.
EM_JS(void, tandrel_js_art,
      (int id, float sx, float sy, float sw, float sh, float x, float y, float w, float h), {
          const page = globalThis.tandrelPage;
          const entry = page.pictures.get(id);
          if (!entry || !entry.bitmap) return;
          const ctx = page.ctx;
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.globalAlpha = 1;
          if (sw > 0)
              ctx.drawImage(entry.bitmap, sx, sy, sw, sh, x, y, w, h);
          else
              ctx.drawImage(entry.bitmap, x, y, w, h);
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

// The language's direction and font: a language with a script of its own gets its font cut
// down to its catalogue (content/Fonts/<file>.otf, made by tandrel-levels fonts), fetched the
// first time the language is chosen; until it is in, the page's own fonts draw.
EM_JS(void, tandrel_js_language, (const char* file, int rtl), {
    const page = globalThis.tandrelPage;
    const name = UTF8ToString(file);
    page.direction = rtl ? "rtl" : "ltr";
    page.fontFamily = "DejaVu Sans, Verdana, sans-serif";
    const script = ["ar", "he", "hi", "ja", "ko", "zh_CN"];
    if (!script.includes(name) || typeof FontFace === "undefined") return;
    page.languageFonts = page.languageFonts || {};
    const family = "Tandrel " + name;
    if (!page.languageFonts[name]) {
        page.languageFonts[name] = new FontFace(family, "url(content/Fonts/" + name + ".otf)");
        page.languageFonts[name].load().then(face => document.fonts.add(face)).catch(() => {});
    }
    const quote = String.fromCharCode(34);
    page.fontFamily = quote + family + quote + ", " + page.fontFamily;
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
          ctx.font = px + "px " + (page.fontFamily || "DejaVu Sans, Verdana, sans-serif");
          ctx.direction = page.direction || "ltr";
          ctx.fillStyle = "rgb(" + Math.round(r * 255) + "," + Math.round(g * 255) + "," + Math.round(bl * 255) + ")";
          ctx.textBaseline = "middle";
          const width = x1 - x0;
          const lines = [];
          for (const paragraph of text.split("\n")) {
              let line = "";
              // A word wider than the box (CJK text has no spaces) is cut between characters.
              const words = [];
              for (const word of paragraph.split(" ")) {
                  if (width <= 0 || ctx.measureText(word).width <= width) {
                      words.push(word);
                      continue;
                  }
                  let piece = "";
                  for (const ch of word) {
                      if (piece && ctx.measureText(piece + ch).width > width) {
                          words.push(piece);
                          piece = "";
                      }
                      piece += ch;
                  }
                  if (piece) words.push(piece);
              }
              for (const word of words) {
                  const cjk = [...word].some(ch => {
                      const c = ch.codePointAt(0);
                      return (c >= 0x3000 && c <= 0x9fff) || (c >= 0xff00 && c <= 0xffef);
                  });
                  const next = line ? line + (cjk ? "" : " ") + word : word;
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

int NextPictureId() {
    static int next = 0;
    return ++next;
}

int PictureId(Picture& picture) {
    if (auto* made = static_cast<PagePicture*>(picture.HostData.get())) return made->Id;
    const int id = NextPictureId();
    tandrel_js_picture_load(id, picture.File().c_str());
    picture.HostData = std::make_shared<PagePicture>(id);
    return id;
}

}  // namespace

void WebRenderer::Begin(ScreenSize screen) {
    screen_ = screen;
    height_ = static_cast<float>(screen.Height);
    ops_.clear();
}

void WebRenderer::Draw(const Engine& engine) {
    if (&engine.Language() != language_) {
        language_ = &engine.Language();
        tandrel_js_language(std::string(language_->File).c_str(), language_->RightToLeft ? 1 : 0);
    }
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

bool WebRenderer::Art(const std::string& name, float x, float y, float w, float h, std::array<float, 4> source) {
    const std::string file = std::string("/content/UI/") + name + ".png";
    auto known = art_.find(name);
    if (known == art_.end()) {
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            known = art_.emplace(name, NextPictureId()).first;
            tandrel_js_picture_load(known->second, file.c_str());
        } else if (tandrel_js_fetched_later(file.c_str()) != 0) {
            return false;  // on its way: asked again next frame
        } else {
            WebLog(LogLevel::Error, "house ad art " + file + ": the content has no such picture");
            known = art_.emplace(name, 0).first;
        }
    }
    const int id = known->second;
    if (id == 0 || tandrel_js_picture_ready(id) == 0) return false;
    ops_.push_back({.What = WebDrawOp::Kind::Art, .Id = id, .Box = {x, y, w, h}, .Source = source});
    return true;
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
            case WebDrawOp::Kind::Art:
                tandrel_js_art(op.Id, op.Source[0], op.Source[1], op.Source[2], op.Source[3], b[0], b[1], b[2], b[3]);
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

}  // namespace tandrel
