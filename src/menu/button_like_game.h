// The menu's like button: sends the player to the store page once and removes itself.
#pragma once

#include "engine/component.h"

namespace tandrel {

class ButtonLikeGame : public Component {
    TANDREL_COMPONENT(ButtonLikeGame)
public:
    void ButtonClick();
};

}  // namespace tandrel
