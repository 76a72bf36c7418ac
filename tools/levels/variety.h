// How alike two pictures look at a glance: a perceptual hash of each, its lightness at 32 x 24
// (a cell for each 32 x 32 pixels of a level's picture, about 4 x 4 pixels of its thumbnail),
// and the number of cells in which two hashes differ plainly. The check uses it to find levels
// that repeat another.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "raster.h"
#include "scene.h"

namespace tandrel::levels {

inline constexpr int kHashColumns = 32;
inline constexpr int kHashRows = 24;
using PictureHash = std::array<uint8_t, static_cast<size_t>(kHashColumns) * kHashRows>;

// The CIE L* (0..100) of each cell, rounded.
PictureHash HashOf(const Raster& picture);
// The cells whose lightness differs by kHashLightnessStep or more, 0 to 768.
int HashDistance(const PictureHash& a, const PictureHash& b);

// A step of lightness a glance at a thumbnail tells apart.
inline constexpr int kHashLightnessStep = 10;
// Levels whose hashes differ in fewer cells than this are near duplicates. A level and its own
// picture B (the same picture with its three to five changes) differ in 21 cells at the median
// of the game's levels; two distinct levels differ in at least 50. A pair closer than a typical
// level to its own B is the same picture to a player.
inline constexpr int kNearDuplicateCells = 40;

// What the check says of the families of its levels (each level's family, in level order): its
// variety line, naming the family with the most levels (the first in the families' order when
// two have as many), and the problem when that family has more than `limit` (empty when not).
struct FamilyReport {
    std::string Line;
    std::string TooMany;
};
FamilyReport ReportFamilies(std::span<const Theme> levelFamilies, int limit);

}  // namespace tandrel::levels
