// What a frame draws, for every host: one walk over the engine's canvases that writes the
// frame's items in drawing order. Every active Canvas root by SortOrder, then scene order,
// each tree in tree order (children above their parent, later siblings above earlier ones).
// An object's Shadow and Outline passes come before its own; a Mask cuts its object's
// descendants to its rectangle; objects that lie wholly outside their clip are left out.
//
// The items know nothing of how a host draws: a host translates each into its own calls (SDL
// quads on the desktop, Canvas 2D calls in the page). Items point into the objects they came
// from, so a host reads them before the tree changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace tandrel {

class Engine;
class Object;
class Picture;

// A rectangle of screen pixels, origin top-left, y down (the way both hosts' targets count).
struct PixelRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    [[nodiscard]] bool Empty() const { return Width <= 0 || Height <= 0; }
    friend bool operator==(const PixelRect& a, const PixelRect& b) = default;
};

// The overlap of two rectangles; empty (all zero) when they do not overlap or one is empty.
[[nodiscard]] PixelRect Intersection(const PixelRect& a, const PixelRect& b);

struct SceneItem {
    enum class Kind : uint8_t {
        Clip,   // the items after it, up to the next Clip, are cut to Area
        Image,  // a picture, or a plain colour, in a rectangle of its object
        Text,   // a text in its object's rectangle
    };
    // Which of its object's passes an Image or Text item is: the drop shadow and the four
    // outline copies are drawn behind the object's own.
    enum class Pass : uint8_t { Own, Shadow, Outline };

    Kind What = Kind::Image;
    Pass Of = Pass::Own;
    const Object* Source = nullptr;  // the object an Image or Text item draws

    // Clip.
    PixelRect Area;

    // Image and Text: local units (origin at the object's pivot, y up) to engine screen
    // pixels (origin bottom-left, y up), then moved by Offset screen pixels (an effect's).
    Affine ToWorld;
    Vec2 Offset;
    // The colour, alpha included: the graphic's own, or the effect's times the graphic's alpha.
    // Not clamped; a host clamps as it must.
    Color Tint;

    // Image: the picture (nullptr: a plain colour) and where it goes, in local units: Drawn is
    // the picture's box (PreserveAspect's fit); Whole is the object's rectangle, which a host
    // that cannot show the picture fills with the plain colour instead.
    tandrel::Picture* Picture = nullptr;
    Rect Drawn;
    Rect Whole;

    // Text: the string as the player reads it (the Text's own, or its translation in the
    // engine's language), its pixel size on screen (its FontSize times Scale,
    // rounded; at least 1), its side (-1 left, 0 centre, 1 right), and the object's rectangle
    // by its bottom-left corner and size, in local units. Scale is the screen pixels per local
    // unit (the square root of the transform's area factor).
    const std::string* Value = nullptr;
    int FontSize = 0;
    int Px = 0;
    int Align = 0;
    Vec2 Lo;
    Vec2 Size;
    float Scale = 1;
};

struct SceneList {
    int Width = 0;
    int Height = 0;
    std::vector<SceneItem> Items;
    // Objects with an Image, objects with a Text that were drawn, and objects left out as
    // outside their clip (for benchmarks).
    int Images = 0;
    int Texts = 0;
    int Culled = 0;
};

// Writes the frame's items for a screen of width x height pixels into `out` (its storage is
// reused). The first drawing item is preceded by a Clip; a Clip is written only where the clip
// changes.
void WriteSceneList(const Engine& engine, int width, int height, SceneList& out);

}  // namespace tandrel
