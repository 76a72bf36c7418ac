// A button: a click (press and release on it, without a drag) runs its press actions when it
// is interactable. A button that is not interactable still takes the press and drops it.
#pragma once

#include <vector>

#include "engine/component.h"

namespace tandrel {

class Button : public Component {
    TANDREL_COMPONENT(Button)
public:
    bool Interactable = true;
    // The screen's main button, pressed by Enter or Space on a keyboard.
    bool Default = false;
    std::vector<PressAction> OnClick;

    // Runs the press actions (what a click does).
    void Click();
    // The number of clicks it has run, for dumps and tests.
    [[nodiscard]] int Clicks() const { return clicks_; }

private:
    int clicks_ = 0;
};

}  // namespace tandrel
