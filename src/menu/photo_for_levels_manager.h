// One tile of the level picker: bright and pressable once its level has been reached, faded
// and locked before; a press starts its level through the menu.
#pragma once

#include "engine/component.h"

namespace tandrel {

class Button;
class Image;

class PhotoForLevelsManager : public Component {
    TANDREL_COMPONENT(PhotoForLevelsManager)
public:
    int Number = 0;
    Ref<Image> ImageLock;
    Ref<Object> ImageP;
    Ref<Button> PButton;

    void OnStart() override;

    void PictureChecker();
    void PictureButtonActive(bool Status);
    void Click();
};

}  // namespace tandrel
