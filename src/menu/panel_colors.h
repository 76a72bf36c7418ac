// The colour theme of the menu: a hidden panel of sample objects whose designed colours are
// copied into the game state when the menu scene is created; the panel then removes itself.
#pragma once

#include "engine/component.h"

namespace tandrel {

class PanelColors : public Component {
    TANDREL_COMPONENT(PanelColors)
public:
    Ref<Object> BackgroundColor;  // its image's colour
    Ref<Object> ButtonColor;      // its image's colour
    Ref<Object> ButtonIconColor;  // its image's colour
    Ref<Object> Text1;            // its text label's colour

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace tandrel
