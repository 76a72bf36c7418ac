// What the desktop benchmarks share: the desktop host stepping a fixed 1/30 s a frame, a data
// folder of its own, and the game's error lines only (its info lines would bury the figures).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "hosts/desktop/desktop_host.h"

namespace tandrel::bench {

inline constexpr double kStep = 1.0 / 30;

inline void LogError(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) std::cerr << "error: " << text << '\n';
}

// The desktop host without its pacer: every frame is one step of 1/30 s and starts at once.
class BenchHost : public DesktopHost {
public:
    using DesktopHost::DesktopHost;
    std::function<void()> Pump;
    double AdvanceFrame(int targetFrameRate) override {
        if (Pump) Pump();
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : kStep;
    }
    void Log(LogLevel level, std::string_view text) override { LogError(level, text); }
};

// A data folder of its own, gone with the benchmark's game.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix) {
        std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(name.data()) != nullptr) path_ = name;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tandrel::bench
