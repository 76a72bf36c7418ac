// Draws and presents a frame only when its picture differs from the one on screen. Every frame
// the scene's draw list is written (cheap) and, with the look of the house ads over it,
// compared with what was last presented; only a difference, or a window that must be drawn
// again (Invalidate), renders and presents. A still screen thus costs the walk of its trees.
//
// A frame in which only some quads changed (a pulsing button, the curtain's halves) draws again
// only the pixels they covered before and cover now, as a few rectangles that do not overlap,
// so a small animation does not repaint the screen and two far apart do not repaint what lies
// between them. Where the
// scene is kept depends on the renderer: SDL's software renderer draws into the window's own
// pixels, which stay between frames, and shows just the changed rectangle; a GPU renderer's
// back buffer does not keep them, so the scene is kept in a texture of the window's size and
// copied to the window for each present.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "hosts/desktop/house_ads_view.h"
#include "hosts/desktop/scene_renderer.h"

namespace tandrel {

class Engine;

class FramePresenter {
public:
    struct Overlay {
        std::function<HouseAdsLook()> Look;  // what the overlay would draw now
        // Draws it over the scene; with regions, only within them (the scene below is new there;
        // they do not overlap, so a translucent overlay may be drawn in each on its own).
        std::function<void(std::span<const SDL_Rect> regions)> Draw;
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
    // The rectangles the last partial render drew, none overlapping another (none after a
    // whole one, or when nothing drawn had changed).
    [[nodiscard]] const std::vector<SDL_Rect>& LastRegions() const { return regions_; }

    // The damaged pixels of a frame, from the rectangles the changed quads covered before and
    // cover now: two whose merging adds under an eighth of the smaller one's pixels become one
    // (one inside the other, a quad moved a little); past `most`, those whose merging adds the
    // fewest pixels are merged; then each is cut so that none overlaps another.
    static void Coalesce(std::vector<SDL_Rect>& rects, size_t most);
    // The rectangles the changed quads covered `before` and cover `now`, added to `into`: the
    // quads at the same place in both lists, or, when quads came or went, all but those alike
    // at the start and at the end of both.
    static void Damage(std::span<const DrawOp> before, std::span<const DrawOp> now, std::vector<SDL_Rect>& into);
    // Whether the renderer's target keeps its pixels between frames, so that partial frames
    // are drawn into it directly (SDL's software renderer).
    [[nodiscard]] bool DrawsInPlace() const { return inPlace_; }

private:
    // The texture the scene is kept in; false when the renderer has none of that size.
    bool EnsureCanvas(int width, int height);

    void Show(std::span<const SDL_Rect> regions);
    void DrawOverlay(std::span<const SDL_Rect> regions);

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
    std::vector<SDL_Rect> regions_;
    bool stale_ = true;  // nothing presented yet
    uint64_t presents_ = 0;
    uint64_t skips_ = 0;
    uint64_t partials_ = 0;
};

}  // namespace tandrel
