// The differences of a generated level: changes to the objects of scene A (one removed, added,
// recoloured whole, a part of it recoloured or removed, mirrored, resized, moved or swapped for
// a sibling kind), chosen at random with the kinds a level's point in the game favours, kept
// only when each shows well as one spot of its own, and painted into picture B; the layer and
// the zones follow from the two pictures and are proven before they are handed on.
#pragma once

#include <cstdint>
#include <vector>

#include "differences.h"
#include "platform/result.h"
#include "raster.h"
#include "scene.h"

namespace tandrel::levels {

// How many differences a level has: three large ones at first, five smaller ones later.
int DifferenceCount(int level);

enum class ChangeKind : uint8_t { Remove, Add, Recolour, RecolourPart, RemovePart, Mirror, Resize, Move, Swap };
inline constexpr int kChangeKindCount = 9;
// The kind's name in the level's record: "removed", "part recoloured", ...
const char* ChangeKindName(ChangeKind kind);
// Whether the kind changes one part of an object rather than all of it.
inline bool PartLevel(ChangeKind kind) { return kind == ChangeKind::RecolourPart || kind == ChangeKind::RemovePart; }

// What one difference of a level is, for the record `check` reads.
struct DifferenceRecord {
    ChangeKind Kind = ChangeKind::Remove;
    int Changed = 0;  // the pixels it changes
};

struct SpottedDifferences {
    Raster B;      // picture B, painted
    Raster Layer;  // what turns picture A into B
    std::vector<Zone> Zones;
    std::vector<DifferenceRecord> Records;  // one for each zone, in the same order
};
// The differences of the level for its scene and picture A painted from it, or why no proven
// set of them was found.
Result<SpottedDifferences> ChooseDifferences(int level, const Scene& scene, const Raster& a);
// The same with the scene's backdrop already painted (picture B is painted only where it changes).
Result<SpottedDifferences> ChooseDifferences(int level, const Scene& scene, const Raster& a, const Raster& backdrop);

}  // namespace tandrel::levels
