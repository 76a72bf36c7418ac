// The level template, "Pictures/Picture_NNNN.json": the object tree the game instantiates for
// a level (two scroll views with their pictures and zones, the colour swatches, the miss
// penalty panel, the pinch zoom), written from a level's zones and colours, and read back with
// every rule of its contract checked.
#pragma once

#include <string>
#include <vector>

#include "differences.h"
#include "raster.h"

namespace tandrel::levels {

struct LevelColours {
    Rgb Background;  // the play screen behind the pictures
    Rgb Icon;        // icons, the line between the pictures, the found marks
};
// Colours taken from the picture itself: its mean hue, darkened, behind it, and its most vivid
// hue, lightened, for the icons, so that the two always contrast.
LevelColours DeriveColours(const Raster& a);

struct LevelPlan {
    int Number = 0;
    int PictureWidth = 1024;
    int PictureHeight = 768;
    std::vector<Zone> Zones;  // zone k at index k - 1
    LevelColours Colours;
    // For a generated level: what its picture holds and what its differences are (JSON), written
    // beside the content as Plans/p_NNNN.json for `check`; the game never reads it.
    std::string Record;
};

// "0007" for 7: the four-digit form the content paths use.
std::string Digits4(int n);
std::string LevelTemplateJson(const LevelPlan& level);

struct TemplateReading {
    LevelPlan Level;                    // what could be read
    std::vector<std::string> Problems;  // every rule the file breaks
};
TemplateReading ReadLevelTemplate(const std::string& text, int expectedNumber);

}  // namespace tandrel::levels
