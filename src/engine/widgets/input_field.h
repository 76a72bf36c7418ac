// A one-line text entry. Its text is shown by TextComponent, a Text label it keeps in step.
#pragma once

#include <string>
#include <string_view>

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

    // Typing, as the hosts' keyboards deliver it: text added at the end in whole characters
    // up to the limit (never half a UTF-8 sequence), and the last character taken away.
    void Type(std::string_view typed);
    void Backspace();

    // Keyboard focus, given by a press on the field (the input routing).
    bool Focused = false;
};

// The field that has the keyboard's focus: focused, active and enabled; null when none has.
InputField* FocusedInputField(const Engine& engine);

}  // namespace tandrel
