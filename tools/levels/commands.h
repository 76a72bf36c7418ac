// The commands of tandrel-levels: generate, build, check and sheet. Each reports to the streams
// it is given and returns the process's exit status (0 success, 1 a failure of the work, 2 a bad
// command line). command_line.cpp reads the command line into these options.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "differences.h"
#include "photo_level.h"
#include "platform/result.h"

namespace tandrel::levels {

struct LevelRange {
    int First = 0;
    int Last = 747;
};
// "A-B" or "N", within the game's levels.
Result<LevelRange> ParseLevelRange(const std::string& text);

struct GenerateOptions {
    std::filesystem::path Out;
    LevelRange Levels;
    int Jobs = 1;
    // The repository's content folder, copied in after the painting: a hand-written file
    // replaces a painted file of the same path (the tool says so in an info line).
    std::filesystem::path HandWritten;
};
int Generate(const GenerateOptions& options, std::ostream& out, std::ostream& err);

struct BuildOptions {
    std::filesystem::path Original;
    std::filesystem::path Edited;
    int Number = 0;
    std::filesystem::path Out;
    std::filesystem::path Preview;  // picture A with the zones drawn, when set
    std::vector<int> Only;          // the differences to keep, numbered as listed; all when empty
    DetectOptions Detect;
    CropChoice Crop;
};
int Build(const BuildOptions& options, std::ostream& out, std::ostream& err);

struct CheckOptions {
    std::filesystem::path Dir;
    LevelRange Levels;
    int Jobs = 2;
};
int Check(const CheckOptions& options, std::ostream& out, std::ostream& err);

// The thumbnails of a content folder side by side in one PNG.
struct SheetOptions {
    std::filesystem::path Dir;
    std::filesystem::path Out;
    LevelRange Levels;
};
int Sheet(const SheetOptions& options, std::ostream& out, std::ostream& err);

// The whole command line, as main() hands it over (without the program name).
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tandrel::levels
