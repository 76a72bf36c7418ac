// The desktop host: the game's window (SDL2), the real clock capped at the game's frame rate,
// the local time, the culture from the user's locale, random numbers seeded from the clock,
// and the log on standard error.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "hosts/desktop/frame_scheduler.h"
#include "platform/host.h"
#include "platform/result.h"

namespace tandrel {

// The culture name of a POSIX locale value: "ar_EG.UTF-8" → "ar_EG", "de_DE@euro" → "de_DE".
// "C", "POSIX" and an empty value have no culture of their own: "en_US".
std::string CultureFromLocale(std::string_view locale);
// The culture of this process: the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::string CultureFromEnvironment();

// The window and its renderer. Closing the window asks the game to quit (see DesktopInput).
class DesktopWindow {
public:
    struct Options {
        int Width = 540;
        int Height = 960;
        bool FullScreen = false;
        bool Hidden = false;  // for benchmarks and tests that draw without showing
    };
    // Creates the window with SDL's default accelerated renderer, or SDL's software renderer
    // when there is none or when OpenGL itself is drawn by the CPU. Fails when SDL has no
    // display.
    static Result<DesktopWindow> Open(const Options& options);

    DesktopWindow(DesktopWindow&& other) noexcept;
    DesktopWindow& operator=(DesktopWindow&& other) noexcept;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow();

    [[nodiscard]] SDL_Window* Window() const { return window_; }
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }
    // The drawable size in pixels: what the game reads as its screen.
    [[nodiscard]] ScreenSize DrawableSize() const;
    // Window coordinates (mouse events) to drawable pixels.
    [[nodiscard]] float PixelsPerPoint() const;
    // The window's icon from a picture file (PNG); the window keeps its own copy.
    Result<void> SetIcon(const std::string& file);
    void ToggleFullScreen();
    void SetVSync(bool on);
    [[nodiscard]] std::string RendererName() const;

private:
    DesktopWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

class DesktopHost : public IHost {
public:
    // `window` may be null (no screen: 0×0). The event pump runs after the frame's wait, so the
    // input the frame reads is as fresh as it can be.
    explicit DesktopHost(DesktopWindow* window);

    using EventHandler = std::function<void(const SDL_Event& event, double now)>;
    void SetEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
    // With a handler, the wait between frames sleeps in SDL's event queue and hands every
    // event that arrives to it at once (a redraw it asks for is ready for the frame); without
    // one it just sleeps. Either way the frame starts when it is due, not earlier.
    void SetEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    // The frame that just ended changed nothing and the game has nothing due for `seconds`:
    // the wait before the next frame sleeps that long, or until an event comes (at most
    // kLongestRest, so that what the game does not schedule, house ads, analytics, still runs).
    void Rest(double seconds) { rest_ = seconds; }
    static constexpr double kLongestRest = 1.0;
    // Seconds the host slept in rests so far.
    [[nodiscard]] double Rested() const { return rested_; }
    [[nodiscard]] bool QuitRequested() const { return quit_; }
    [[nodiscard]] int TargetFrameRate() const { return targetFrameRate_; }
    [[nodiscard]] bool NeverSleep() const { return neverSleep_; }
    [[nodiscard]] int VSyncCount() const { return vsync_; }
    // Seconds on the monotonic clock the pacer uses.
    [[nodiscard]] static double MonotonicSeconds();

    double AdvanceFrame(int targetFrameRate) override;
    [[nodiscard]] LocalDateTime LocalNow() const override;
    [[nodiscard]] ScreenSize Screen() const override;
    [[nodiscard]] std::string CultureName() const override { return culture_; }
    [[nodiscard]] std::string Version() const override;
    void SetTargetFrameRate(int framesPerSecond) override;
    void SetVSyncCount(int count) override;
    void SetNeverSleep(bool neverSleep) override;
    void Quit() override { quit_ = true; }
    float RandomFloat(float a, float b) override;
    int RandomInt(int a, int b) override;
    void Log(LogLevel level, std::string_view text) override;

private:
    void WaitUntil(double due);

    DesktopWindow* window_;
    std::function<void()> pump_;
    EventHandler handler_;
    FrameScheduler schedule_;
    double rest_ = 0;
    double rested_ = 0;
    // Sleeps in the event queue until `due` or the first event (handed to the handler).
    void RestUntil(double due);
    std::string culture_;
    std::mt19937_64 random_;
    int targetFrameRate_ = 30;
    int vsync_ = 1;
    bool neverSleep_ = false;
    bool quit_ = false;
};

// The local date and time now, from the C library's idea of the time zone.
LocalDateTime LocalClockNow();

}  // namespace tandrel
