// Two-finger pinch zoom of both pictures of a level, between the level's initial scale
// (`Core::MinZoom`) and `Core::MaxZoom`. While a pinch is under way the two scroll views pause
// for 0.4 s, and `Core::ZoomTimer` keeps misses from counting for about a second after the
// last two-finger frame. The count runs only while there is
// something to count, so a still level sleeps. It sits in every level template, wired to that level's pictures.
#pragma once

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"

namespace tandrel {

class PinchZoom : public Component {
    TANDREL_COMPONENT(PinchZoom)
public:
    float ZoomSpeed = 1;
    Ref<Object> PhotoA;
    Ref<Object> PhotoB;
    Ref<Object> ScrollViewA;
    Ref<Object> ScrollViewB;
    Touch touchZero;
    Touch touchOne;
    Vec2 touchZeroPrevPos;
    Vec2 touchOnePrevPos;
    Vec3 ZoomVector;

    void ZoomTimerCounter();
    Routine ScrollManager();

    void OnStart() override;
    void OnUpdate() override;

private:
    static constexpr double kFirstTick = 1.0;
    static constexpr double kTickPeriod = 0.1;
    // Runs the count of `Core::ZoomTimer` while there is something to count, on its beat.
    void CountDownIfDue();

    bool wired_ = false;    // both pictures and both scroll views are there
    double firstTick_ = 0;  // when the count's first beat falls
    double beat_ = 0;       // when the count's next beat falls, while it runs
};

}  // namespace tandrel
