// The differences of a generated level: changes to the objects of scene A (one removed, added,
// recoloured, resized, moved, mirrored or with its feature switched), chosen at random, kept
// only when each shows well as one spot of its own, and painted into picture B; the layer and
// the zones follow from the two pictures and are proven before they are handed on.
#pragma once

#include <vector>

#include "differences.h"
#include "platform/result.h"
#include "raster.h"
#include "scene.h"

namespace tandrel::levels {

// Every zone of a generated level keeps this far from the picture's edges, so that none is cut
// by them and a finger can tap all of it.
inline constexpr int kZoneEdgeMargin = 12;

// How many differences a level has: three large ones at first, five smaller ones later.
int DifferenceCount(int level);

struct SpottedDifferences {
    Raster B;      // picture B, painted
    Raster Layer;  // what turns picture A into B
    std::vector<Zone> Zones;
};
// The differences of the level for its scene and picture A painted from it, or why no proven
// set of them was found.
Result<SpottedDifferences> ChooseDifferences(int level, const Scene& scene, const Raster& a);

}  // namespace tandrel::levels
