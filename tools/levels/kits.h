// The kits of the scene families: the objects that belong in each family's pictures, each an
// icon of the Noto Emoji set, with where it stands (on the ground, on a shelf or table, in the
// water, in the sky) and which other kinds of its kit it can be swapped for (an apple for a pear,
// a hen for a duck).
#pragma once

#include <cstdint>
#include <span>

#include "scene.h"

namespace tandrel::levels {

// The flags of a kind.
inline constexpr uint8_t kNoMirror = 1;   // lettering, digits or clock hands: its mirror image reads wrong
inline constexpr uint8_t kOwnGround = 2;  // drawn on its own strip of ground or water (houses, boats)

struct KitKind {
    const char* Icon = "";  // the icon's name in the set
    Place Where = Place::Ground;
    uint8_t Siblings = 0;  // kinds of one kit with the same non-zero number can stand in for each other
    uint8_t Flags = 0;
};

// Every kit has at least this many kinds, so that a family's pictures do not repeat themselves.
inline constexpr int kMinKitKinds = 25;

std::span<const KitKind> KitOf(Theme family);
// The name of a place in a level's record: "ground", "shelf", "water", "sky".
const char* PlaceName(Place where);
// Whether a kind of the family's kit may show at the hour (0 day, 1 dusk, 2 night): the sun
// not at night, the moon and the stars not by day (in space both are always there).
bool ShowsAtHour(Theme family, const char* icon, int hour);
// A kind's index in the family's kit by its icon's name; -1 when the kit has no such kind.
int KitIndexOf(Theme family, const char* icon);

}  // namespace tandrel::levels
