/*
 * Turns Ctrl+wheel turns into a two-finger pinch. Turn starts the pinch or adds notches to it, and
 * EndEvents, run once a frame, lets out at most one stage per call: the held frame, a move, or the
 * lift.
 */
#include "hosts/web/wheel_pinch.h"

#include <algorithm>
#include <cmath>

namespace tandrel {

std::vector<PointerEvent> WheelPinch::Fingers(PointerEvent::Kind kind) const {
    const Vec2 half{distance_ / 2, 0};
    return {PointerEvent{kind, kFingerA, centre_ - half}, PointerEvent{kind, kFingerB, centre_ + half}};
}

std::vector<PointerEvent> WheelPinch::Turn(Vec2 at, float notches, double now) {
    lastTurn_ = now;
    if (active_) {
        pendingSteps_ += notches;
        return {};
    }
    active_ = true;
    wentDown_ = true;
    centre_ = at;
    distance_ = kStartDistance;
    pendingSteps_ = notches;
    return Fingers(PointerEvent::Kind::Down);
}

std::vector<PointerEvent> WheelPinch::EndEvents(double now) {
    if (!active_) return {};
    if (wentDown_) {
        wentDown_ = false;  // the fingers stay where they went down for one frame
        return {};
    }
    if (pendingSteps_ != 0) {
        // Two notches up within one frame take 200 to 200 * 1.15 * 1.15 = 264.5 in a single move.
        distance_ = std::clamp(distance_ * std::pow(kStepFactor, pendingSteps_), 10.0f, 4000.0f);
        pendingSteps_ = 0;
        return Fingers(PointerEvent::Kind::Move);
    }
    if (now - lastTurn_ >= kRestSeconds) {
        active_ = false;
        return Fingers(PointerEvent::Kind::Up);
    }
    return {};
}

}  // namespace tandrel
