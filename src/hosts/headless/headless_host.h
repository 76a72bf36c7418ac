// The headless host: a virtual clock that advances exactly one frame per frame, a screen size
// and culture set by the scenario, seeded random numbers, and a log kept for dumps.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace tandrel {

// A small, portable generator (PCG32), so that a seed gives the same game on every machine.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t Next();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1442695040888963407ULL;
};

class HeadlessHost : public IHost {
public:
    struct LogLine {
        LogLevel Level;
        std::string Text;
    };

    HeadlessHost();

    // Scenario settings.
    void SetScreen(int width, int height) { screen_ = {width, height}; }
    void SetCulture(std::string name) { culture_ = std::move(name); }
    // The languages the system asks for ahead of the culture's (tandrel-sim: its environment's).
    void SetPreferredLanguages(std::vector<std::string> languages) { preferred_ = std::move(languages); }
    void SetLaunchTime(LocalDateTime t) { launch_ = t; }
    // Moves the local clock by `seconds` at once, as a player who changes the system time
    // does; the game's own frame clock goes on as it was.
    void MoveClock(int64_t seconds) { launch_ = launch_.AddSeconds(seconds); }
    void SeedRandom(uint64_t seed) { random_.Seed(seed); }
    // Every frame from now on moves the clock by `seconds`, as on a machine too slow for the
    // target frame rate; 0 goes back to one target frame per frame.
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds > 0 ? seconds : 0; }
    void SetEchoLog(bool echo) { echo_ = echo; }
    // As a host that cannot end the game (a browser page).
    void SetCanQuit(bool canQuit) { canQuit_ = canQuit; }

    // What the game did.
    [[nodiscard]] double Elapsed() const { return elapsed_; }
    [[nodiscard]] const std::vector<LogLine>& LogLines() const { return log_; }
    [[nodiscard]] bool QuitRequested() const { return quit_; }
    [[nodiscard]] int TargetFrameRate() const { return targetFrameRate_; }
    [[nodiscard]] int VSyncCount() const { return vsync_; }
    [[nodiscard]] bool NeverSleep() const { return neverSleep_; }

    double AdvanceFrame(int targetFrameRate) override;
    [[nodiscard]] LocalDateTime LocalNow() const override;
    [[nodiscard]] ScreenSize Screen() const override { return screen_; }
    [[nodiscard]] std::string CultureName() const override { return culture_; }
    [[nodiscard]] std::vector<std::string> PreferredLanguages() const override {
        std::vector<std::string> languages = preferred_;
        languages.push_back(culture_);
        return languages;
    }
    [[nodiscard]] std::string Version() const override;
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    void SetVSyncCount(int count) override { vsync_ = count; }
    void SetNeverSleep(bool neverSleep) override { neverSleep_ = neverSleep; }
    void Quit() override { quit_ = true; }
    [[nodiscard]] bool CanQuit() const override { return canQuit_; }
    float RandomFloat(float a, float b) override;
    int RandomInt(int a, int b) override;
    void Log(LogLevel level, std::string_view text) override;

private:
    ScreenSize screen_{1080, 1920};
    std::string culture_ = "en_US";
    std::vector<std::string> preferred_;
    LocalDateTime launch_{2026, 1, 1, 12, 0, 0};
    Pcg32 random_;
    double elapsed_ = 0;
    double frameSeconds_ = 0;
    bool canQuit_ = true;
    uint64_t frames_ = 0;
    int targetFrameRate_ = 0;
    int vsync_ = 1;
    bool neverSleep_ = false;
    bool quit_ = false;
    bool echo_ = false;
    std::vector<LogLine> log_;
};

}  // namespace tandrel
