// Draws the engine's canvases on the page's Canvas 2D: the engine's scene list
// (engine/scene_list.h) turned into the page's drawing calls.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene_list.h"
#include "platform/host.h"
#include "platform/language.h"

namespace tandrel {

class Engine;

// One drawing call of a frame, as the page is told it: a quad (a picture, or a plain colour
// when Id is 0), a text, or a clip pushed or popped.
struct WebDrawOp {
    enum class Kind : uint8_t { Quad, Text, ClipPush, ClipPop, Art };
    Kind What = Kind::Quad;
    int Id = 0;
    int Px = 0;
    int Align = 0;
    std::array<float, 6> M{};    // the canvas transform
    std::array<float, 4> Box{};  // the quad's or text's box in local units, or the clip's rectangle
    std::array<float, 4> Rgba{};
    std::array<float, 4> Source{};  // an art's part drawn (x, y, width, height in its pixels)
    std::string Value;
    friend bool operator==(const WebDrawOp& a, const WebDrawOp& b) = default;
};

// A frame is written as a list of drawing calls first; the canvas is drawn only when the list
// differs from the one on it, or when the page changed under it (a picture decoded, the canvas
// resized, a font loaded): a still screen costs the walk of its trees, and the browser has
// nothing new to show.
class WebRenderer {
public:
    void Begin(ScreenSize screen);
    void Draw(const Engine& engine);
    // Over the game, in canvas pixels (origin top-left): a filled box and a centred label.
    void Fill(float x, float y, float w, float h, Color colour);
    void Label(const std::string& text, int px, float cx, float cy, Color colour, float wrap = 0);
    // A picture of the content's UI folder (`name`.png, no engine scene draws it) over the box
    // (x, y, w, h), or its part `source` (x, y, w, h in its pixels; all of it when empty). False
    // while the picture is not in or not decoded (the caller draws its part flat); a picture
    // the content has not got and will not be fetched is told in one error line.
    bool Art(const std::string& name, float x, float y, float w, float h, std::array<float, 4> source = {});
    // Draws the frame's list if it is not what the canvas shows; true when it drew.
    bool Present();
    [[nodiscard]] uint64_t Presents() const { return presents_; }

private:
    const LanguageInfo* language_ = nullptr;  // the one the page was last told of
    void DrawImage(const SceneItem& item);
    void DrawText(const SceneItem& item);
    ScreenSize screen_{};
    SceneList scene_;
    float height_ = 0;
    std::vector<WebDrawOp> ops_;
    std::map<std::string, int> art_;  // a UI picture's number on the page, 0 when it has none
    std::vector<WebDrawOp> shown_;
    ScreenSize shownScreen_{};
    int shownGeneration_ = -1;
    uint64_t presents_ = 0;
};

}  // namespace tandrel
