// One generated level, made in stages that each take the previous one's result: the scene is
// planned (plan.h), painted into picture A (paint.h), its differences are chosen, painted into
// picture B and proven (changes.h); the level's files are then encoded (level_files.h).
#pragma once

#include <string>

#include "level_template.h"
#include "raster.h"

namespace tandrel::levels {

inline constexpr int kLevelCount = 748;

struct MadeLevel {
    Raster A;
    Raster B;
    Raster Layer;
    LevelPlan Plan;
    std::string Error;  // empty when the level is proven
};
MadeLevel MakeLevel(int level);

}  // namespace tandrel::levels
