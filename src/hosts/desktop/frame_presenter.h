// Draws and presents a frame only when its picture differs from the one on screen. Every frame
// the scene's draw list is written (cheap) and, with the look of the house ads over it,
// compared with what was last presented; only a difference, or a window that must be drawn
// again (Invalidate), renders and presents. A still screen thus costs the walk of its trees.
//
// A frame in which only some quads changed (a pulsing button) draws again only the pixels they
// covered before and cover now, so a small animation does not repaint the screen. Where the
// scene is kept depends on the renderer: SDL's software renderer draws into the window's own
// pixels, which stay between frames, and shows just the changed rectangle; a GPU renderer's
// back buffer does not keep them, so the scene is kept in a texture of the window's size and
// copied to the window for each present.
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
        // Draws it over the scene; with a region, only within it (the scene below is new there).
        std::function<void(const SDL_Rect* region)> Draw;
    };

    // Where the presented scene is kept for partial frames: in the target itself (the default
    // for SDL's software renderer, whose target keeps its pixels) or in a texture.
    enum class Keep : uint8_t { Auto, InPlace, InTexture };

    // With the window, a frame drawn in place in part is shown by updating that part of the
    // window alone; without one (a renderer drawing into a surface) it is presented as usual.
    FramePresenter(SDL_Renderer* renderer, SceneRenderer& scene, Overlay overlay = {}, SDL_Window* window = nullptr,
                   Keep keep = Keep::Auto);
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
    // Whether the renderer's target keeps its pixels between frames, so that partial frames
    // are drawn into it directly (SDL's software renderer).
    [[nodiscard]] bool DrawsInPlace() const { return inPlace_; }

private:
    // The texture the scene is kept in; false when the renderer has none of that size.
    bool EnsureCanvas(int width, int height);

    void Show(const SDL_Rect* region);

    SDL_Renderer* renderer_;
    SceneRenderer& scene_;
    Overlay overlay_;
    SDL_Window* window_;
    bool inPlace_ = false;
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
