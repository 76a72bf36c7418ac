// A host for fuzzing: a fixed virtual clock and screen, and a log that keeps nothing, so that
// millions of runs in one process do not pile up error lines.
#pragma once

#include "platform/host.h"

namespace tandrel::fuzzing {

class NullHost : public IHost {
public:
    double AdvanceFrame(int targetFrameRate) override { return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 30); }
    [[nodiscard]] LocalDateTime LocalNow() const override { return {2026, 1, 1, 12, 0, 0}; }
    [[nodiscard]] ScreenSize Screen() const override { return {1080, 1920}; }
    [[nodiscard]] std::string CultureName() const override { return "en_US"; }
    [[nodiscard]] std::string Version() const override { return "fuzz"; }
    void SetTargetFrameRate(int /*framesPerSecond*/) override {}
    void SetVSyncCount(int /*count*/) override {}
    void SetNeverSleep(bool /*neverSleep*/) override {}
    void Quit() override {}
    float RandomFloat(float a, float /*b*/) override { return a; }
    int RandomInt(int a, int /*b*/) override { return a; }
    void Log(LogLevel /*level*/, std::string_view /*text*/) override {}
};

}  // namespace tandrel::fuzzing
