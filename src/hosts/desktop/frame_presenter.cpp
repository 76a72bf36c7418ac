#include "hosts/desktop/frame_presenter.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace tandrel {
namespace {

// More damaged rectangles than this are merged: each costs a pass over the frame's quads.
constexpr size_t kMostRegions = 8;
// Past this many changed quads the frame's damage is taken as one rectangle (a scroll of the
// picker), which is found at once.
constexpr size_t kMostChangedRects = 64;

int64_t Area(const SDL_Rect& r) { return r.w > 0 && r.h > 0 ? int64_t{r.w} * r.h : 0; }

// The pixels that merging two rectangles draws more than drawing each.
int64_t Waste(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect box{};
    SDL_UnionRect(&a, &b, &box);
    SDL_Rect both{};
    const int64_t overlap = SDL_IntersectRect(&a, &b, &both) == SDL_TRUE ? Area(both) : 0;
    return Area(box) - Area(a) - Area(b) + overlap;
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
           std::string_view(info.name) == "software";
}

}  // namespace

FramePresenter::FramePresenter(SDL_Renderer* renderer, SceneRenderer& scene, Overlay overlay, SDL_Window* window,
                               Keep keep)
    : renderer_(renderer),
      scene_(scene),
      overlay_(std::move(overlay)),
      window_(window),
      inPlace_(keep == Keep::InPlace || (keep == Keep::Auto && IsSoftwareRenderer(renderer))) {}

FramePresenter::~FramePresenter() {
    if (canvas_ != nullptr) SDL_DestroyTexture(canvas_);
}

bool FramePresenter::EnsureCanvas(int width, int height) {
    if (canvas_ != nullptr && canvasW_ == width && canvasH_ == height) return true;
    if (canvas_ != nullptr) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    if (canvasFailed_ || width <= 0 || height <= 0 || SDL_RenderTargetSupported(renderer_) == SDL_FALSE) return false;
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (canvas_ == nullptr) {
        canvasFailed_ = true;  // drawn straight to the window from now on
        return false;
    }
    // Copied as it is: the alpha that blending left in it is not the window's business.
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    canvasW_ = width;
    canvasH_ = height;
    stale_ = true;  // a new texture holds nothing yet
    return true;
}

void FramePresenter::Damage(std::span<const DrawOp> before, std::span<const DrawOp> now, std::vector<SDL_Rect>& into) {
    if (before.size() == now.size()) {
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == before[i]) continue;
            into.push_back(now[i].Bounds());
            into.push_back(before[i].Bounds());
        }
        return;
    }
    // Quads came or went: those alike at the start and at the end stay, the rest changed.
    const size_t shorter = std::min(before.size(), now.size());
    size_t head = 0;
    while (head < shorter && now[head] == before[head]) ++head;
    size_t tail = 0;
    while (tail < shorter - head && now[now.size() - 1 - tail] == before[before.size() - 1 - tail]) ++tail;
    for (size_t i = head; i < before.size() - tail; ++i) into.push_back(before[i].Bounds());
    for (size_t i = head; i < now.size() - tail; ++i) into.push_back(now[i].Bounds());
}

void FramePresenter::Coalesce(std::vector<SDL_Rect>& rects, size_t most) {
    std::erase_if(rects, [](const SDL_Rect& r) { return Area(r) == 0; });
    if (rects.size() > kMostChangedRects) {
        SDL_Rect box = rects.front();
        for (const SDL_Rect& r : rects) SDL_UnionRect(&box, &r, &box);
        rects.assign(1, box);
        return;
    }
    for (;;) {
        size_t bestA = 0;
        size_t bestB = 0;
        int64_t best = -1;
        bool cheap = false;  // merging the best pair adds few pixels
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const int64_t waste = Waste(rects[i], rects[j]);
                if (best < 0 || waste < best) {
                    best = waste;
                    bestA = i;
                    bestB = j;
                    cheap = waste * 8 <= std::min(Area(rects[i]), Area(rects[j]));
                }
            }
        }
        if (best < 0 || (!cheap && rects.size() <= most)) break;
        SDL_UnionRect(&rects[bestA], &rects[bestB], &rects[bestA]);
        rects.erase(rects.begin() + static_cast<ptrdiff_t>(bestB));
    }
    // Cut apart: each keeps what the ones before it do not hold.
    std::vector<SDL_Rect> apart;
    std::vector<SDL_Rect> pieces;
    std::vector<SDL_Rect> scratch;
    for (const SDL_Rect& r : rects) {
        pieces.assign(1, r);
        for (const SDL_Rect& kept : apart) {
            if (pieces.empty()) break;
            SubtractFrom(pieces, kept, scratch);
        }
        apart.insert(apart.end(), pieces.begin(), pieces.end());
    }
    rects.swap(apart);
}

bool FramePresenter::Frame(const Engine& engine) {
    // The list is written with the window as the target, as the renderer measures it.
    const DrawList& list = scene_.Prepare(engine);
    const HouseAdsLook look = overlay_.Look ? overlay_.Look() : HouseAdsLook{};
    if (!stale_ && look == shownLook_ && list == shown_) {
        ++skips_;
        return false;
    }
    const bool kept = inPlace_ || EnsureCanvas(list.Width, list.Height);
    // What changed: the pixels the changed quads covered and now cover. A list of another size
    // is drawn whole; so is a new look of the overlay when the frame is drawn in place (the
    // overlay is not kept apart from the scene there).
    bool partial = kept && !stale_ && list.Width == shown_.Width && list.Height == shown_.Height &&
                   (!inPlace_ || look == shownLook_);
    regions_.clear();
    if (partial) Damage(shown_.Ops, list.Ops, regions_);
    if (partial) Coalesce(regions_, kMostRegions);
    // Changes that cover most of the screen are as cheap drawn whole.
    int64_t damaged = 0;
    for (const SDL_Rect& r : regions_) damaged += Area(r);
    if (partial && damaged * 4 > int64_t{list.Width} * list.Height * 3) partial = false;
    if (!partial) regions_.clear();
    // Quads that draw nothing changed (or, in a texture, only the overlay did): the pixels of
    // the scene are already right.
    const bool any = !regions_.empty();

    if (inPlace_) {
        if (!partial) {
            scene_.Render();
            DrawOverlay({});
            Show({});
        } else {
            if (any) {
                scene_.Render(regions_);
                DrawOverlay(regions_);
                Show(regions_);
            }
            ++partials_;
        }
    } else {
        SDL_Texture* const target = SDL_GetRenderTarget(renderer_);  // the window, in the game
        if (kept) SDL_SetRenderTarget(renderer_, canvas_);
        if (partial) {
            if (any) scene_.Render(regions_);
            ++partials_;
        } else {
            scene_.Render();
        }
        if (kept) {
            SDL_SetRenderTarget(renderer_, target);
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
        }
        DrawOverlay({});
        Show({});
    }
    shown_ = list;
    shownLook_ = look;
    stale_ = false;
    ++presents_;
    return true;
}

void FramePresenter::DrawOverlay(std::span<const SDL_Rect> regions) {
    if (!overlay_.Draw) return;
    overlay_.Draw(regions);
}

void FramePresenter::Show(std::span<const SDL_Rect> regions) {
    if (regions.empty() || window_ == nullptr) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer draws into the window's surface: once its commands have run, only
    // the changed rectangles go to the display.
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, regions.data(), static_cast<int>(regions.size())) != 0) {
        SDL_RenderPresent(renderer_);
    }
}

}  // namespace tandrel
