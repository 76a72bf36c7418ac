#include "play/play_registration.h"

#include "engine/type_info.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/image.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"
#include "play/click_blocker.h"
#include "play/explosion_animation.h"
#include "play/gameplay.h"
#include "play/miss_click_pointer.h"
#include "play/panel_mc_starter.h"
#include "play/pictures.h"
#include "play/zone_diff.h"

namespace tandrel {

// The field names are the keys of the "Menu" scene and of the level templates.
const TypeInfo& Gameplay::StaticType() {
    static const TypeInfo info = TypeBuilder<Gameplay>("Gameplay")
                                     .Field("ClickBlocker", &Gameplay::ClickBlocker)
                                     .Field("CanvasGameplay", &Gameplay::CanvasGameplay)
                                     .Field("CanvasMenu", &Gameplay::CanvasMenu)
                                     .Field("TextBubblesCount", &Gameplay::TextBubblesCount)
                                     .Field("BubbleGenerator", &Gameplay::BubbleGenerator)
                                     .Field("DiffIcon", &Gameplay::DiffIcon)
                                     .Field("Achives", &Gameplay::Achives)
                                     .Field("PictureScene", &Gameplay::PictureScene)
                                     .Field("PictureScenePanel", &Gameplay::PictureScenePanel)
                                     .Field("DiffZonePointerPref", &Gameplay::DiffZonePointerPref)
                                     .Field("Emoji", &Gameplay::Emoji)
                                     .Field("StampCompleted", &Gameplay::StampCompleted)
                                     .Field("ButtonExit", &Gameplay::ButtonExit)
                                     .Field("ButtonExitWin", &Gameplay::ButtonExitWin)
                                     .Field("ButtonHelp", &Gameplay::ButtonHelp)
                                     .Field("ButtonHelpImage", &Gameplay::ButtonHelpImage)
                                     .Field("ButtonZoom", &Gameplay::ButtonZoom)
                                     .Field("ButtonZoomImagePlus", &Gameplay::ButtonZoomImagePlus)
                                     .Field("ButtonZoomImageMinus", &Gameplay::ButtonZoomImageMinus)
                                     .Field("ButtonRate", &Gameplay::ButtonRate)
                                     .Field("ButtonNotRate", &Gameplay::ButtonNotRate)
                                     .Field("ButtonOkRate", &Gameplay::ButtonOkRate)
                                     .Field("ButtonAchiveRate", &Gameplay::ButtonAchiveRate)
                                     .Field("PanelGameWin", &Gameplay::PanelGameWin)
                                     .Field("TextCongratulations", &Gameplay::TextCongratulations)
                                     .Field("PanelBackground", &Gameplay::PanelBackground)
                                     .Field("PanelBottom", &Gameplay::PanelBottom)
                                     .Field("PanelWin", &Gameplay::PanelWin)
                                     .Field("ButtonNext", &Gameplay::ButtonNext)
                                     .Field("TextLevelNumber", &Gameplay::TextLevelNumber)
                                     .Field("PanelPictures", &Gameplay::PanelPictures)
                                     .Field("Curtains", &Gameplay::Curtains)
                                     .Field("ScaleCoefInternal", &Gameplay::ScaleCoefInternal)
                                     .Field("AnalyticsObject", &Gameplay::AnalyticsObject)
                                     .Field("AudioClickSound", &Gameplay::AudioClickSound)
                                     // Level lifecycle.
                                     .Method("StartGameplay", &Gameplay::StartGameplay)
                                     .Method("ExitGameplay", &Gameplay::ExitGameplay)
                                     .Method("SceneLoader", &Gameplay::SceneLoader)
                                     .Method("PlayNext", &Gameplay::PlayNext)
                                     .Method("BackToMenuWin", &Gameplay::BackToMenuWin)
                                     .Method("BackToMenu", &Gameplay::BackToMenu)
                                     .Method("CloseCurtains", &Gameplay::CloseCurtains)
                                     .RoutineNamed("SceneStarter", &Gameplay::SceneStarter)
                                     .RoutineNamed("TroubleCounterDown", &Gameplay::TroubleCounterDown)
                                     .Method("DiffCountVizualizator", &Gameplay::DiffCountVizualizator)
                                     .Method("AdaptiveColorizer", &Gameplay::AdaptiveColorizer)
                                     // Zoom.
                                     .Method("ZoomButton", &Gameplay::ZoomButton)
                                     .RoutineNamed("ZoomOn", &Gameplay::ZoomOn)
                                     .RoutineNamed("ZoomOff", &Gameplay::ZoomOff)
                                     .Method("TutorialZoomNeutralizatorOff", &Gameplay::TutorialZoomNeutralizatorOff)
                                     // Hints.
                                     .Method("ShowRewardAd", &Gameplay::ShowRewardAd)
                                     .Method("Helper", &Gameplay::Helper)
                                     .Method("CheckRewardLoverPlayer", &Gameplay::CheckRewardLoverPlayer)
                                     .RoutineNamed("HelpButtonChecker", &Gameplay::HelpButtonChecker)
                                     // Victory and rating.
                                     .Method("VictoryShow", &Gameplay::VictoryShow)
                                     .Method("ButtonNextAnim", &Gameplay::ButtonNextAnim)
                                     .Method("ShowGameWinPanel", &Gameplay::ShowGameWinPanel)
                                     .Method("ShowAchive", &Gameplay::ShowAchive)
                                     .Method("ShowStamp", &Gameplay::ShowStamp)
                                     .Method("ButtonRateGame1", &Gameplay::ButtonRateGame1)
                                     .Method("ButtonRateGame2", &Gameplay::ButtonRateGame2)
                                     .Method("ButtonNotRateGame", &Gameplay::ButtonNotRateGame)
                                     .Build();
    return info;
}

// ScrollCangeA and ScrollCangeB take the scroll position, which no file or delayed call can
// pass: Pictures subscribes them to its scroll views in C++.
const TypeInfo& Pictures::StaticType() {
    static const TypeInfo info = TypeBuilder<Pictures>("Pictures")
                                     .Field("PictureNumber", &Pictures::PictureNumber)
                                     .Field("ScrollA", &Pictures::ScrollA)
                                     .Field("ScrollB", &Pictures::ScrollB)
                                     .Field("DiffZoneA", &Pictures::DiffZoneA)
                                     .Field("DiffZoneB", &Pictures::DiffZoneB)
                                     .Field("PhotoA", &Pictures::PhotoA)
                                     .Field("PhotoB", &Pictures::PhotoB)
                                     .Field("MissClickMarkerPref", &Pictures::MissClickMarkerPref)
                                     .Field("ClickBlocker", &Pictures::ClickBlocker)
                                     .Field("BKG_color", &Pictures::BKG_color)
                                     .Field("ICO_color", &Pictures::ICO_color)
                                     .Field("ImageLine", &Pictures::ImageLine)
                                     .Field("PanelMissClick", &Pictures::PanelMissClick)
                                     .Method("ClickMissA", &Pictures::ClickMissA)
                                     .Method("ClickMissB", &Pictures::ClickMissB)
                                     .Method("TryAdShow", &Pictures::TryAdShow)
                                     .Build();
    return info;
}

const TypeInfo& ZoneDiff::StaticType() {
    static const TypeInfo info = TypeBuilder<ZoneDiff>("ZoneDiff")
                                     .Field("AnotherZone", &ZoneDiff::AnotherZone)
                                     .Field("ExplosiveAnimatorPref", &ZoneDiff::ExplosiveAnimatorPref)
                                     .Method("ClickZoneButton", &ZoneDiff::ClickZoneButton)
                                     .Build();
    return info;
}

const TypeInfo& ExplosionAnimation::StaticType() {
    static const TypeInfo info =
        TypeBuilder<ExplosionAnimation>("ExplosionAnimation").Method("EndAnim", &ExplosionAnimation::EndAnim).Build();
    return info;
}

const TypeInfo& MissClickPointer::StaticType() {
    static const TypeInfo info =
        TypeBuilder<MissClickPointer>("MissClickPointer").RoutineNamed("Sleep", &MissClickPointer::Sleep).Build();
    return info;
}

const TypeInfo& PanelMCStarter::StaticType() {
    static const TypeInfo info = TypeBuilder<PanelMCStarter>("PanelMCStarter")
                                     .Field("PanelMC", &PanelMCStarter::PanelMC)
                                     .Field("TextTimerMC", &PanelMCStarter::TextTimerMC)
                                     .Field("BKGColor", &PanelMCStarter::BKGColor)
                                     .RoutineNamed("PMCTimer", &PanelMCStarter::PMCTimer)
                                     .Build();
    return info;
}

const TypeInfo& ClickBlocker::StaticType() {
    static const TypeInfo info =
        TypeBuilder<ClickBlocker>("ClickBlocker").Method("ClickBlockerOff", &ClickBlocker::ClickBlockerOff).Build();
    return info;
}

void RegisterPlayComponents(TypeRegistry& registry) {
    registry.Register<Gameplay>();
    registry.Register<Pictures>();
    registry.Register<ZoneDiff>();
    registry.Register<ExplosionAnimation>();
    registry.Register<MissClickPointer>();
    registry.Register<PanelMCStarter>();
    registry.Register<ClickBlocker>();
}

}  // namespace tandrel
