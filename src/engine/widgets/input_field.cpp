// The text entry: its registration table, and how it keeps its label in step.
#include "engine/widgets/input_field.h"

#include <string>
#include <utility>

namespace tandrel {

const TypeInfo& InputField::StaticType() {
    static const TypeInfo info = TypeBuilder<InputField>("InputField")
                                     .Field("Text", &InputField::Text)
                                     .Field("TextComponent", &InputField::TextComponent)
                                     .Field("CharacterLimit", &InputField::CharacterLimit)
                                     .Method("SetText", &InputField::SetText)
                                     .Build();
    return info;
}

void InputField::SetText(std::string value) {
    if (CharacterLimit > 0 && value.size() > static_cast<size_t>(CharacterLimit))
        value.resize(static_cast<size_t>(CharacterLimit));
    Text = std::move(value);
    if (auto* label = TextComponent.Get()) label->Value = Text;
}

void InputField::OnCreate() {
    if (auto* label = TextComponent.Get()) label->Value = Text;
}

}  // namespace tandrel
