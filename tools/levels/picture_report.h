// What `check` proves of the generated pictures from each level's record (Plans/p_NNNN.json):
// every object placed belongs to its family's kit and stands where its kind may (in the water,
// on a table, in the sky of its hour), drawn at the size its size class and depth give, and
// every kit is large enough, no kind of
// difference outweighs the others, the first level shows three different kinds, and the game
// grows harder all along (changed areas shrink, part-level changes grow more common).
#pragma once

#include <string>
#include <vector>

#include "platform/result.h"

namespace tandrel::levels {

struct LevelRecord {
    int Level = 0;
    std::string Family;
    std::vector<std::string> Objects;
    struct Difference {
        std::string Kind;
        int Changed = 0;
    };
    std::vector<Difference> Differences;
    int Hour = 0;      // 0 day, 1 dusk, 2 night
    double Front = 0;  // the longest side of the family's typical object at the front of the ground
    // Where each object of picture A stands and how large it is drawn.
    struct Placed {
        std::string Icon;
        std::string Where;  // "ground", "shelf", "water" or "sky"
        double Extent = 0;  // its longer side, picture pixels
        double Depth = 1;   // the scale of its place
    };
    std::vector<Placed> Placements;
};
// A record as the level maker writes it, or what is wrong with it.
Result<LevelRecord> ReadLevelRecord(const std::string& text, int level);
// The record's JSON text.
std::string LevelRecordJson(const LevelRecord& record);

// No kind of difference may make more than this share of all of them.
inline constexpr double kMaxKindShare = 0.35;
// The difficulty curve is told in spans of this many levels.
inline constexpr int kCurveSpan = 50;

struct PictureJudgement {
    std::vector<std::string> Problems;  // one line each
    std::vector<std::string> Report;    // kind shares, the difficulty curve
};
PictureJudgement JudgePictures(const std::vector<LevelRecord>& records);

}  // namespace tandrel::levels
