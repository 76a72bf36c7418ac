#include "hosts/desktop/frame_presenter.h"

#include <utility>

namespace tandrel {

FramePresenter::FramePresenter(SDL_Renderer* renderer, SceneRenderer& scene, Overlay overlay)
    : renderer_(renderer), scene_(scene), overlay_(std::move(overlay)) {}

bool FramePresenter::Frame(const Engine& engine) {
    const DrawList& list = scene_.Prepare(engine);
    const HouseAdsLook look = overlay_.Look ? overlay_.Look() : HouseAdsLook{};
    if (!stale_ && look == shownLook_ && list == shown_) {
        ++skips_;
        return false;
    }
    scene_.Render();
    if (overlay_.Draw) overlay_.Draw();
    SDL_RenderPresent(renderer_);
    shown_ = list;
    shownLook_ = look;
    stale_ = false;
    ++presents_;
    return true;
}

}  // namespace tandrel
