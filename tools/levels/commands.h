// The commands of tandrel-levels: generate, build and check. Each reports to the streams it is
// given and returns the process's exit status (0 success, 1 a failure of the work, 2 a bad
// command line).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "differences.h"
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
    std::filesystem::path HandWritten;  // the repository's content folder, copied in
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
};
int Build(const BuildOptions& options, std::ostream& out, std::ostream& err);

struct CheckOptions {
    std::filesystem::path Dir;
    LevelRange Levels;
    int Jobs = 2;
};
int Check(const CheckOptions& options, std::ostream& out, std::ostream& err);

// The whole command line, as main() hands it over (without the program name).
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tandrel::levels
