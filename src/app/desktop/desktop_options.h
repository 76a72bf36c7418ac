// The command line of `tandrel` and where its folders are when the command line does not say.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tandrel {

struct DesktopOptions {
    enum class Action { Play, Help, Version, ListAnalytics, ListReminders };
    Action What = Action::Play;
    int Width = 540;
    int Height = 960;
    std::optional<std::filesystem::path> ContentDir;
    std::optional<std::filesystem::path> DataDir;
    std::optional<std::filesystem::path> FontFile;
    bool FullScreen = false;
    // For the end-to-end test: print where the buttons and difference zones are on screen.
    bool PrintZones = false;
};

// `args` without the program name; a failure names what is wrong with them.
Result<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args);

// "1080x1920" → {1080, 1920}; each side from 64 to 16384 pixels.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);

using EnvFn = std::function<std::optional<std::string>(const char*)>;
// The process's environment.
std::optional<std::string> ProcessEnv(const char* name);

// The data folder: $XDG_DATA_HOME/tandrel, else ~/.local/share/tandrel; nullopt when neither
// variable is set.
std::optional<std::filesystem::path> DefaultDataDir(const EnvFn& env);

// The first of the candidates that is a folder, else the last candidate (so the message about
// a missing folder names the place of last resort).
std::filesystem::path FirstExistingDir(const std::vector<std::filesystem::path>& candidates);

extern const char* const kDesktopUsage;

}  // namespace tandrel
