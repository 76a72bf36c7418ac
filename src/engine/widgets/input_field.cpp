// The text entry: its registration table, and how it keeps its label in step.
#include "engine/widgets/input_field.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/object.h"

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

namespace {
// SetText counts its limit in bytes and could cut a character in two; typing applies the limit
// in whole characters, so its text goes in as it is.
void Show(InputField& field, std::string value) {
    field.Text = std::move(value);
    if (auto* label = field.TextComponent.Get()) label->Value = field.Text;
}
}  // namespace

// Appends to the whole entry and then cuts the result, so the limit covers the old text as well as
// the new. With a limit of 3, "añ" plus "bc" is 5 bytes; cut goes 1, 3, 4 and the entry becomes
// "añb".
void InputField::Type(std::string_view typed) {
    std::string value = Text + std::string(typed);
    if (CharacterLimit > 0) {
        size_t cut = 0;
        int count = 0;
        for (size_t i = 0; i < value.size(); ++count) {
            const auto lead = static_cast<unsigned char>(value[i]);
            // The lead byte of a UTF-8 sequence tells how many bytes the character takes.
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (count == CharacterLimit) break;
            // A sequence that breaks off at the end of the text would step past it without this
            // bound.
            i = std::min(value.size(), i + length);
            cut = i;
        }
        value.resize(cut);
    }
    Show(*this, std::move(value));
}

void InputField::Backspace() {
    if (Text.empty()) return;
    std::string value = Text;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a multi-byte character
    // goes as a whole: "añ" is 61 C3 B1, end moves from 2 to 1, and "a" remains.
    size_t end = value.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
    value.resize(end);
    Show(*this, std::move(value));
}

InputField* FocusedInputField(const Engine& engine) {
    InputField* found = nullptr;
    engine.ForEachObject([&](Object& object) {
        // The walk goes on over the remaining objects, so this test is what makes the first match
        // win.
        if (found != nullptr) return;
        auto* field = object.GetComponent<InputField>();
        if (field != nullptr && field->Focused && field->IsActiveAndEnabled()) found = field;
    });
    return found;
}

// Brings the label in step with the entry's initial text; CharacterLimit is not applied here.
void InputField::OnCreate() {
    if (auto* label = TextComponent.Get()) label->Value = Text;
}

}  // namespace tandrel
