// The web host: the game in a browser page. The clock is the page's animation frames, the
// screen the canvas's drawable size (its CSS size times the device pixel ratio), pictures are
// decoded by the browser and drawn on a Canvas 2D (WebRenderer), touches and the mouse become
// the engine's input (WebInput), Escape is Back and the page's visibility is focus. Settings,
// the analytics outbox and the reminder schedule live in the page's localStorage
// (WebLocalStorage); sound goes through Web Audio (WebAudioSink).
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/web/animation_frame_pacer.h"
#include "hosts/web/web_page.h"
#include "platform/host.h"

namespace tandrel {

class WebHost : public IHost {
public:
    WebHost();
    void SetEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
    [[nodiscard]] bool QuitRequested() const { return quit_; }

    double AdvanceFrame(int targetFrameRate) override;
    [[nodiscard]] LocalDateTime LocalNow() const override;
    [[nodiscard]] ScreenSize Screen() const override { return screen_; }
    [[nodiscard]] float PixelRatio() const override { return pixelRatio_; }
    [[nodiscard]] std::string CultureName() const override { return culture_; }
    // navigator.languages, in the browser's order.
    [[nodiscard]] std::vector<std::string> PreferredLanguages() const override { return languages_; }
    [[nodiscard]] std::string Version() const override;
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    void SetVSyncCount(int /*count*/) override {}        // the browser paces frames to the display
    void SetNeverSleep(bool /*neverSleep*/) override {}  // a page cannot keep the screen on
    void Quit() override { quit_ = true; }
    // Closing the page is the player's: the menu has no Quit button here.
    [[nodiscard]] bool CanQuit() const override { return false; }
    float RandomFloat(float a, float b) override;
    int RandomInt(int a, int b) override;
    void Log(LogLevel level, std::string_view text) override { WebLog(level, text); }

    // Reads the canvas size; called before each frame.
    void UpdateScreen() {
        screen_ = WebCanvasSize();
        pixelRatio_ = WebPixelRatio();
    }
    // Whether this animation frame is due at the game's frame rate.
    [[nodiscard]] bool FrameDue(double now) const { return pacer_.Due(now, targetFrameRate_); }

private:
    std::function<void()> pump_;
    std::string culture_;
    std::vector<std::string> languages_;
    std::mt19937_64 random_;
    ScreenSize screen_{};
    float pixelRatio_ = 1;
    int targetFrameRate_ = 60;
    AnimationFramePacer pacer_;
    bool quit_ = false;
};

}  // namespace tandrel
