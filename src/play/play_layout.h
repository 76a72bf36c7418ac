// Where the play screen puts its parts on a screen of any size: the header at the top, the
// bottom panel above the banner's strip, and the two pictures in the space left between them,
// as large as fits — one above the other on a portrait screen, side by side on a landscape one.
// Nothing is ever laid over the pictures.
//
// All sizes are in units of the gameplay canvas (the screen divided by the canvas's scale); a
// level template's own units are those of its pictures (1024 × 768).
#pragma once

#include "engine/math.h"

namespace tandrel {

struct PlayLayoutInput {
    Vec2 Canvas;                    // the canvas's size, in its units
    float BannerHeight = 0;         // the bottom strip an ad banner may take, in canvas units
    Vec2 Picture{1024, 768};        // one picture, in template units
    float HeaderHeight = 120;       // the header's height in the scene
    float BottomPanelHeight = 200;  // the bottom panel's height in the scene
};

struct PlayLayout {
    bool Landscape = false;
    // The header's and the bottom panel's scale: 1 as in the scene, smaller on squat portrait
    // screens where the pictures need the height.
    float BarScale = 1;
    // The level's scale: template units to canvas units.
    float LevelScale = 1;
    // The centre of the picture pair, from the canvas's centre, in canvas units.
    Vec2 PairCentre;
    // The pictures' centres within the level, in template units.
    Vec2 CentreA;
    Vec2 CentreB;
    // The space between the two pictures, in template units.
    float Gap = 0;
    // The pair's extent, in template units.
    Vec2 PairSize;
};

// The portrait layout gives each picture at least this share of the width wherever the screen
// is tall enough; the landscape one places them side by side, as large as fits.
inline constexpr float kPortraitMinWidthShare = 0.85f;
inline constexpr float kSideMarginShare = 0.02f;  // of the width, each side
inline constexpr float kMinBarScale = 0.2f;

[[nodiscard]] PlayLayout LayOutPlay(const PlayLayoutInput& in);

}  // namespace tandrel
