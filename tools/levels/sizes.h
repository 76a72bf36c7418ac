// How large each kind of object is in the world, and how large a picture draws it. A picture
// cannot show a mouse and a house at their true ratio and keep both recognisable at phone size,
// so each family's kinds are drawn within a band around the family's typical size: a kind twice
// as large in the world is drawn about 1.4 times as large (the square root), and nothing leaves
// the band. Where an object stands decides the rest: nearer is larger, so a small thing stands
// near the front and a big one further back.
#pragma once

#include "scene.h"

namespace tandrel::levels {

// An object's size on the screen, from the band's bottom to its top, against the family's typical
// object at the same depth: 1 : 2, so a kit mixes sizes one can tell apart without any of them
// being lost or filling the picture.
inline constexpr double kSizeBandLow = 0.75;
inline constexpr double kSizeBandHigh = 1.5;
// No object is drawn with its longer side shorter than this (picture pixels; about 4 mm on a
// phone 1080 pixels wide, the size of an emoji in text), nor its shorter side under half of it.
inline constexpr double kMinObjectPixels = 44;
// How far an object's drawn size may stray from what its size class and depth give: the planner
// varies sizes by up to 15 % either way (1 / 0.85 = 1.18), and the rest is rounding.
inline constexpr double kSizeTolerance = 1.25;

// A kind's longest side in the world, in cm, as its icon draws it; 0 for what the sky shows at a
// size of its own (the sun, the moon, stars, clouds, planets).
double RealSizeCm(Theme family, const char* icon);
// The kind's drawn size against the family's typical object, within the band; 1 for the sky's
// own kinds.
double SizeClassOf(Theme family, const char* icon);
// The longest side an object of the kind is drawn at, at `depth` (1 at the front of the ground),
// in a level whose front objects are `front` pixels.
inline double ClassSize(Theme family, const char* icon, double front, double depth) {
    return front * depth * SizeClassOf(family, icon);
}

}  // namespace tandrel::levels
