#include "menu/photo_for_levels_manager.h"

#include "engine/contrast.h"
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

namespace {
// A symbol needs less contrast than a text to be made out.
constexpr float kSymbolContrast = 3.0f;

// The theme's background colour, lightened until the lock stands out from the faded photo of
// its tile on the picker's background, whatever the photo.
Color LockColour(Color faded) {
    // Every tile asks with the same theme: the answer is worked out once per theme.
    static Color askedFor{-1, -1, -1, -1};
    static Color answer;
    if (Core::BackgroundColor == askedFor) return answer;
    askedFor = Core::BackgroundColor;
    const Color background = Core::BackgroundColor.WithAlpha(1);
    const Color darkest = Over(Color{0, 0, 0, faded.A}, background);
    const Color lightest = Over(Color{faded.R, faded.G, faded.B, faded.A}, background);
    answer = ReadableOn(Core::BackgroundColor, {darkest, lightest}, kSymbolContrast);
    return answer;
}
}  // namespace

void PhotoForLevelsManager::OnStart() { PictureChecker(); }

void PhotoForLevelsManager::PictureChecker() {
    auto* button = ComponentOf<Button>(ImageP);
    auto* image = ComponentOf<Image>(ImageP);
    if (Number <= Core::LastPictureNumber) {
        // A reached level never locks again in this scene, so the lock is only ever hidden.
        if (Image* lock = ImageLock.Get()) lock->GetObject().SetActive(false);
        if (button != nullptr) button->Interactable = true;
        if (image != nullptr) image->Color = {1, 1, 1, 1};
    } else {
        const Color faded{1, 1, 1, 0.1f};
        if (Image* lock = ImageLock.Get()) lock->Color = LockColour(faded);
        if (button != nullptr) button->Interactable = false;
        if (image != nullptr) image->Color = faded;
    }
}

void PhotoForLevelsManager::PictureButtonActive(bool Status) {
    if (Number > Core::LastPictureNumber) return;
    if (Button* button = PButton.Get()) button->Interactable = Status;
}

void PhotoForLevelsManager::Click() {
    if (auto* button = ComponentOf<Button>(ImageP)) button->Interactable = false;
    Core::CurrentPictureNumber = Number;
    if (auto* menu = ComponentOf<Menu>(GetEngine().FindWithTag(names::TagMenuScript))) {
        menu->Play2();
    } else {
        GetEngine().LogError("PhotoForLevelsManager: no object tagged MenuScript carries a Menu");
    }
}

}  // namespace tandrel
