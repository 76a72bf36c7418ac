// Menu: the language button and its list. The button names the language the game speaks, in
// that language's own words; the list names every language so, one button each, and a choice
// applies at once (every text is looked up again where it is laid out) and is kept for the next
// start.
#include <string>

#include "engine/engine.h"
#include "engine/widgets/text.h"
#include "menu/menu.h"
#include "platform/language.h"

namespace tandrel {

void Menu::LabelLanguages() {
    if (Text* label = ComponentAt<Text>(ButtonLanguage, "Text")) {
        label->SetText(std::string(GetEngine().Language().NativeName));
    }
    Object* list = PanelLanguages.Get();
    if (list == nullptr) return;
    const auto languages = Languages();
    for (size_t i = 0; i < languages.size(); ++i) {
        if (Text* name = ComponentAt<Text>(list, "Language" + std::to_string(i) + "/Text")) {
            name->SetText(std::string(languages[i].NativeName));
        }
    }
}

void Menu::LanguageListShow() {
    Click();
    Object* list = PanelLanguages.Get();
    if (list == nullptr) return;
    list->SetActive(!list->ActiveSelf());
}

void Menu::LanguageChoose(int index) {
    Click();
    const auto languages = Languages();
    if (index < 0 || static_cast<size_t>(index) >= languages.size()) {
        GetEngine().LogError("Menu: no language at place " + std::to_string(index) + " of the list");
        return;
    }
    if (GetEngine().SetLanguage(languages[static_cast<size_t>(index)].Tag)) {
        LabelLanguages();
        LayOutScreen();  // a right-to-left language mirrors the menu
    }
    SetActiveIfPresent(PanelLanguages, false);
}

}  // namespace tandrel
