// One generated level: picture A painted, its differences chosen and painted into picture B,
// the layer and zones derived and proven, and the level's files encoded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "codecs.h"
#include "differences.h"
#include "level_template.h"
#include "raster.h"

namespace tandrel::levels {

inline constexpr int kLevelCount = 748;
inline constexpr int kThumbWidth = 128;
inline constexpr int kPhotoQuality = 90;
inline constexpr int kThumbQuality = 85;

// How many differences a level has: three large ones at first, five smaller ones later.
int DifferenceCount(int level);

struct MadeLevel {
    Raster A;
    Raster B;
    Raster Layer;
    LevelPlan Plan;
    std::string Error;  // empty when the level is proven
};
MadeLevel MakeLevel(int level);

// The level's four files under a content folder, encoded; A and the layer must be proven.
std::vector<OutputFile> EncodeLevel(const std::filesystem::path& dir, const LevelPlan& plan, const Raster& a,
                                    const Raster& layer);

}  // namespace tandrel::levels
