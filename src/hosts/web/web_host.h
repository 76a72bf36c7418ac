// The web host: the game in a browser page. The clock is the page's animation frames, the
// screen the canvas's drawable size (its CSS size times the device pixel ratio), pictures are
// decoded by the browser and drawn on a Canvas 2D, touches and the mouse become the engine's
// input, Escape is Back and the page's visibility is focus. Settings, the analytics outbox and
// the reminder schedule live in the page's localStorage; sound goes through Web Audio.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/scene_list.h"
#include "engine/widgets/audio_source.h"
#include "hosts/web/web_stores.h"
#include "platform/browser.h"
#include "platform/content_fetcher.h"
#include "platform/host.h"

namespace tandrel {

class Engine;
class Object;
class Image;
class Text;
class InputField;
struct Affine;

// The canvas's drawable size now: its CSS size times the device pixel ratio. Resizes the
// canvas's backing store to match, so a rotated or resized page is drawn sharp.
ScreenSize WebCanvasSize();
// How many canvas pixels make one CSS pixel.
float WebPixelRatio();
double WebNowSeconds();
void WebLog(LogLevel level, std::string_view text);

class WebHost : public IHost {
public:
    WebHost();
    void SetEventPump(std::function<void()> pump) { pump_ = std::move(pump); }
    [[nodiscard]] bool QuitRequested() const { return quit_; }

    double AdvanceFrame(int targetFrameRate) override;
    [[nodiscard]] LocalDateTime LocalNow() const override;
    [[nodiscard]] ScreenSize Screen() const override { return screen_; }
    [[nodiscard]] std::string CultureName() const override { return culture_; }
    [[nodiscard]] std::string Version() const override;
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    void SetVSyncCount(int /*count*/) override {}        // the browser paces frames to the display
    void SetNeverSleep(bool /*neverSleep*/) override {}  // a page cannot keep the screen on
    void Quit() override { quit_ = true; }
    float RandomFloat(float a, float b) override;
    int RandomInt(int a, int b) override;
    void Log(LogLevel level, std::string_view text) override { WebLog(level, text); }

    // Reads the canvas size; called before each frame.
    void UpdateScreen() { screen_ = WebCanvasSize(); }
    // Whether this animation frame is due at the game's frame rate.
    [[nodiscard]] bool FrameDue(double now) const { return pacer_.Due(now, targetFrameRate_); }

private:
    std::function<void()> pump_;
    std::string culture_;
    std::mt19937_64 random_;
    ScreenSize screen_{};
    int targetFrameRate_ = 60;
    FramePacer pacer_;
    bool quit_ = false;
};

// The page's localStorage, under the stores of web_stores.h. A read or a write that the
// browser refuses (storage switched off, the quota full) is a failure with its reason.
class WebLocalStorage : public IWebStorage {
public:
    Result<std::optional<std::string>> Get(const std::string& key) override;
    Result<void> Set(const std::string& key, const std::string& value) override;
};

// The content left on the server, fetched (asynchronously) when the game first asks for it; a
// fetch that fails is an error line and leaves the file missing.
class WebContentFetcher : public IContentFetcher {
public:
    bool Settled(std::string_view path) override;
};

// Opens http and https addresses in a new tab; anything else is refused with an error line.
class WebBrowser : public IBrowser {
public:
    void Open(const std::string& address) override;
};

// Sound through Web Audio: clips decoded by the browser from the content, started once the
// page has had its first touch, click or key (browsers keep audio off until then).
class WebAudioSink : public AudioSink {
public:
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Changed(AudioSource& source) override;
};

// One drawing call of a frame, as the page is told it: a quad (a picture, or a plain colour
// when Id is 0), a text, or a clip pushed or popped.
struct WebDrawOp {
    enum class Kind : uint8_t { Quad, Text, ClipPush, ClipPop };
    Kind What = Kind::Quad;
    int Id = 0;
    int Px = 0;
    int Align = 0;
    std::array<float, 6> M{};    // the canvas transform
    std::array<float, 4> Box{};  // the quad's or text's box in local units, or the clip's rectangle
    std::array<float, 4> Rgba{};
    std::string Value;
    friend bool operator==(const WebDrawOp& a, const WebDrawOp& b) = default;
};

// Draws the engine's canvases on the page's Canvas 2D: the engine's scene list
// (engine/scene_list.h) turned into the page's drawing calls. A frame is written as a list of drawing
// calls first; the canvas is drawn only when the list differs from the one on it, or when the
// page changed under it (a picture decoded, the canvas resized, a font loaded): a still screen
// costs the walk of its trees, and the browser has nothing new to show.
class WebRenderer {
public:
    void Begin(ScreenSize screen);
    void Draw(const Engine& engine);
    // Over the game, in canvas pixels (origin top-left): a filled box and a centred label.
    void Fill(float x, float y, float w, float h, Color colour);
    void Label(const std::string& text, int px, float cx, float cy, Color colour, float wrap = 0);
    // Draws the frame's list if it is not what the canvas shows; true when it drew.
    bool Present();
    [[nodiscard]] uint64_t Presents() const { return presents_; }

private:
    void DrawImage(const SceneItem& item);
    void DrawText(const SceneItem& item);
    ScreenSize screen_{};
    SceneList scene_;
    float height_ = 0;
    std::vector<WebDrawOp> ops_;
    std::vector<WebDrawOp> shown_;
    ScreenSize shownScreen_{};
    int shownGeneration_ = -1;
    uint64_t presents_ = 0;
};

// Browser input into the engine: touches (every finger), the mouse, the wheel (with Ctrl a
// pinch about the cursor, as on the desktop), keys and the page's visibility.
class WebInput {
public:
    struct Hooks {
        // Something drawn over the game (a full-screen ad) sees pointer events first and
        // returns true for those it takes; the Back key likewise.
        std::function<bool(const PointerEvent&)> Overlay;
        std::function<bool()> OverlayBack;
        // The text field that has the keyboard's focus, if one has.
        std::function<InputField*()> Field;
    };
    WebInput(Input& input, Hooks hooks);
    void Install();
    // After each frame's events: moves or lifts the wheel's pinch.
    void EndEvents(double now);

    void Touch(PointerEvent::Kind kind, long identifier, float cssX, float cssY);
    void Mouse(PointerEvent::Kind kind, float cssX, float cssY);
    void Wheel(float cssX, float cssY, float notches, bool ctrl, double now);
    // A key press; true when the game took it (the page must not act on it too). `modified`:
    // with Ctrl or Meta, a shortcut rather than typing.
    bool Key(const std::string& key, bool repeat, bool modified = false);
    void Focus(bool gained) { input_.QueueFocus(gained); }

private:
    [[nodiscard]] Vec2 FromCss(float x, float y) const;
    void Pointer(PointerEvent::Kind kind, int pointer, Vec2 position);
    int Slot(long identifier, bool allocate);
    Input& input_;
    Hooks hooks_;
    std::map<long, int> fingers_;
    Vec2 mouse_;
    WheelPinch pinch_;
};

}  // namespace tandrel
