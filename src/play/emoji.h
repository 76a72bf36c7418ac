// The emoji of a fast win: a picture drawn at random from "Emoji/0000" to "Emoji/0049",
// slightly tilted. Every showing picks anew.
#pragma once

#include "engine/component.h"

namespace tandrel {

class Image;

class Emoji : public Component {
    TANDREL_COMPONENT(Emoji)
public:
    Ref<Image> EmojiImage;

    // The emoji's start operation: runs when the object first becomes active, and the win
    // calls it each time it shows the emoji.
    void Start();
    void OnStart() override { Start(); }
};

}  // namespace tandrel
