#include "hosts/desktop/scene_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/resources.h"
#include "hosts/desktop/text_renderer.h"

namespace tandrel {

// What a picture keeps in its HostData: the texture, freed with the picture while the
// renderer that made it is still there (SDL frees the rest with the renderer), and the copies
// of it scaled to its sizes on screen, if any are kept: a few, for a picture drawn at several
// sizes in one frame (a panel's picture behind the photos, under the bottom bar, in the menu's
// bands).
struct PictureTexture {
    struct Copy {
        SDL_Texture* Texture = nullptr;
        int W = 0;
        int H = 0;
        uint64_t Used = 0;  // when it was last drawn, by the renderer's count of copy draws
    };
    // A size it was drawn at, and in which of the renderer's renders.
    struct Size {
        int W = 0;
        int H = 0;
        uint64_t Render = 0;
    };
    static constexpr size_t kCopies = 4;

    SDL_Texture* Texture = nullptr;  // null: the file could not be decoded
    std::weak_ptr<int> Alive;
    uint64_t Serial = 0;
    std::array<Copy, kCopies> Copies{};
    std::array<Size, kCopies> Seen{};
    PictureTexture(SDL_Texture* texture, std::weak_ptr<int> alive, uint64_t serial)
        : Texture(texture), Alive(std::move(alive)), Serial(serial) {}
    PictureTexture(const PictureTexture&) = delete;
    PictureTexture& operator=(const PictureTexture&) = delete;
    ~PictureTexture() {
        if (Alive.expired()) return;
        if (Texture != nullptr) SDL_DestroyTexture(Texture);
        for (Copy& copy : Copies) Drop(copy);
    }
    static void Drop(Copy& copy) {
        if (copy.Texture != nullptr) SDL_DestroyTexture(copy.Texture);
        copy = {};
    }
};

namespace {

// A picture smaller than this on screen is scaled as it is drawn: its copy would save little.
constexpr int64_t kSmallestScaledCopy = int64_t{128} * 128;
// Nor is a copy kept that is far larger than the screen (a picture zoomed far in).
constexpr int64_t kLargestScaledCopy = int64_t{4096} * 4096;

// Whether every pixel of a decoded picture is opaque, so that it may be drawn without blending.
bool AllOpaque(SDL_Surface* surface) {
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return false;
    bool opaque = true;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24u) != 0xFFu) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return opaque;
}

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.R), Channel(c.G), Channel(c.B), Channel(c.A)}; }

// Every quad is of one colour (DrawQuad gives its four corners the same), so SDL can draw it as
// a rectangle with that colour as its modulation.

// The rectangle of a quad that is upright (neither turned nor mirrored), as most of a frame's
// quads are; SDL draws those as rectangles, which its software renderer does three times as
// fast as two triangles.
std::optional<SDL_FRect> UprightRect(const DrawOp& op) {
    const auto& c = op.Corners;  // counter-clockwise from the bottom-left, y down
    if (c[0].position.y != c[1].position.y || c[2].position.y != c[3].position.y ||
        c[0].position.x != c[3].position.x || c[1].position.x != c[2].position.x) {
        return std::nullopt;
    }
    if (!(c[0].position.x < c[1].position.x) || !(c[3].position.y < c[0].position.y)) return std::nullopt;
    return SDL_FRect{c[0].position.x, c[3].position.y, c[1].position.x - c[0].position.x,
                     c[0].position.y - c[3].position.y};
}

// A textured quad that is a turned (or mirrored) rectangle, as the picker's
// tilted tiles are: its rectangle before the turn, the turn in degrees clockwise about its
// centre and the mirroring. SDL's software renderer draws it as a turned copy more than twice
// as fast as two triangles.
struct TurnedRect {
    SDL_FRect Rect{};
    double Degrees = 0;
    SDL_RendererFlip Flip = SDL_FLIP_NONE;
};
std::optional<TurnedRect> TurnedRectOf(const DrawOp& op) {
    const auto& c = op.Corners;
    if (op.Texture == nullptr) return std::nullopt;
    const SDL_FPoint o = c[0].position;
    const SDL_FPoint u{c[1].position.x - o.x, c[1].position.y - o.y};  // along the bottom edge
    const SDL_FPoint v{c[3].position.x - o.x, c[3].position.y - o.y};  // up the left edge
    const float width = std::hypot(u.x, u.y);
    const float height = std::hypot(v.x, v.y);
    if (!(width > 0.5f) || !(height > 0.5f)) return std::nullopt;
    // A rectangle: square corners, and the fourth corner where the other three put it.
    constexpr float kTolerance = 0.01f;
    if (std::fabs(u.x * v.x + u.y * v.y) > kTolerance * width * height ||
        std::fabs(o.x + u.x + v.x - c[2].position.x) > kTolerance * (width + height) ||
        std::fabs(o.y + u.y + v.y - c[2].position.y) > kTolerance * (width + height)) {
        return std::nullopt;
    }
    TurnedRect turned;
    const float cx = o.x + (u.x + v.x) / 2;
    const float cy = o.y + (u.y + v.y) / 2;
    turned.Rect = {cx - width / 2, cy - height / 2, width, height};
    // On screen (y down) an upright quad runs left to right along its bottom and upwards (y
    // falling) along its left edge; the other way round it is mirrored top to bottom.
    turned.Degrees = std::atan2(u.y, u.x) * 180.0 / 3.14159265358979323846;
    if (u.x * v.y - u.y * v.x > 0) turned.Flip = SDL_FLIP_VERTICAL;
    return turned;
}

// A quad painting fewer pixels than this is not worth looking under.
constexpr int64_t kSmallestCover = int64_t{48} * 48;
// A quad whose unhidden part has broken into more pieces than this is drawn within their box.
constexpr size_t kMostPieces = 24;

// The pixels an upright quad that does not blend surely paints, within its clip: SDL's
// software renderer truncates a rectangle's corner and size to whole pixels, so a pixel in from
// each edge is always painted. Empty for any other quad.
SDL_Rect PaintedRect(const DrawOp& op) {
    if (op.Blend != SDL_BLENDMODE_NONE) return {};
    const std::optional<SDL_FRect> rect = UprightRect(op);
    if (!rect) return {};
    const auto edge = [](float v) { return static_cast<int>(std::clamp(std::floor(v), -1e8f, 1e8f)); };
    const int left = edge(rect->x) + 1;
    const int top = edge(rect->y) + 1;
    const int right = edge(rect->x + rect->w) - 1;
    const int bottom = edge(rect->y + rect->h) - 1;
    if (right <= left || bottom <= top) return {};
    const SDL_Rect inner{left, top, right - left, bottom - top};
    SDL_Rect out{};
    if (SDL_IntersectRect(&inner, &op.Clip, &out) == SDL_FALSE) return {};
    return out;
}

// The smallest rectangle holding all of `rects` (empty for none).
SDL_Rect BoxOf(const std::vector<SDL_Rect>& rects) {
    SDL_Rect box{};
    bool any = false;
    for (const SDL_Rect& r : rects) {
        if (!any) {
            box = r;
            any = true;
        } else {
            SDL_UnionRect(&box, &r, &box);
        }
    }
    return box;
}

}  // namespace

// Takes `hole` out of each rectangle of `rects`: what is left of each is up to four rectangles
// (the bands above and below the hole, and beside it).
void SubtractFrom(std::vector<SDL_Rect>& rects, const SDL_Rect& hole, std::vector<SDL_Rect>& scratch) {
    scratch.clear();
    for (const SDL_Rect& r : rects) {
        SDL_Rect cut{};
        if (SDL_IntersectRect(&r, &hole, &cut) == SDL_FALSE) {
            scratch.push_back(r);
            continue;
        }
        if (cut.y > r.y) scratch.push_back({r.x, r.y, r.w, cut.y - r.y});
        if (cut.y + cut.h < r.y + r.h) scratch.push_back({r.x, cut.y + cut.h, r.w, r.y + r.h - cut.y - cut.h});
        if (cut.x > r.x) scratch.push_back({r.x, cut.y, cut.x - r.x, cut.h});
        if (cut.x + cut.w < r.x + r.w) scratch.push_back({cut.x + cut.w, cut.y, r.x + r.w - cut.x - cut.w, cut.h});
    }
    rects.swap(scratch);
}

bool operator==(const DrawOp& a, const DrawOp& b) {
    // A quad that moved by any amount is drawn again.
    auto same = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        return p.position.x == q.position.x && p.position.y == q.position.y && p.tex_coord.x == q.tex_coord.x &&
               p.tex_coord.y == q.tex_coord.y && p.color.r == q.color.r && p.color.g == q.color.g &&
               p.color.b == q.color.b && p.color.a == q.color.a;
    };
    return a.Texture == b.Texture && a.From == b.From && a.Serial == b.Serial && a.Blend == b.Blend &&
           SDL_RectEquals(&a.Clip, &b.Clip) == SDL_TRUE && same(a.Corners[0], b.Corners[0]) &&
           same(a.Corners[1], b.Corners[1]) && same(a.Corners[2], b.Corners[2]) && same(a.Corners[3], b.Corners[3]);
}

SDL_Rect DrawOp::Bounds() const {
    float left = Corners[0].position.x;
    float right = left;
    float top = Corners[0].position.y;
    float bottom = top;
    for (const SDL_Vertex& v : Corners) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    // Far outside the screen a quad's box is cut to what an int holds; its clip cuts it again.
    auto pixel = [](float v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    const SDL_Rect box{pixel(std::floor(left)) - 1, pixel(std::floor(top)) - 1,
                       pixel(std::ceil(right)) - pixel(std::floor(left)) + 2,
                       pixel(std::ceil(bottom)) - pixel(std::floor(top)) + 2};
    SDL_Rect within{};
    if (SDL_IntersectRect(&box, &Clip, &within) == SDL_FALSE) return {};
    return within;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextRenderer& text, LogFn log)
    : renderer_(renderer), text_(text), log_(std::move(log)), alive_(std::make_shared<int>(0)) {
    SDL_RendererInfo info{};
    keepScaled_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr && std::string_view(info.name) == "software";
}

SceneRenderer::~SceneRenderer() = default;

SDL_Texture* SceneRenderer::TextureOf(Picture& picture) { return TextureAndSerial(picture).Texture; }

SDL_Texture* SceneRenderer::ScaledCopy(PictureTexture& picture, int w, int h) {
    if (picture.Texture == nullptr || w <= 0 || h <= 0) return nullptr;
    float scaleX = 1;
    float scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1) return nullptr;  // the rectangle is not in pixels
    const uint64_t now = ++copyDraws_;
    for (PictureTexture::Copy& copy : picture.Copies) {
        if (copy.Texture != nullptr && copy.W == w && copy.H == h) {
            copy.Used = now;
            return copy.Texture;
        }
    }
    // Drawn at this size in this render or the one before: the size stays. A zoom's sizes,
    // each drawn once, never do, though a zoom back passes them again.
    auto seen = std::find_if(picture.Seen.begin(), picture.Seen.end(),
                             [&](const PictureTexture::Size& z) { return z.W == w && z.H == h; });
    const bool again = seen != picture.Seen.end() && seen->Render + 1 >= renders_;
    if (seen == picture.Seen.end()) {
        seen = std::min_element(
            picture.Seen.begin(), picture.Seen.end(),
            [](const PictureTexture::Size& a, const PictureTexture::Size& b) { return a.Render < b.Render; });
    }
    *seen = {w, h, renders_};
    int sourceW = 0;
    int sourceH = 0;
    Uint32 format = 0;
    SDL_QueryTexture(picture.Texture, &format, nullptr, &sourceW, &sourceH);
    const int64_t area = int64_t{w} * h;
    if ((sourceW == w && sourceH == h) || area < kSmallestScaledCopy || area > kLargestScaledCopy) return nullptr;
    if (!again) return nullptr;  // a size that changes every frame (a zoom) is not kept
    // In place of the copy drawn longest ago, and of others while the copies would hold more
    // pixels than the largest one kept.
    const auto byUse = [](const PictureTexture::Copy& a, const PictureTexture::Copy& b) { return a.Used < b.Used; };
    PictureTexture::Copy& slot = *std::min_element(picture.Copies.begin(), picture.Copies.end(), byUse);
    PictureTexture::Drop(slot);
    for (;;) {
        int64_t held = area;
        PictureTexture::Copy* next = nullptr;
        for (PictureTexture::Copy& copy : picture.Copies) {
            if (copy.Texture == nullptr) continue;
            held += int64_t{copy.W} * copy.H;
            if (next == nullptr || copy.Used < next->Used) next = &copy;
        }
        if (held <= kLargestScaledCopy || next == nullptr) break;
        PictureTexture::Drop(*next);
    }
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (scaled == nullptr) return nullptr;
    SDL_Texture* const target = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, scaled) != 0) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    // Scaled as a draw of the picture itself would scale it, alpha included.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(picture.Texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture.Texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.Texture, 255);
    const SDL_Rect whole{0, 0, w, h};
    SDL_RenderCopy(renderer_, picture.Texture, nullptr, &whole);
    SDL_SetRenderTarget(renderer_, target);
    slot = {scaled, w, h, now};
    ++scaledCopies_;
    return scaled;
}

SceneRenderer::Made SceneRenderer::TextureAndSerial(Picture& picture) {
    if (auto* made = static_cast<PictureTexture*>(picture.HostData.get()); made != nullptr && !made->Alive.expired()) {
        return {made->Texture, made->Serial, made};
    }
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = IMG_Load(picture.File().c_str());
    if (surface == nullptr) {
        if (log_) log_(LogLevel::Error, "broken picture " + picture.File().string() + ": " + IMG_GetError());
    } else {
        // A picture with an alpha channel that is opaque everywhere becomes one without: it
        // is then drawn without blending, which gives the same pixels for a fraction of the work.
        if (SDL_ISPIXELFORMAT_ALPHA(surface->format->format) && AllOpaque(surface)) {
            if (SDL_Surface* solid = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0)) {
                SDL_FreeSurface(surface);
                surface = solid;
            }
        }
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture == nullptr && log_) {
            log_(LogLevel::Error, "cannot make a texture of " + picture.File().string() + ": " + SDL_GetError());
        }
        if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    const uint64_t serial = ++serials_;
    auto made = std::make_shared<PictureTexture>(texture, alive_, serial);
    PictureTexture* record = made.get();
    picture.HostData = std::move(made);
    return {texture, serial, record};
}

void SceneRenderer::Draw(const Engine& engine) {
    Prepare(engine);
    Render();
}

const DrawList& SceneRenderer::Prepare(const Engine& engine) {
    text_.SetLanguage(engine.Language());  // its fonts and its direction
    int width = 0;
    int height = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
    } else {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
    screenHeight_ = static_cast<float>(height);
    WriteSceneList(engine, width, height, scene_);
    counters_ = {scene_.Images, scene_.Texts, scene_.Culled};
    list_.Width = width;
    list_.Height = height;
    list_.Ops.clear();

    // Each item of the engine's list becomes a quad, or sets the clip of the quads after it.
    clip_ = {0, 0, width, height};
    for (const SceneItem& item : scene_.Items) {
        switch (item.What) {
            case SceneItem::Kind::Clip:
                clip_ = {item.Area.X, item.Area.Y, item.Area.Width, item.Area.Height};
                break;
            case SceneItem::Kind::Image:
                DrawImage(item);
                break;
            case SceneItem::Kind::Text:
                DrawText(item);
                break;
        }
    }
    text_.EndFrame();
    return list_;
}

void SceneRenderer::Render(const SDL_Rect* region) {
    if (region == nullptr) {
        Render(std::span<const SDL_Rect>{});
    } else {
        Render(std::span<const SDL_Rect>(region, 1));
    }
}

void SceneRenderer::Render(std::span<const SDL_Rect> regions) {
    ++renders_;
    const bool whole = regions.empty();
    const SDL_Rect screen{0, 0, list_.Width, list_.Height};
    const std::span<const SDL_Rect> areas = whole ? std::span<const SDL_Rect>(&screen, 1) : regions;

    // The quads that paint a rectangle solidly, bottom to top. Rectangles are in pixels only
    // when the renderer draws at scale 1.
    covers_.clear();
    counters_.Hidden = 0;
    float scaleX = 1;
    float scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    if (skipHidden_ && scaleX == 1 && scaleY == 1) {
        for (size_t i = 0; i < list_.Ops.size(); ++i) {
            const SDL_Rect painted = PaintedRect(list_.Ops[i]);
            if (int64_t{painted.w} * painted.h >= kSmallestCover) covers_.push_back({i, painted});
        }
    }
    // What of `area` no cover from the `first`-th on paints, as the box of what is left: empty
    // when it is all hidden.
    const auto visible = [&](const SDL_Rect& area, size_t first) {
        pieces_.assign(1, area);
        for (size_t c = first; c < covers_.size() && !pieces_.empty(); ++c) {
            if (pieces_.size() > kMostPieces) break;  // drawn a little more than needed
            SubtractFrom(pieces_, covers_[c].Painted, scratch_);
        }
        return BoxOf(pieces_);
    };

    for (const SDL_Rect& area : areas) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        const SDL_Rect black = visible(area, 0);
        if (whole && covers_.empty()) {
            SDL_RenderClear(renderer_);
        } else if (pieces_.size() > 1 && pieces_.size() <= kMostPieces) {
            SDL_RenderFillRects(renderer_, pieces_.data(), static_cast<int>(pieces_.size()));
        } else if (!SDL_RectEmpty(&black)) {
            SDL_RenderFillRect(renderer_, &black);
        }
        size_t firstCover = 0;  // the first cover above the quad being drawn
        for (size_t i = 0; i < list_.Ops.size(); ++i) {
            while (firstCover < covers_.size() && covers_[firstCover].Op <= i) ++firstCover;
            const DrawOp& op = list_.Ops[i];
            SDL_Rect clip = op.Clip;
            if (!whole || firstCover < covers_.size()) {
                const SDL_Rect bounds = op.Bounds();
                SDL_Rect within{};
                if (SDL_IntersectRect(&bounds, &area, &within) == SDL_FALSE) continue;
                const SDL_Rect shown = visible(within, firstCover);
                if (SDL_RectEmpty(&shown)) {
                    ++counters_.Hidden;
                    continue;
                }
                // A quad keeps the clip it was drawn with before (its own, or the region's):
                // where SDL starts scaling a picture depends on the clip. Only one drawn pixel
                // for pixel is cut to its unhidden pieces.
                if (!whole) clip = within;
                // Partly hidden, it may be drawn in its unhidden pieces alone.
                if (pieces_.size() > 1 && pieces_.size() <= kMostPieces) {
                    DrawOne(op, clip, pieces_);
                    continue;
                }
            }
            DrawOne(op, clip);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::DrawOne(const DrawOp& op, const SDL_Rect& clip, std::span<const SDL_Rect> pieces) {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (op.Texture != nullptr) {
        SDL_SetTextureBlendMode(op.Texture, op.Blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, op.Blend);
    }
    if (const std::optional<SDL_FRect> rect = UprightRect(op)) {
        const SDL_Color& c = op.Corners[0].color;
        if (op.Texture != nullptr) {
            SDL_Texture* texture = op.Texture;
            if (keepScaled_ && op.Record != nullptr) {
                // SDL's software renderer draws a copy at the whole pixels it truncates the
                // rectangle to; a copy of that size is drawn pixel for pixel.
                SDL_Texture* scaled = ScaledCopy(*op.Record, static_cast<int>(rect->w), static_cast<int>(rect->h));
                if (scaled != nullptr) {
                    texture = scaled;
                    SDL_SetTextureBlendMode(texture, op.Blend);
                }
            }
            SDL_RenderSetClipRect(renderer_, &clip);
            // White and opaque is no modulation at all: SDL then copies the pixels as they are.
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            // Drawn pixel for pixel, a picture cut to pieces gives the pixels of the whole;
            // scaled, where SDL starts the scaling depends on the cut, so it is drawn at once.
            int w = 0;
            int h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            if (!pieces.empty() && w == static_cast<int>(rect->w) && h == static_cast<int>(rect->h)) {
                for (const SDL_Rect& piece : pieces) {
                    SDL_RenderSetClipRect(renderer_, &piece);
                    SDL_RenderCopyF(renderer_, texture, nullptr, &*rect);
                }
            } else {
                SDL_RenderCopyF(renderer_, texture, nullptr, &*rect);
            }
        } else {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            if (pieces.empty()) {
                SDL_RenderFillRectF(renderer_, &*rect);
            } else {
                for (const SDL_Rect& piece : pieces) {
                    SDL_RenderSetClipRect(renderer_, &piece);
                    SDL_RenderFillRectF(renderer_, &*rect);
                }
            }
        }
        return;
    }
    if (const std::optional<TurnedRect> turned = TurnedRectOf(op)) {
        const SDL_Color& c = op.Corners[0].color;
        SDL_SetTextureColorMod(op.Texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(op.Texture, c.a);
        SDL_RenderCopyExF(renderer_, op.Texture, nullptr, &turned->Rect, turned->Degrees, nullptr, turned->Flip);
        return;
    }
    SDL_RenderGeometry(renderer_, op.Texture, op.Corners.data(), 4, kIndices, 6);
}

void SceneRenderer::DrawImage(const SceneItem& item) {
    const Made made = item.Picture != nullptr ? TextureAndSerial(*item.Picture) : Made{};
    SDL_Texture* texture = made.Texture;
    // A picture that could not be made is drawn as a plain colour over the whole rectangle.
    const Rect drawn = texture != nullptr ? item.Drawn : item.Whole;
    DrawQuad(item, {drawn.Left, drawn.Bottom}, {drawn.Right, drawn.Top}, texture,
             texture != nullptr ? DrawOp::Source::Picture : DrawOp::Source::None, made.Serial);
    if (texture != nullptr && !list_.Ops.empty() && list_.Ops.back().Texture == texture) {
        list_.Ops.back().Record = made.Record;
    }
}

void SceneRenderer::DrawText(const SceneItem& item) {
    const float scale = item.Scale;
    const auto label = text_.Get(*item.Value, item.Px, static_cast<int>(std::lround(item.Size.X * scale)), item.Align,
                                 static_cast<int>(std::lround(item.Size.Y * scale)));
    if (!label) return;
    const Vec2 labelSize{static_cast<float>(label->Width) / scale, static_cast<float>(label->Height) / scale};
    const Vec2 lo = item.Lo;
    const Vec2 hi{lo.X + item.Size.X, lo.Y + item.Size.Y};
    const int align = item.Align;
    const float left = align < 0 ? lo.X : align > 0 ? hi.X - labelSize.X : (lo.X + hi.X - labelSize.X) / 2;
    const float bottom = (lo.Y + hi.Y - labelSize.Y) / 2;
    DrawQuad(item, {left, bottom}, {left + labelSize.X, bottom + labelSize.Y}, label->Texture, DrawOp::Source::Label,
             label->Serial);
}

void SceneRenderer::DrawQuad(const SceneItem& item, Vec2 lo, Vec2 hi, SDL_Texture* texture, DrawOp::Source from,
                             uint64_t serial) {
    const Affine& m = item.ToWorld;
    const SDL_Color colour = ToSdl(item.Tint);
    if (colour.a == 0) return;
    // Corners counter-clockwise from the bottom-left; a texture's first row is its top.
    const std::array<Vec2, 4> local{Vec2{lo.X, lo.Y}, Vec2{hi.X, lo.Y}, Vec2{hi.X, hi.Y}, Vec2{lo.X, hi.Y}};
    const std::array<SDL_FPoint, 4> uv{SDL_FPoint{0, 1}, SDL_FPoint{1, 1}, SDL_FPoint{1, 0}, SDL_FPoint{0, 0}};
    DrawOp op{texture, from, serial, clip_, SDL_BLENDMODE_NONE, {}};
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 world = m.Apply(local[i]) + item.Offset;
        op.Corners[i].position = ToScreen(world, screenHeight_);
        op.Corners[i].color = colour;
        op.Corners[i].tex_coord = uv[i];
    }
    // Blending costs a read of every covered pixel: opaque colours and pictures without an
    // alpha channel, drawn at full alpha, do without it.
    bool opaque = colour.a == 255;
    if (opaque && texture != nullptr) {
        Uint32 format = 0;
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
        opaque = !SDL_ISPIXELFORMAT_ALPHA(format);
    }
    op.Blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    list_.Ops.push_back(op);
}

}  // namespace tandrel
