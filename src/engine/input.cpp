/*
 * Turns the events queued since the last frame into one steady snapshot of touches, pointer,
 * focus, wheel and keys. The queue calls only record. BeginFrame ages the old touches, replays the
 * queue in arrival order and then hands the queues over to their frame copies, so anything queued
 * later waits for the next BeginFrame. Mouse events update the pointer and never create a touch.
 */
#include "engine/input.h"

#include <algorithm>

namespace tandrel {

void Input::QueueTouch(PointerEvent::Kind kind, int fingerId, Vec2 position) {
    queued_.push_back({kind, fingerId, position});
}

void Input::QueuePointer(PointerEvent::Kind kind, Vec2 position) { queued_.push_back({kind, kMousePointer, position}); }

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the others start the frame stationary.
    std::erase_if(touches_, [](const Touch& t) { return t.Phase == TouchPhase::Ended; });
    // Where the carried touches stood at the end of the last frame, index for index. New touches
    // are appended behind them, so indexes below `carried` keep matching.
    std::vector<Vec2> previous;
    previous.reserve(touches_.size());
    for (Touch& t : touches_) {
        previous.push_back(t.Position);
        t.Phase = TouchPhase::Stationary;
        t.DeltaPosition = {};
    }
    const size_t carried = touches_.size();

    for (const PointerEvent& e : queued_) {
        if (e.PointerId == kMousePointer) {
            pointer_ = e.Position;
            if (e.What == PointerEvent::Kind::Down) pointerHeld_ = true;
            if (e.What == PointerEvent::Kind::Up) pointerHeld_ = false;
            continue;
        }
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.FingerId == e.PointerId; });
        if (e.What == PointerEvent::Kind::Down) {
            if (it == touches_.end()) {
                touches_.push_back({e.PointerId, e.Position, {}, TouchPhase::Began});
            } else {
                it->Position = e.Position;
            }
            continue;
        }
        if (it == touches_.end()) continue;  // a move or release of a finger that never went down
        const auto index = static_cast<size_t>(it - touches_.begin());
        const Vec2 from = index < carried ? previous[index] : it->Position;
        it->Position = e.Position;
        // Measured from the frame's start, not from the previous event: a finger at x 10 that
        // moves to 14 and then 20 ends with a delta of 10.
        if (index < carried) it->DeltaPosition = it->Position - from;
        if (e.What == PointerEvent::Kind::Up) {
            it->Phase = TouchPhase::Ended;
        } else if (it->Phase != TouchPhase::Began) {
            it->Phase = TouchPhase::Moved;
        }
    }
    // The pointer follows the first finger when there is one, as on a phone.
    if (!touches_.empty()) pointer_ = touches_.front().Position;

    frameEvents_ = std::move(queued_);
    // A moved-from vector has no guaranteed content, so it is cleared before it is filled again.
    queued_.clear();
    frameFocus_ = std::move(queuedFocus_);
    queuedFocus_.clear();
    back_ = queuedBack_;
    queuedBack_ = false;
    frameWheel_ = std::move(queuedWheel_);
    queuedWheel_.clear();
    frameKeys_ = std::move(queuedKeys_);
    queuedKeys_.clear();
}

}  // namespace tandrel
