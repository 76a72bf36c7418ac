// Shared by the fuzz targets that run the whole game: the content folder the build painted,
// and a run of tandrel-sim's runner on a script, kept short enough for millions of runs.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "app/sim/sim_runner.h"
#include "engine/tree.h"
#include "state/core.h"

namespace tandrel::fuzzing {

inline std::filesystem::path GameContent() {
    if (const char* dir = std::getenv("TANDREL_FUZZ_CONTENT"); dir != nullptr && *dir != '\0') return dir;
    return TANDREL_FUZZ_CONTENT;
}

// Whether a script asks for more game time than a fuzz run can give: a few seconds per
// command and a minute in all. Such scripts are skipped, not run.
inline bool TooLong(std::string_view script) {
    double total = 0;
    size_t lines = 0;
    std::istringstream in{std::string(script)};
    for (std::string line; std::getline(in, line);) {
        if (++lines > 400) return true;
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string word;
        int index = 0;
        while (words >> word) {
            ++index;
            double value = 0;
            const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
            if (ec != std::errc{} || end != word.data() + word.size()) continue;
            const bool seconds = ((command == "run" || command == "monkey") && index == 1) ||
                                 (command == "drag" && index == 4) || (command == "pinch" && index == 5);
            if (seconds && value > 20) return true;
            if (seconds) total += value;
            if (command == "frames" && index == 1 && value > 600) return true;
            if (command == "frames" && index == 1) total += value / 30;
        }
    }
    return total > 60;
}

// The highest level number the content folder holds a template for: the fuzz build paints a
// few levels only.
inline int LastLevelOf(const std::filesystem::path& content) {
    int last = -1;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(content / "Pictures", ec)) {
        const std::string name = entry.path().stem().string();  // Picture_NNNN
        int number = -1;
        if (name.size() == 12 && name.starts_with("Picture_")) {
            std::from_chars(name.data() + 8, name.data() + name.size(), number);
        }
        last = std::max(last, number);
    }
    return last;
}

// Runs one script on a fresh game. An exception out of the game is a fault; a line the
// runner refuses is not.
//
// The game runs in a world as small as the content: as many levels as the folder holds (the
// menu builds five tiles instead of 748), which makes a run short enough for many a second.
// Each scene and template file is parsed once for all runs (a file whose bytes change, as the
// level template target's does, is parsed again).
inline void RunGame(const std::string& script, SimOptions options = {}) {
    static const bool keeping = [] {
        KeepParsedFiles(true);
        return true;
    }();
    (void)keeping;
    if (options.ContentDir.empty()) options.ContentDir = GameContent();
    static const int lastLevel = LastLevelOf(GameContent());
    if (lastLevel >= 0) {
        auto extra = std::move(options.RegisterExtraComponents);
        options.RegisterExtraComponents = [extra = std::move(extra)](TypeRegistry& types) {
            Core::AllLevelCount = lastLevel;
            if (extra) extra(types);
        };
    }
    SimRunner runner(std::move(options));
    std::ostringstream out;
    std::ostringstream err;
    if (runner.RunText(script, out, err) == SimRunner::kExitFailed) {
        std::fputs(err.str().c_str(), stderr);
        __builtin_trap();
    }
}

}  // namespace tandrel::fuzzing
