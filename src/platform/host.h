// What the game and the engine ask of the machine they run on. The headless host answers from
// a virtual clock and the scenario script; the desktop host from SDL2 and the real clock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"

namespace tandrel {

enum class LogLevel { Info, Error };

struct ScreenSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(ScreenSize a, ScreenSize b) = default;
};

class IHost {
public:
    virtual ~IHost() = default;

    // Waits as the frame rate cap asks (desktop) and returns the seconds this frame advances
    // the game clock by: 1 / target frame rate on the virtual clock.
    virtual double AdvanceFrame(int targetFrameRate) = 0;
    // The local date and time now.
    [[nodiscard]] virtual LocalDateTime LocalNow() const = 0;

    [[nodiscard]] virtual ScreenSize Screen() const = 0;
    // The screen's pixels per point a person sees: the browser's device pixel ratio (a control's
    // least size is counted in those points, CSS pixels); 1 where the screen is counted in
    // pixels as the window has them.
    [[nodiscard]] virtual float PixelRatio() const { return 1; }
    // The current culture's name as the platform reports it ("en_US", "ar_EG", "th").
    [[nodiscard]] virtual std::string CultureName() const = 0;
    // The languages the player's system asks for, most wanted first (locale values or language
    // tags: "pt_PT.UTF-8", "pt-PT"); by default the culture's.
    [[nodiscard]] virtual std::vector<std::string> PreferredLanguages() const { return {CultureName()}; }
    [[nodiscard]] virtual std::string Version() const = 0;

    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual void SetVSyncCount(int count) = 0;
    virtual void SetNeverSleep(bool neverSleep) = 0;
    virtual void Quit() = 0;
    // Whether the game may end itself: a browser page cannot (the player closes the tab), so its
    // menu shows no Quit button, as on the platforms without one.
    [[nodiscard]] virtual bool CanQuit() const { return true; }

    // A float from the closed range [a, b]; an integer from the half-open range [a, b).
    virtual float RandomFloat(float a, float b) = 0;
    virtual int RandomInt(int a, int b) = 0;

    virtual void Log(LogLevel level, std::string_view text) = 0;
};

}  // namespace tandrel
