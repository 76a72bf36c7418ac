// A short, silent introduction on the play screen: the zoom and help buttons go away, the
// introduction picture fades in and out, and the buttons come back ten seconds later.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tandrel {

class Tutorial_02 : public Component {
    TANDREL_COMPONENT(Tutorial_02)
public:
    Ref<Object> ButtonHelp;  // found by its tag when the introduction starts
    Ref<Object> ButtonZoom;
    float WaitTimer = 0;

    Routine Tut();
    void OnStart() override { StartRoutine("Tut"); }

private:
    void SetAlpha(float a);
};

}  // namespace tandrel
