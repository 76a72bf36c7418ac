/*
 * Turns the command line into a DesktopOptions and finds folders from the environment or a list of
 * candidates. ParseDesktopOptions walks the arguments once, left to right, and returns at the
 * first one it cannot use, passing the value of --size through ParseWindowSize. DefaultDataDir
 * reads variables only through the function it is given, so ProcessEnv can be swapped for a
 * substitute. Nothing here prints or exits: a problem goes back to the caller as a Failure or
 * nullopt.
 */
#include "app/desktop/desktop_options.h"

#include <charconv>
#include <cstdlib>

namespace tandrel {

const char* const kDesktopUsage =
    "Usage: tandrel [OPTION]...\n"
    "Tandrel, the spot-the-differences puzzle, in a window.\n"
    "\n"
    "  --size WxH       window size in pixels (default 540x960, portrait)\n"
    "  --fullscreen     start in full screen (F11 switches while playing)\n"
    "  --content DIR    the content folder (default: the installed content)\n"
    "  --data DIR       where progress, settings, analytics and reminders are kept\n"
    "                   (default: $XDG_DATA_HOME/tandrel, else ~/.local/share/tandrel)\n"
    "  --font FILE      the font for all text (default: DejaVu Sans)\n"
    "  --analytics      print the stored analytics events as JSON lines and exit\n"
    "  --reminders      list the reminder channel and the scheduled reminders and exit\n"
    "  --print-zones    print, as JSON lines on standard output, where the buttons and the\n"
    "                   level's difference zones are in the window (for automated tests)\n"
    "  --version        print the version and exit\n"
    "  --help           print this help and exit\n"
    "\n"
    "Keys: Escape goes back, F11 switches full screen, Ctrl + mouse wheel zooms.\n";

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    // The first x splits the text: in "540x960" it is at 3, so the width is read from characters 0
    // to 2 and the height from 4 on. A second x falls into the height, which is then refused.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    auto number = [](const char* begin, const char* end) -> std::optional<int> {
        int value = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // from_chars stops at the first character that is no digit, so "960px" leaves ptr short of
        // end and is refused. A number too large for int sets ec, and a negative one fails the
        // lower limit.
        if (ec != std::errc() || ptr != end || value < 64 || value > 16384) return std::nullopt;
        return value;
    };
    const auto w = number(text.data(), text.data() + x);
    const auto h = number(text.data() + x + 1, text.data() + text.size());
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

Result<DesktopOptions> ParseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // A missing or empty value returns false and leaves i alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        const Failure needsValue{"option " + arg + " needs a value"};
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after an action, so a later unknown option still fails the whole
            // line, and of several actions the last one wins.
            o.What = DesktopOptions::Action::Help;
        } else if (arg == "--version") {
            o.What = DesktopOptions::Action::Version;
        } else if (arg == "--analytics") {
            o.What = DesktopOptions::Action::ListAnalytics;
        } else if (arg == "--reminders") {
            o.What = DesktopOptions::Action::ListReminders;
        } else if (arg == "--print-zones") {
            o.PrintZones = true;
        } else if (arg == "--fullscreen") {
            o.FullScreen = true;
        } else if (arg == "--size") {
            if (!value(v)) return needsValue;
            const auto size = ParseWindowSize(v);
            if (!size) {
                return Failure{"bad window size \"" + v + "\": give WIDTHxHEIGHT, each from 64 to 16384, e.g. 540x960"};
            }
            o.Width = size->first;
            o.Height = size->second;
        } else if (arg == "--content") {
            if (!value(v)) return needsValue;
            o.ContentDir = v;
        } else if (arg == "--data") {
            if (!value(v)) return needsValue;
            o.DataDir = v;
        } else if (arg == "--font") {
            if (!value(v)) return needsValue;
            o.FontFile = v;
        } else {
            // A bare word lands here too, since no positional arguments are accepted.
            return Failure{"unknown option \"" + arg + "\""};
        }
    }
    // Folders and font not given stay nullopt, which tells the caller to use its defaults.
    return o;
}

std::optional<std::string> ProcessEnv(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives nullopt, while one set to nothing gives an empty string;
    // DefaultDataDir passes over both.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> DefaultDataDir(const EnvFn& env) {
    // An empty or relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules say.
    if (const auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "tandrel";
    }
    if (const auto home = env("HOME"); home && !home->empty()) {
        return std::filesystem::path(*home) / ".local" / "share" / "tandrel";
    }
    return std::nullopt;
}

std::filesystem::path FirstExistingDir(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& dir : candidates) {
        // With an error code, a path that cannot be examined counts as no folder instead of
        // throwing, and the search goes on.
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) return dir;
    }
    return candidates.empty() ? std::filesystem::path{} : candidates.back();
}

}  // namespace tandrel
