// Where the play screen puts its parts on a screen of any size: the header at the top, the
// bottom panel above the banner's strip, and the two pictures in the space left between them —
// one above the other on a portrait screen, side by side on a landscape one. Nothing is ever
// laid over the pictures.
//
// The controls come first: the exit, zoom and help buttons and the level label are never
// smaller than a finger needs (kMinControlPixels, and kMinControlShare of the screen's shorter
// side); the bars grow or shrink as a whole to give them that, and the pictures take what is
// left. On a squat portrait screen (3:4 to 10:16) this leaves the pictures less of the width
// than on a phone: about three quarters instead of nearly all of it.
//
// All sizes are in units of the gameplay canvas (the screen divided by the canvas's scale); the
// bars' own units are the scene's (the canvas's divided by BarScale); a level template's units
// are those of its pictures (1024 × 768).
#pragma once

#include <vector>

#include "engine/math.h"

namespace tandrel {

// One button of a bar: where the scene puts it (its X in the bar) and its size.
struct BarButton {
    float SceneX = 0;
    Vec2 Size{110, 110};
};

struct PlayLayoutInput {
    Vec2 Canvas;                    // the canvas's size, in its units
    float PixelsPerUnit = 1;        // points a person sees (CSS pixels in a browser) per canvas unit
    float BannerHeight = 0;         // the bottom strip an ad banner may take, in canvas units
    Vec2 Picture{1024, 768};        // one picture, in template units
    float HeaderHeight = 120;       // the header's height in the scene
    float BottomPanelHeight = 200;  // the bottom panel's height in the scene
    // The controls as the scene has them (bar units).
    BarButton Exit{-450, {110, 110}};
    BarButton Zoom{-420, {140, 140}};
    BarButton Help{420, {140, 140}};
    Vec2 Label{700, 100};      // the level label, centred in the header
    Vec2 DiffIcon{100, 100};   // one icon of the found counter, centred in the bottom panel
    float DiffIconStep = 120;  // from one icon's centre to the next
    int DiffIcons = 5;         // the icons the level in play shows
    // A right-to-left language: the bars are mirrored (exit and zoom on the right, help on the
    // left, the counter filling from the right); the pictures stay as they are.
    bool RightToLeft = false;
};

struct PlayLayout {
    bool Landscape = false;
    // The header's and the bottom panel's scale: 1 as in the scene; larger on small screens,
    // for the controls' sake; smaller on squat portrait screens, where the pictures need the
    // height the controls can spare.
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
    // The controls' places in their bars (bar units): always inside the screen, clear of each
    // other.
    float ExitX = 0;
    float ZoomX = 0;
    float HelpX = 0;
    float LabelWidth = 0;
    // The found counter's icons, centred whatever their number: their X from the bar's centre
    // and their scale (below 1 only where the bar is too narrow for them at full size).
    std::vector<float> DiffIconX;
    float DiffIconScale = 1;
};

// The smallest a control may be on the screen, in pixels: never under kMinControlPixels, and
// never under kMinControlShare of the screen's shorter side.
inline constexpr float kMinControlPixels = 44;
inline constexpr float kMinControlShare = 0.05f;
[[nodiscard]] float MinControlPixels(float screenWidth, float screenHeight);

// What the pictures take of the width where the controls leave them the room: each picture on a
// portrait screen, as much as this.
inline constexpr float kPortraitWidthShare = 0.85f;
inline constexpr float kSideMarginShare = 0.02f;  // of the width, each side

[[nodiscard]] PlayLayout LayOutPlay(const PlayLayoutInput& in);

}  // namespace tandrel
