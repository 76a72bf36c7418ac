// Input as the game reads it each frame: touches, the pointer, the Back key, focus changes, and
// the desktop's navigation: the mouse wheel and the keys that scroll or press the main button.
// Hosts queue raw events; the engine turns them into this frame's records at step 2.
#pragma once

#include <vector>

#include "engine/math.h"

namespace tandrel {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int FingerId = 0;
    Vec2 Position;
    Vec2 DeltaPosition;  // movement since the previous frame
    TouchPhase Phase = TouchPhase::Began;
};

// One press, move or release, in the order the host reported them; the router's input.
struct PointerEvent {
    enum class Kind { Down, Move, Up } What;
    int PointerId;  // kMousePointer for the mouse, else the finger id
    Vec2 Position;
};
inline constexpr int kMousePointer = -1;

// Keys a keyboard adds to a touch screen: scroll a page, to the top or the bottom, and press the
// screen's main button (Enter or Space).
enum class NavigationKey { PageUp, PageDown, Home, End, Submit };

// The wheel turned by `Notches` (positive away from the player: towards the top) at a point.
struct WheelEvent {
    Vec2 Position;
    float Notches = 0;
};

// The smallest finger number that no finger of `fingers` (a host's id → number) holds, as a
// phone numbers its touches.
template <class Map>
[[nodiscard]] int SmallestFreeFinger(const Map& fingers) {
    for (int slot = 0;; ++slot) {
        bool taken = false;
        for (const auto& entry : fingers) taken = taken || entry.second == slot;
        if (!taken) return slot;
    }
}

class Input {
public:
    // Host side: queue raw events for the next frame.
    void QueueTouch(PointerEvent::Kind kind, int fingerId, Vec2 position);
    void QueuePointer(PointerEvent::Kind kind, Vec2 position);
    void QueueBack() { queuedBack_ = true; }
    void QueueFocus(bool gained) { queuedFocus_.push_back(gained); }
    void QueueWheel(Vec2 position, float notches) { queuedWheel_.push_back({position, notches}); }
    void QueueKey(NavigationKey key) { queuedKeys_.push_back(key); }

    // Game side: this frame's state.
    [[nodiscard]] int TouchCount() const { return static_cast<int>(touches_.size()); }
    [[nodiscard]] const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    [[nodiscard]] const std::vector<Touch>& Touches() const { return touches_; }
    [[nodiscard]] Vec2 PointerPosition() const { return pointer_; }
    [[nodiscard]] bool PointerHeld() const { return pointerHeld_; }
    [[nodiscard]] bool BackPressed() const { return back_; }
    [[nodiscard]] const std::vector<PointerEvent>& FrameEvents() const { return frameEvents_; }
    [[nodiscard]] const std::vector<bool>& FrameFocusChanges() const { return frameFocus_; }
    [[nodiscard]] const std::vector<WheelEvent>& FrameWheel() const { return frameWheel_; }
    [[nodiscard]] const std::vector<NavigationKey>& FrameKeys() const { return frameKeys_; }

    // Engine side: step 2 of the frame.
    void BeginFrame();

private:
    std::vector<PointerEvent> queued_;
    std::vector<bool> queuedFocus_;
    bool queuedBack_ = false;
    std::vector<WheelEvent> queuedWheel_;
    std::vector<NavigationKey> queuedKeys_;
    std::vector<WheelEvent> frameWheel_;
    std::vector<NavigationKey> frameKeys_;

    std::vector<Touch> touches_;
    std::vector<PointerEvent> frameEvents_;
    std::vector<bool> frameFocus_;
    Vec2 pointer_;
    bool pointerHeld_ = false;
    bool back_ = false;
};

}  // namespace tandrel
