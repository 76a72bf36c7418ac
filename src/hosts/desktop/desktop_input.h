// Turns SDL's events into the engine's input: the mouse as the pointer, a touch screen's
// fingers as touches, the mouse wheel as scrolling (with Ctrl, a two-finger pinch about the
// cursor), Page Up / Page Down / Home / End as scrolling keys and Enter or Space as the main
// button, Escape and the Back button as the Back key, window focus as focus events, typed text
// into the focused InputField. Positions become the engine's screen pixels (origin bottom-left, y up).
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "engine/input.h"
#include "platform/host.h"

namespace tandrel {

class Engine;
class InputField;

class DesktopInput {
public:
    struct Hooks {
        std::function<void()> Quit;
        std::function<void()> ToggleFullScreen;
        // Something drawn over the game (a full-screen ad) sees pointer events first and
        // returns true for those it takes; the game never sees them.
        std::function<bool(const PointerEvent&)> Overlay;
        // The Back key while something covers the game: true when it was taken.
        std::function<bool()> OverlayBack;
    };

    // The synthetic pinch: fingers this far apart at the first wheel step, spread or closed by
    // this factor per step, and lifted once the wheel has rested this long.
    static constexpr float kPinchStartDistance = 200;
    static constexpr float kPinchStepFactor = 1.15f;
    static constexpr double kPinchRestSeconds = 0.25;
    static constexpr int kPinchFingerA = 100;
    static constexpr int kPinchFingerB = 101;

    DesktopInput(Engine& engine, Hooks hooks);

    // The drawable size and how many drawable pixels make one window point.
    void SetScreen(ScreenSize drawable, float pixelsPerPoint);
    // Reads every pending SDL event, then finishes the frame's pinch (see EndEvents).
    void Pump(double now);
    // One event, at `now` seconds on a monotonic clock.
    void Handle(const SDL_Event& event, double now);
    // After the frame's events: moves or lifts the synthetic pinch. The fingers go down in one
    // frame and move in the next ones, so the game sees a pinch as it would on a phone.
    void EndEvents(double now);

    [[nodiscard]] bool Pinching() const { return pinch_.Active; }
    [[nodiscard]] float PinchDistance() const { return pinch_.Distance; }

private:
    [[nodiscard]] Vec2 FromWindow(float x, float y) const;
    [[nodiscard]] Vec2 FromTouch(float x, float y) const;
    void Pointer(PointerEvent::Kind kind, int pointer, Vec2 position);
    void Wheel(const SDL_MouseWheelEvent& wheel, double now);
    int FingerSlot(SDL_FingerID id, bool allocate);
    [[nodiscard]] InputField* FocusedField() const;
    void TypeText(const char* text);
    void Backspace();
    void UpdateTextInput();

    struct Pinch {
        bool Active = false;
        bool WentDown = false;  // this frame
        Vec2 Centre;
        float Distance = kPinchStartDistance;
        float PendingSteps = 0;
        double LastWheel = 0;
    };

    Engine& engine_;
    Input& input_;
    Hooks hooks_;
    ScreenSize drawable_{};
    float pixelsPerPoint_ = 1;
    Vec2 mouse_;
    std::map<SDL_FingerID, int> fingers_;
    Pinch pinch_;
    bool textInput_ = false;
};

}  // namespace tandrel
