// The pinch that Ctrl+wheel makes in the page (built natively too, for its tests).
#pragma once

#include <vector>

#include "engine/input.h"
#include "engine/math.h"

namespace tandrel {

// Ctrl+wheel as a pinch, as on the desktop: two made-up fingers go down about the cursor at the
// first turn, spread or close by a factor per notch in the frames after, and lift once the
// wheel has rested for a while.
class WheelPinch {
public:
    static constexpr float kStartDistance = 200;
    static constexpr float kStepFactor = 1.15f;
    static constexpr double kRestSeconds = 0.25;
    static constexpr int kFingerA = 100;
    static constexpr int kFingerB = 101;

    // A Ctrl+wheel turn by `notches` (up is positive) at `at`: the fingers' events to send now.
    std::vector<PointerEvent> Turn(Vec2 at, float notches, double now);
    // After each frame's events: the fingers' moves or lifts.
    std::vector<PointerEvent> EndEvents(double now);
    [[nodiscard]] bool Active() const { return active_; }
    [[nodiscard]] float Distance() const { return distance_; }

private:
    [[nodiscard]] std::vector<PointerEvent> Fingers(PointerEvent::Kind kind) const;
    bool active_ = false;
    bool wentDown_ = false;
    Vec2 centre_;
    float distance_ = kStartDistance;
    float pendingSteps_ = 0;
    double lastTurn_ = 0;
};

}  // namespace tandrel
