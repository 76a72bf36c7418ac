// The miss-penalty panel of a level: each time it is shown it fades its background in, counts
// 3-2-1-0 on its label, asks for an interstitial and hides itself.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace tandrel {

class Object;

class PanelMCStarter : public Component {
    TANDREL_COMPONENT(PanelMCStarter)
public:
    Ref<Object> PanelMC;         // the panel's background image
    Ref<Object> TextTimerMC;     // the countdown label
    Color BKGColor{1, 1, 1, 1};  // the background's designed colour, remembered when shown

    Routine PMCTimer();

    void OnEnable() override;
};

}  // namespace tandrel
