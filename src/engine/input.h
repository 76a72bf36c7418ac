// Input as the game reads it each frame: touches, the pointer, the Back key, focus changes.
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

class Input {
public:
    // Host side: queue raw events for the next frame.
    void QueueTouch(PointerEvent::Kind kind, int fingerId, Vec2 position);
    void QueuePointer(PointerEvent::Kind kind, Vec2 position);
    void QueueBack() { queuedBack_ = true; }
    void QueueFocus(bool gained) { queuedFocus_.push_back(gained); }

    // Game side: this frame's state.
    [[nodiscard]] int TouchCount() const { return static_cast<int>(touches_.size()); }
    [[nodiscard]] const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    [[nodiscard]] const std::vector<Touch>& Touches() const { return touches_; }
    [[nodiscard]] Vec2 PointerPosition() const { return pointer_; }
    [[nodiscard]] bool PointerHeld() const { return pointerHeld_; }
    [[nodiscard]] bool BackPressed() const { return back_; }
    [[nodiscard]] const std::vector<PointerEvent>& FrameEvents() const { return frameEvents_; }
    [[nodiscard]] const std::vector<bool>& FrameFocusChanges() const { return frameFocus_; }

    // Engine side: step 2 of the frame.
    void BeginFrame();

private:
    std::vector<PointerEvent> queued_;
    std::vector<bool> queuedFocus_;
    bool queuedBack_ = false;

    std::vector<Touch> touches_;
    std::vector<PointerEvent> frameEvents_;
    std::vector<bool> frameFocus_;
    Vec2 pointer_;
    bool pointerHeld_ = false;
    bool back_ = false;
};

}  // namespace tandrel
