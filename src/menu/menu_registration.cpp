// The registration tables of the menu's components: the field names are the keys of the
// scene and template files, the method and routine names the contracts of button bindings,
// timed calls and the other components' calls by name.
#include "menu/menu_registration.h"

#include "engine/type_info.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "menu/button_like_game.h"
#include "menu/menu.h"
#include "menu/panel_colors.h"
#include "menu/panel_levels.h"
#include "menu/photo_for_levels_manager.h"

namespace tandrel {

const TypeInfo& Menu::StaticType() {
    static const TypeInfo info = TypeBuilder<Menu>("Menu")
                                     .Field("CanvasMenu", &Menu::CanvasMenu)
                                     .Field("CanvasGameplay", &Menu::CanvasGameplay)
                                     .Field("PanelGameWin", &Menu::PanelGameWin)
                                     .Field("PanelLevels", &Menu::PanelLevels)
                                     .Field("PS", &Menu::PS)
                                     .Field("ButtonPlay", &Menu::ButtonPlay)
                                     .Field("ButtonQuit", &Menu::ButtonQuit)
                                     .Field("ButtonPolicy", &Menu::ButtonPolicy)
                                     .Field("ButtonMusic", &Menu::ButtonMusic)
                                     .Field("ButtonSound", &Menu::ButtonSound)
                                     .Field("ButtonLikeGame", &Menu::ButtonLikeGame)
                                     .Field("PanelBackground", &Menu::PanelBackground)
                                     .Field("PanelUp", &Menu::PanelUp)
                                     .Field("PanelBottom", &Menu::PanelBottom)
                                     .Field("Curtains", &Menu::Curtains)
                                     .Field("VersionText", &Menu::VersionText)
                                     .Field("Music", &Menu::Music)
                                     .Field("DebugHiddenPanel", &Menu::DebugHiddenPanel)
                                     .Field("DebugLevelText", &Menu::DebugLevelText)
                                     .Field("DebugLevelTextIF", &Menu::DebugLevelTextIF)
                                     .Field("AnalyticsObject", &Menu::AnalyticsObject)
                                     .Field("AudioClickSound", &Menu::AudioClickSound)
                                     .Field("PictureForLevelsMngPref", &Menu::PictureForLevelsMngPref)
                                     .Field("LevelsMngPanel", &Menu::LevelsMngPanel)
                                     .Field("PanelLevelsManager", &Menu::PanelLevelsManager)
                                     .Field("Columns", &Menu::Columns)
                                     .Field("ItemW", &Menu::ItemW)
                                     .Field("ItemH", &Menu::ItemH)
                                     .Method("Play", &Menu::Play)
                                     .Method("Play2", &Menu::Play2)
                                     .Method("Quit", &Menu::Quit)
                                     .Method("ButtonMusicPress", &Menu::ButtonMusicPress)
                                     .Method("ButtonSoundPress", &Menu::ButtonSoundPress)
                                     .Method("PrivacyPolicyShow", &Menu::PrivacyPolicyShow)
                                     .Method("ComeBack", &Menu::ComeBack)
                                     .Method("OpenCurtains", &Menu::OpenCurtains)
                                     .Method("CloseCurtains", &Menu::CloseCurtains)
                                     .Method("DebugShowHiddenPanel", &Menu::DebugShowHiddenPanel)
                                     .Method("DebugResetGame", &Menu::DebugResetGame)
                                     .Method("DebugLevelsWin", &Menu::DebugLevelsWin)
                                     .Method("DebugNoAds", &Menu::DebugNoAds)
                                     .Method("BackToMenu", &Menu::BackToMenu)
                                     .RoutineNamed("ButtonPlayAnim", &Menu::ButtonPlayAnim)
                                     .RoutineNamed("LoadLevelsManagerPictures", &Menu::LoadLevelsManagerPictures)
                                     .Build();
    return info;
}

const TypeInfo& PanelLevels::StaticType() {
    static const TypeInfo info = TypeBuilder<PanelLevels>("PanelLevels")
                                     .Field("VisibleNumber", &PanelLevels::VisibleNumber)
                                     .Field("MenuScript", &PanelLevels::MenuScript)
                                     .RoutineNamed("PanelLevelsUpdater", &PanelLevels::PanelLevelsUpdater)
                                     .Build();
    return info;
}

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

const TypeInfo& PanelColors::StaticType() {
    static const TypeInfo info = TypeBuilder<PanelColors>("PanelColors")
                                     .Field("BackgroundColor", &PanelColors::BackgroundColor)
                                     .Field("ButtonColor", &PanelColors::ButtonColor)
                                     .Field("ButtonIconColor", &PanelColors::ButtonIconColor)
                                     .Field("Text1", &PanelColors::Text1)
                                     .Build();
    return info;
}

const TypeInfo& ButtonLikeGame::StaticType() {
    static const TypeInfo info =
        TypeBuilder<ButtonLikeGame>("ButtonLikeGame").Method("ButtonClick", &ButtonLikeGame::ButtonClick).Build();
    return info;
}

void RegisterMenuComponents(TypeRegistry& registry) {
    registry.Register<Menu>();
    registry.Register<PanelLevels>();
    registry.Register<PhotoForLevelsManager>();
    registry.Register<PanelColors>();
    registry.Register<ButtonLikeGame>();
}

}  // namespace tandrel
