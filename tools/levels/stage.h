// What a painted backdrop offers the objects of a scene: where the ground plane lies and how
// it recedes, the surfaces things stand on (shelves, tables, counters), the water and the sky,
// and the light that falls on everything. The backdrop painters write it; the planner places
// objects by it, so that every object stands where it would.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "raster.h"
#include "scene.h"

namespace tandrel::levels {

// A level's backdrop: which of its family's layouts (another viewpoint, room layout, landscape
// or street), and the hour, weather and season painted over it.
struct BackdropChoice {
    Theme Family = Theme::Meadow;
    int Layout = 0;   // 0 .. LayoutCount(Family) - 1
    int Hour = 0;     // 0 day, 1 dusk, 2 night (indoors: the light through the window)
    int Weather = 0;  // 0 clear, 1 overcast, 2 rain or snow where the family has it
    int Season = 0;   // 0 .. 3, where the family shows one
    uint64_t Seed = 0;
};

// A horizontal span objects can stand on: a shelf board, a table or counter top.
struct Surface {
    double Y = 0;   // the top, picture pixels from the top: an object's foot stands here
    double X0 = 0;  // its left and right ends
    double X1 = 0;
    double Depth = 1;  // the scale of an object standing on it, 1 for the nearest ground
};

// A band of the picture, top to bottom.
struct Band {
    double Y0 = 0;
    double Y1 = 0;
};

struct Stage {
    // The ground plane: from Horizon (far, objects small) down to the picture's bottom edge
    // (near, scale 1). Ground objects stand with their foot between GroundTop and the bottom.
    double Horizon = 0;
    double GroundTop = 0;
    double FarScale = 0.45;  // the scale of an object whose foot is at GroundTop
    std::vector<Surface> Surfaces;
    std::optional<Band> Water;  // where what swims or floats goes
    std::optional<Band> Sky;    // where what flies goes
    Rgb Light{1, 1, 1};         // the light of the hour and weather that objects take on...
    double LightShare = 0;      // ...this much of
    double ShadowAlpha = 0.22;  // how dark an object's contact shadow is (0: no shadows, e.g. under water)

    // The scale of a ground object whose foot stands at y.
    [[nodiscard]] double ScaleAt(double y) const;
};

// How many layouts a family's backdrops have (at least three).
int LayoutCount(Theme family);
// The backdrop of a level, from its number and family alone; no layout serves more than twelve levels.
BackdropChoice ChooseBackdrop(int level, Theme family);
// The stage of a backdrop without painting it (the planner's view).
Stage StageOf(const BackdropChoice& choice);
// Paints the backdrop into a kPictureWidth x kPictureHeight cairo context and returns its stage
// (the same as StageOf). Deterministic: the same choice paints the same pixels.
Stage PaintBackdrop(cairo_t* cr, const BackdropChoice& choice);

}  // namespace tandrel::levels
