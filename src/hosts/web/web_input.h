// The page's input.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/input.h"
#include "engine/math.h"
#include "hosts/web/wheel_pinch.h"

namespace tandrel {

class InputField;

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
