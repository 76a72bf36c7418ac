// Draws the engine's canvases with an SDL renderer (step 8 of the frame). What is drawn, in
// which order, clipped how, is the engine's scene list (engine/scene_list.h); this renderer
// turns its items into SDL quads: images are a picture or a plain colour, tinted, scaled and
// rotated with their object; texts are labels from the TextRenderer.
//
// Drawing is two steps: Prepare writes the scene list and turns it into the frame's draw list
// (cheap: no pixel is touched), Render clears the target and draws that list. A host that keeps the list
// it last presented can skip a frame whose list is the same (see FramePresenter).
//
// The engine's screen has its origin bottom-left with y up; SDL's top-left with y down.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/scene_list.h"
#include "platform/host.h"

namespace tandrel {

class Engine;
class Picture;
class TextRenderer;
struct PictureTexture;

// One textured or plain quad of a frame, with everything that decides its pixels.
struct DrawOp {
    enum class Source : uint8_t { None, Picture, Label };
    SDL_Texture* Texture = nullptr;
    // Which texture it is: a freed texture's address may be reused by a new one.
    Source From = Source::None;
    uint64_t Serial = 0;
    SDL_Rect Clip{};
    SDL_BlendMode Blend = SDL_BLENDMODE_NONE;
    std::array<SDL_Vertex, 4> Corners{};  // counter-clockwise from the bottom-left, in SDL pixels
    // The picture's own record, where a copy scaled to its size on screen is kept (not part of
    // what decides the pixels: that copy draws the same ones).
    PictureTexture* Record = nullptr;

    // The pixels it may touch: its corners' box, a pixel wider on each side, within its clip.
    [[nodiscard]] SDL_Rect Bounds() const;
    friend bool operator==(const DrawOp& a, const DrawOp& b);
};

// What a frame draws: the target's size and the quads in drawing order.
struct DrawList {
    int Width = 0;
    int Height = 0;
    std::vector<DrawOp> Ops;

    friend bool operator==(const DrawList& a, const DrawList& b) = default;
};

// Takes `hole` out of every rectangle of `rects`: each becomes the rectangles (at most four)
// that cover what is left of it. `scratch` is working storage.
void SubtractFrom(std::vector<SDL_Rect>& rects, const SDL_Rect& hole, std::vector<SDL_Rect>& scratch);

class SceneRenderer {
public:
    using LogFn = std::function<void(LogLevel, std::string_view)>;

    SceneRenderer(SDL_Renderer* renderer, TextRenderer& text, LogFn log);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Prepare, then Render; the caller presents.
    void Draw(const Engine& engine);
    // Writes the frame's draw list from the engine's scene list. Pictures are decoded and
    // labels made here, on first use, so Render only draws.
    const DrawList& Prepare(const Engine& engine);
    // Clears to black and draws the list the last Prepare wrote; with a region, only within it
    // (what is outside stays as it was: the target must hold the previous frame there).
    void Render(const SDL_Rect* region = nullptr);
    // The same within each of several rectangles that do not overlap (none: the whole target).
    void Render(std::span<const SDL_Rect> regions);

    // Whether what lies wholly under opaque upright quads drawn later is left out (on by
    // default): a closed curtain, a full-screen panel or a photo then costs only its own
    // pixels, whatever is behind it. The pixels are the same either way.
    void SetSkipHidden(bool skip) { skipHidden_ = skip; }
    [[nodiscard]] const DrawList& List() const { return list_; }

    // The texture of a picture, decoded and made on first use and kept in its HostData until
    // the resource store releases it. nullptr for a picture whose file cannot be decoded
    // (reported once, then drawn as if the picture were missing).
    SDL_Texture* TextureOf(Picture& picture);

    // Whether large pictures are kept scaled to their size on screen: on by itself on SDL's
    // software renderer, where scaling costs a pass over every pixel in every frame; a GPU
    // scales for nothing.
    void SetKeepScaled(bool keep) { keepScaled_ = keep; }
    [[nodiscard]] bool KeepsScaled() const { return keepScaled_; }
    // Scaled copies made so far (for tests and benchmarks).
    [[nodiscard]] uint64_t ScaledCopies() const { return scaledCopies_; }

    // Pixels of the screen (SDL's y) from engine coordinates, for a screen `height` high.
    static SDL_FPoint ToScreen(Vec2 p, float height) { return {p.X, height - p.Y}; }

    // What the last Draw did, for benchmarks.
    struct Counters {
        int Images = 0;
        int Texts = 0;
        int Culled = 0;
        int Hidden = 0;  // quads the last Render left out, in a region, as lying under opaque ones
    };
    [[nodiscard]] const Counters& LastCounters() const { return counters_; }

private:
    // Draws a quad within `clip`, or, for one drawn pixel for pixel, within each of `pieces`
    // alone (rectangles within `clip` that do not overlap).
    void DrawOne(const DrawOp& op, const SDL_Rect& clip, std::span<const SDL_Rect> pieces = {});
    void DrawImage(const SceneItem& item);
    void DrawText(const SceneItem& item);
    void DrawQuad(const SceneItem& item, Vec2 localMin, Vec2 localMax, SDL_Texture* texture, DrawOp::Source from,
                  uint64_t serial);
    struct Made {
        SDL_Texture* Texture = nullptr;
        uint64_t Serial = 0;
        PictureTexture* Record = nullptr;
    };
    Made TextureAndSerial(Picture& picture);
    // The copy of a picture scaled to `w` x `h`, made when it is drawn at that size in two
    // renders in a row (a zoom that changes it every frame draws from the picture itself);
    // nullptr when it is not worth keeping or cannot be made.
    SDL_Texture* ScaledCopy(PictureTexture& picture, int w, int h);

    SDL_Renderer* renderer_;
    TextRenderer& text_;
    LogFn log_;
    // Textures made here stay valid only while this renderer lives; pictures that outlive it
    // must not free them again.
    std::shared_ptr<int> alive_;
    float screenHeight_ = 0;
    SDL_Rect clip_{};  // the clip of the quads being written
    Counters counters_;
    SceneList scene_;
    DrawList list_;
    uint64_t serials_ = 0;
    bool keepScaled_ = false;
    uint64_t scaledCopies_ = 0;
    uint64_t copyDraws_ = 0;
    uint64_t renders_ = 0;
    bool skipHidden_ = true;
    // Render's working lists, kept for their storage: the quads that paint a rectangle solidly
    // (by their index in the list) and the parts of a quad not yet found hidden.
    struct Cover {
        size_t Op = 0;
        SDL_Rect Painted{};
    };
    std::vector<Cover> covers_;
    std::vector<SDL_Rect> pieces_;
    std::vector<SDL_Rect> scratch_;
};

}  // namespace tandrel
