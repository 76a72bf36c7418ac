// One generated level, made in stages that each take the previous one's result: the scene is
// planned (plan.h), painted into picture A (paint.h), its differences are chosen, painted into
// picture B and proven (changes.h); the level's files are then encoded (level_files.h).
#pragma once

#include "level_template.h"
#include "platform/result.h"
#include "raster.h"

namespace tandrel::levels {

inline constexpr int kLevelCount = 748;

// A level whose differences are proven.
struct MadeLevel {
    Raster A;
    Raster B;
    Raster Layer;
    LevelPlan Plan;
};
// The level, or why no proven set of differences was found for it ("level N: ...").
Result<MadeLevel> MakeLevel(int level);

}  // namespace tandrel::levels
