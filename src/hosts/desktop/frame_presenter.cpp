#include "hosts/desktop/frame_presenter.h"

#include <string_view>
#include <utility>

namespace tandrel {
namespace {

void Add(SDL_Rect& area, bool& any, const SDL_Rect& more) {
    if (more.w <= 0 || more.h <= 0) return;
    if (!any) {
        area = more;
        any = true;
    } else {
        SDL_UnionRect(&area, &more, &area);
    }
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

bool FramePresenter::Frame(const Engine& engine) {
    // The list is written with the window as the target, as the renderer measures it.
    const DrawList& list = scene_.Prepare(engine);
    const HouseAdsLook look = overlay_.Look ? overlay_.Look() : HouseAdsLook{};
    if (!stale_ && look == shownLook_ && list == shown_) {
        ++skips_;
        return false;
    }
    const bool kept = inPlace_ || EnsureCanvas(list.Width, list.Height);
    // What changed: the pixels the changed quads covered and now cover. A list of another
    // length, or another size, is drawn whole; so is a new look of the overlay when the frame
    // is drawn in place (the overlay is not kept apart from the scene there).
    bool partial = kept && !stale_ && list.Width == shown_.Width && list.Height == shown_.Height &&
                   list.Ops.size() == shown_.Ops.size() && (!inPlace_ || look == shownLook_);
    SDL_Rect region{};
    bool any = false;
    for (size_t i = 0; partial && i < list.Ops.size(); ++i) {
        if (list.Ops[i] == shown_.Ops[i]) continue;
        Add(region, any, list.Ops[i].Bounds());
        Add(region, any, shown_.Ops[i].Bounds());
    }
    // Changes that cover most of the screen are as cheap drawn whole.
    if (partial && any &&
        static_cast<int64_t>(region.w) * region.h * 2 > static_cast<int64_t>(list.Width) * list.Height)
        partial = false;

    if (inPlace_) {
        if (!partial) {
            scene_.Render();
            if (overlay_.Draw) overlay_.Draw(nullptr);
            region_ = {};
            Show(nullptr);
        } else {
            // Quads that draw nothing changed: the pixels on screen are already right.
            if (any) {
                scene_.Render(&region);
                if (overlay_.Draw) overlay_.Draw(&region);
                Show(&region);
            }
            ++partials_;
            region_ = any ? region : SDL_Rect{};
        }
    } else {
        SDL_Texture* const target = SDL_GetRenderTarget(renderer_);  // the window, in the game
        if (kept) SDL_SetRenderTarget(renderer_, canvas_);
        if (partial) {
            // Only the overlay changed, or quads that draw nothing: the kept scene is as it was.
            if (any) scene_.Render(&region);
            ++partials_;
            region_ = any ? region : SDL_Rect{};
        } else {
            scene_.Render();
            region_ = {};
        }
        if (kept) {
            SDL_SetRenderTarget(renderer_, target);
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
        }
        if (overlay_.Draw) overlay_.Draw(nullptr);
        Show(nullptr);
    }
    shown_ = list;
    shownLook_ = look;
    stale_ = false;
    ++presents_;
    return true;
}

void FramePresenter::Show(const SDL_Rect* region) {
    if (region == nullptr || window_ == nullptr) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer draws into the window's surface: once its commands have run, only
    // the changed rectangle goes to the display.
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, region, 1) != 0) SDL_RenderPresent(renderer_);
}

}  // namespace tandrel
