// The celebration after a won level: bubbles rise from below the screen over the play view,
// from the moment the win panel comes. The further the player has progressed, the more come.
#pragma once

#include <memory>

#include "engine/component.h"

namespace tandrel {

class Template;

class BubbleGenerator : public Component {
    TANDREL_COMPONENT(BubbleGenerator)
public:
    std::shared_ptr<const Template> BubblePref;
    Ref<Object> Bubble;  // the bubble created last
    Ref<Object> ParrentCanvas;
    int BubbleCount = 0;

    void StartGenerate();
    void StopGenerate();
    Routine BubbleSpawner();

private:
    void CreateBubble();
};

}  // namespace tandrel
