// Draws and presents a frame only when its picture differs from the one on screen. Every frame
// the scene's draw list is written (cheap) and, with the look of the house ads over it,
// compared with what was last presented; only a difference, or a window that must be drawn
// again (Invalidate), renders and presents. A still screen thus costs the walk of its trees.
//
// The scene is kept in a texture of the window's size: a frame in which only some quads
// changed (a pulsing button) draws again only the pixels they covered before and cover now,
// then copies the texture to the window, so a small animation does not repaint the screen.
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
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Step 8 of a frame: true when it rendered and presented.
    bool Frame(const Engine& engine);
    // The next frame renders and presents whatever it draws, all of it.
    void Invalidate() { stale_ = true; }

    [[nodiscard]] uint64_t Presents() const { return presents_; }
    [[nodiscard]] uint64_t Skips() const { return skips_; }
    // Presented frames that drew only the part of the scene that changed.
    [[nodiscard]] uint64_t PartialRenders() const { return partials_; }
    // The region the last partial render drew (empty after a whole one).
    [[nodiscard]] SDL_Rect LastRegion() const { return region_; }

private:
    // The texture the scene is kept in; false when the renderer has none of that size.
    bool EnsureCanvas(int width, int height);

    SDL_Renderer* renderer_;
    SceneRenderer& scene_;
    Overlay overlay_;
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0;
    int canvasH_ = 0;
    bool canvasFailed_ = false;
    DrawList shown_;
    HouseAdsLook shownLook_;
    SDL_Rect region_{};
    bool stale_ = true;  // nothing presented yet
    uint64_t presents_ = 0;
    uint64_t skips_ = 0;
    uint64_t partials_ = 0;
};

}  // namespace tandrel
