// A one-line text entry. Its text is shown by TextComponent, a Text label it keeps in step.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/widgets/text.h"

namespace tandrel {

class InputField : public Component {
    TANDREL_COMPONENT(InputField)
public:
    Ref<tandrel::Text> TextComponent;
    int CharacterLimit = 0;  // 0: no limit

    std::string Text;

    // Sets the entry and the label that shows it.
    void SetText(std::string value);
    void OnCreate() override;

    // Keyboard focus, given by a click on the field (desktop host).
    bool Focused = false;
};

}  // namespace tandrel
