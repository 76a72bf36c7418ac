// Draws and presents a frame only when its picture differs from the one on screen. Every frame
// the scene's draw list is written (cheap) and, with the look of the house ads over it,
// compared with what was last presented; only a difference, or a window that must be drawn
// again (Invalidate), renders and presents. A still screen thus costs the walk of its trees.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

#include "hosts/desktop/house_ads_view.h"
#include "hosts/desktop/scene_renderer.h"

namespace tandrel {

class Engine;

class FramePresenter {
public:
    struct Overlay {
        std::function<HouseAdsLook()> Look;  // what the overlay would draw now
        std::function<void()> Draw;          // draws it over the scene
    };

    FramePresenter(SDL_Renderer* renderer, SceneRenderer& scene, Overlay overlay = {});

    // Step 8 of a frame: true when it rendered and presented.
    bool Frame(const Engine& engine);
    // The next frame renders and presents whatever it draws.
    void Invalidate() { stale_ = true; }

    [[nodiscard]] uint64_t Presents() const { return presents_; }
    [[nodiscard]] uint64_t Skips() const { return skips_; }

private:
    SDL_Renderer* renderer_;
    SceneRenderer& scene_;
    Overlay overlay_;
    DrawList shown_;
    HouseAdsLook shownLook_;
    bool stale_ = true;  // nothing presented yet
    uint64_t presents_ = 0;
    uint64_t skips_ = 0;
};

}  // namespace tandrel
