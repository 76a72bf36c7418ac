// tandrel-sim [--content DIR] [--data DIR] [SCRIPT|-]: runs one scenario script on the headless
// host and prints its dumps on standard output. The commands and their frame semantics are
// described in sim_runner.h.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/sim/sim_runner.h"
#include "platform/language.h"

namespace {

constexpr const char* kUsage = "usage: tandrel-sim [--content DIR] [--data DIR] [SCRIPT|-]\n";

// The error_code overload makes a missing or unreadable path come back as false instead of
// throwing, so main can probe one folder after another.
bool IsFolder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> data;
    std::optional<std::string> script;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // An option in last place has no value to take, so it fails this test and, as it starts
        // with "-", ends in the error branch. The value is consumed by ++i, and a repeated option
        // keeps its last value.
        if ((arg == "--content" || arg == "--data") && i + 1 < argc) {
            (arg == "--content" ? content : data) = std::filesystem::path(argv[++i]);
        } else if ((arg == "-" || !arg.starts_with("-")) && !script) {
            // A second script name finds script already set and is refused below.
            script = std::string(arg);
        } else {
            std::cerr << "tandrel-sim: unexpected argument " << arg << '\n' << kUsage;
            return tandrel::SimRunner::kExitBadLine;
        }
    }

    // A folder named by the user must exist, and a wrong one is a usage error with no fallback.
    // Without --content the built folder is tried first, then ./content under the working
    // directory; finding neither counts as a failed run, hence the other exit code.
    if (content) {
        if (!IsFolder(*content)) {
            std::cerr << "tandrel-sim: no content folder " << content->string() << '\n';
            return tandrel::SimRunner::kExitBadLine;
        }
    } else if (IsFolder(TANDREL_BUILT_CONTENT)) {
        content = TANDREL_BUILT_CONTENT;
    } else if (IsFolder("content")) {
        content = "content";
    } else {
        std::cerr << "tandrel-sim: no content folder: neither " << TANDREL_BUILT_CONTENT
                  << " nor ./content exists; name one with --content DIR\n";
        return tandrel::SimRunner::kExitFailed;
    }

    tandrel::SimOptions options;
    options.ContentDir = *content;
    options.DataDir = data;
    options.PreferredLanguages = tandrel::PreferredFromEnvironment();
    tandrel::SimRunner runner(std::move(options));

    // No script at all and "-" both mean standard input.
    if (!script || *script == "-") return runner.RunScript(std::cin, std::cout, std::cerr);
    std::ifstream file(*script);
    if (!file) {
        std::cerr << "tandrel-sim: cannot read the script " << *script << '\n';
        return tandrel::SimRunner::kExitBadLine;
    }
    return runner.RunScript(file, std::cout, std::cerr);
}
