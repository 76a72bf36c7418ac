// The miss-penalty panel of a level: each time it is shown it fades its background in, says in
// one line why the player waits, counts 3-2-1-0 on its label, asks for an interstitial and
// hides itself.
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
    Ref<Object> TextReasonMC;    // the line that says why (optional)
    Color BKGColor{1, 1, 1, 1};  // the background's designed colour, remembered when shown

    // What the line says.
    static constexpr const char* kReason = "Three misses in a row: a short ad, then play on";

    Routine PMCTimer();

    void OnEnable() override;
};

}  // namespace tandrel
