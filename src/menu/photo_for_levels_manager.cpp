#include "menu/photo_for_levels_manager.h"

#include "engine/engine.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "menu/menu.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& PhotoForLevelsManager::StaticType() {
    static const TypeInfo info = TypeBuilder<PhotoForLevelsManager>("PhotoForLevelsManager")
                                     .Field("Number", &PhotoForLevelsManager::Number)
                                     .Field("ImageLock", &PhotoForLevelsManager::ImageLock)
                                     .Field("ImageP", &PhotoForLevelsManager::ImageP)
                                     .Field("PButton", &PhotoForLevelsManager::PButton)
                                     .Method("PictureChecker", &PhotoForLevelsManager::PictureChecker)
                                     .Method("PictureButtonActive", &PhotoForLevelsManager::PictureButtonActive)
                                     .Method("Click", &PhotoForLevelsManager::Click)
                                     .Build();
    return info;
}

void PhotoForLevelsManager::OnStart() { PictureChecker(); }

void PhotoForLevelsManager::PictureChecker() {
    Object* thumb = ImageP.Get();
    auto* button = thumb != nullptr ? thumb->GetComponent<Button>() : nullptr;
    auto* image = thumb != nullptr ? thumb->GetComponent<Image>() : nullptr;
    if (Number <= Core::LastPictureNumber) {
        // A reached level never locks again in this scene, so the lock is only ever hidden.
        if (Image* lock = ImageLock.Get()) lock->GetObject().SetActive(false);
        if (button != nullptr) button->Interactable = true;
        if (image != nullptr) image->Color = {1, 1, 1, 1};
    } else {
        if (Image* lock = ImageLock.Get()) lock->Color = Core::BackgroundColor;
        if (button != nullptr) button->Interactable = false;
        if (image != nullptr) image->Color = {1, 1, 1, 0.1f};
    }
}

void PhotoForLevelsManager::PictureButtonActive(bool Status) {
    if (Number > Core::LastPictureNumber) return;
    if (Button* button = PButton.Get()) button->Interactable = Status;
}

void PhotoForLevelsManager::Click() {
    Object* thumb = ImageP.Get();
    if (auto* button = thumb != nullptr ? thumb->GetComponent<Button>() : nullptr) button->Interactable = false;
    Core::CurrentPictureNumber = Number;
    Object* holder = GetEngine().FindWithTag(names::TagMenuScript);
    if (auto* menu = holder != nullptr ? holder->GetComponent<Menu>() : nullptr) {
        menu->Play2();
    } else {
        GetEngine().LogError("PhotoForLevelsManager: no object tagged MenuScript carries a Menu");
    }
}

}  // namespace tandrel
