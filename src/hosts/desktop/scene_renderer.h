// Draws the engine's canvases with an SDL renderer (step 8 of the frame): every active Canvas
// root by SortOrder, then scene order, each tree in tree order (children above their parent,
// later siblings above earlier ones). Images are a picture or a plain colour, tinted, scaled
// and rotated with their object; texts come from the TextRenderer; Shadow and Outline draw
// behind their object; a Mask clips its object's descendants to its rectangle.
//
// The engine's screen has its origin bottom-left with y up; SDL's top-left with y down.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string_view>

#include "engine/math.h"
#include "platform/host.h"

namespace tandrel {

class Engine;
class Object;
class Picture;
class TextRenderer;
class Image;
class Text;

class SceneRenderer {
public:
    using LogFn = std::function<void(LogLevel, std::string_view)>;

    SceneRenderer(SDL_Renderer* renderer, TextRenderer& text, LogFn log);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to black and draws every canvas; the caller presents.
    void Draw(const Engine& engine);

    // The texture of a picture, decoded and made on first use and kept in its HostData until
    // the resource store releases it. nullptr for a picture whose file cannot be decoded
    // (reported once, then drawn as if the picture were missing).
    SDL_Texture* TextureOf(Picture& picture);

    // Pixels of the screen (SDL's y) from engine coordinates, for a screen `height` high.
    static SDL_FPoint ToScreen(Vec2 p, float height) { return {p.X, height - p.Y}; }

    // What the last Draw did, for benchmarks.
    struct Counters {
        int Images = 0;
        int Texts = 0;
        int Culled = 0;
    };
    [[nodiscard]] const Counters& LastCounters() const { return counters_; }

private:
    struct Clip;
    void DrawTree(const Object& object, const Clip& clip);
    void DrawObject(const Object& object, const Clip& clip);
    void DrawImage(const Object& object, const Image& image, Vec2 offset, Color tint);
    void DrawText(const Object& object, const Text& text, Vec2 offset, Color tint);
    void DrawQuad(const Object& object, Vec2 localMin, Vec2 localMax, Vec2 offset, Color tint, SDL_Texture* texture);

    SDL_Renderer* renderer_;
    TextRenderer& text_;
    LogFn log_;
    // Textures made here stay valid only while this renderer lives; pictures that outlive it
    // must not free them again.
    std::shared_ptr<int> alive_;
    float screenHeight_ = 0;
    Counters counters_;
};

}  // namespace tandrel
