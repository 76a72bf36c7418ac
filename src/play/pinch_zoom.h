// Two-finger pinch zoom of both pictures of a level, between the level's initial scale
// (`Core::MinZoom`) and `Core::MaxZoom`. While a pinch is under way the two scroll views pause
// for 0.4 s, and `Core::ZoomTimer` keeps misses from counting for about a second after the
// last two-finger frame. It sits in every level template, wired to that level's pictures.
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
    bool wired_ = false;  // both pictures and both scroll views are there
};

}  // namespace tandrel
