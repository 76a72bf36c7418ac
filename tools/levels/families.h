// The scene families: for each its backdrop, whether it lies outdoors (and so has an hour of the
// day), and its own kinds of objects, each a drawing of the catalogue with parameters and
// colours of its own, so that two families share almost nothing.
#pragma once

#include <cstdint>
#include <span>

#include "raster.h"
#include "scene.h"

namespace tandrel::levels {

// How a backdrop is painted; the family's palette colours it.
enum class Painter : uint8_t { Hills, Skyline, Sea, Room, Underwater, Night, Snow, Dunes, Mountains, Treeline, Space };

struct ObjectKind {
    Shape Draw = Shape::Rock;
    bool Sky = false;         // stands in the sky (or on a shelf) rather than on the ground
    bool OwnColours = false;  // takes the shape's own palette (green trees, white clouds)
    float P[3] = {0, 0, 0};   // the drawing's parameters
    Hsl Body;                 // the kind's colours; each object varies them a little
    Hsl Accent;
};

struct FamilyInfo {
    Theme Kind = Theme::Meadow;
    Painter Back = Painter::Hills;
    bool Outdoors = true;
    bool Shelves = false;    // objects of the "sky" stand on two shelves on the wall
    double SkyShare = 0.25;  // the share of the objects in the sky
};

const FamilyInfo& FamilyOf(Theme theme);
// The family's kinds of objects, the same on every run.
std::span<const ObjectKind> KindsOf(Theme theme);

}  // namespace tandrel::levels
