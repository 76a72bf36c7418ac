// Gameplay: the level lifecycle, the found counter and the win, the Back key, and the
// play-screen colour pass.
#include "play/gameplay.h"

#include <algorithm>
#include <string>

#include "engine/contrast.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/button.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "play/bubble_generator.h"
#include "play/level_template_names.h"
#include "play/pictures.h"
#include "play/zone_diff.h"
#include "services/analytics_reporter.h"
#include "state/core.h"
#include "transition/curtain.h"

namespace tandrel {

namespace {

constexpr int kZoneSlots = level_template::kZoneSlots;
// Levels skipped in a row after which we give up and go back to the menu: a content folder
// with a run of broken templates must not keep the curtain cycling for ever.
constexpr int kMaxSkipsInARow = 5;

void Paint(Image* image, const Color& color) {
    if (image != nullptr) image->Color = color;
}
void Paint(Text* text, const Color& color) {
    if (text != nullptr) text->Color = color;
}

// The win panel comes this long after the last find.
constexpr double kVictoryShowSeconds = 1.0;

// How opaque the win panel's dim over the found pictures is.
constexpr float kWinPanelDim = 0.85f;
// The painted button faces shade from white at the top to this at the bottom edge.
constexpr float kFaceShade = 0.86f;

// A symbol needs less contrast than a text to be made out.
constexpr float kSymbolContrast = 3.0f;
// How much of the help glyph shows over its button while no help can be had.
constexpr float kHelpGlyphDimmed = 0.3f;

// A label's colour for a button face tinted `face`: readable on all of the face's shades.
Color LabelOnFace(Color label, Color face, float ratio = kReadableContrast) {
    const Color shaded{face.R * kFaceShade, face.G * kFaceShade, face.B * kFaceShade, 1};
    return ReadableOn(label, {face.WithAlpha(1), shaded}, ratio);
}

}  // namespace

Color Gameplay::HelpGlyph(bool ready) {
    // On the help button's face (the icon colour), the glyph stands out as a symbol must when
    // help can be had, and is faded towards the face when it cannot.
    const Color face = Core::ICO_color.WithAlpha(1);
    const Color glyph = LabelOnFace(face, face, kSymbolContrast);
    return ready ? glyph : Over(glyph.WithAlpha(kHelpGlyphDimmed), face);
}

namespace {

// What a level template must hold for the level to be played; empty when it holds it all.
std::string ContractBreach(const Object& root) {
    const std::string scriptName(level_template::kScript);
    const Object* script = root.FindChild(scriptName);
    if (script == nullptr) return "no child \"" + scriptName + "\"";
    if (script->GetComponent<Pictures>() == nullptr) return "no Pictures on \"" + scriptName + "\"";
    for (const char side : {'a', 'b'}) {
        const std::string scroll(level_template::ScrollView(side));
        const std::string picture(level_template::Photo(side));
        if (root.FindChild(scroll) == nullptr) return "no child \"" + scroll + "\"";
        const Object* image = root.FindPath(picture);
        if (image == nullptr) return "no \"" + picture + "\"";
        for (int k = 1; k <= kZoneSlots; ++k) {
            const std::string zone = level_template::ZoneName(k, side);
            if (image->FindChild(zone) == nullptr) return "no \"" + zone + "\" in \"" + picture + "\"";
        }
    }
    return {};
}

}  // namespace

void Gameplay::OnStart() { StartRoutine("HelpButtonChecker"); }

void Gameplay::OnUpdate() {
    if (!GetEngine().GetInput().BackPressed()) return;
    const Object* canvas = CanvasGameplay.Get();
    if (canvas == nullptr || !canvas->ActiveSelf() || Core::CurtainInProgress) return;
    if (Core::Win) {
        BackToMenuWin();
    } else {
        BackToMenu();
    }
}

void Gameplay::PlayClick() {
    if (!Core::SoundsEnable) return;
    if (AudioSource* click = AudioClickSound.Get()) click->Play();
}

void Gameplay::SetButton(const Ref<Object>& object, bool interactable) {
    if (auto* button = ComponentOf<Button>(object)) button->Interactable = interactable;
}

void Gameplay::StartGameplay() {
    Core::AdsPenaltyCounter = 0;
    SetActiveIfPresent(ClickBlocker, true);
    SetActiveIfPresent(CanvasGameplay, true);
    SetActiveIfPresent(CanvasMenu, false);
    StartRoutine("SceneStarter");
    SetButton(StampCompleted, true);
    SetButton(ButtonNext, true);
    SetButton(ButtonExitWin, true);
    SetActiveIfPresent(ButtonZoom, true);
    SetButton(ButtonZoom, true);
    SetActiveIfPresent(ButtonZoomImagePlus, true);
    SetActiveIfPresent(ButtonZoomImageMinus, false);
    SetButton(ButtonExit, true);
    SetActiveIfPresent(ButtonHelp, true);
    SetButton(ButtonHelp, true);
}

Routine Gameplay::SceneStarter() {
    Core::Win = false;
    SetActiveIfPresent(PanelWin, false);
    co_await Seconds(0.1);
    // The curtain measures the screen when it starts; until then we wait.
    for (;;) {
        const bool measured = Core::ScreenWidth != 0 && Core::ScreenHeight != 0;
        co_await Seconds(0.1);
        if (measured) break;
    }

    SceneLoader();
    Object* level = PictureScene.Get();
    if (level == nullptr) co_return;  // skipped: the curtain is already closing again

    StartRoutine("TroubleCounterDown");

    Core::DiffCount = 0;
    Core::StartDiffCount = 0;
    const Pictures* pictures = LevelPictures();
    for (int i = 0; i < kZoneSlots; ++i) {
        const auto slot = static_cast<size_t>(i);
        const Object* zone =
            pictures != nullptr && slot < pictures->DiffZoneA.size() ? pictures->DiffZoneA[slot].Get() : nullptr;
        const bool used = zone != nullptr && zone->ActiveSelf();
        if (used) ++Core::StartDiffCount;
        if (slot < DiffIcon.size()) SetActiveIfPresent(DiffIcon[slot], used);
    }
    // The level's scale and place, and the bars' with their controls and the found counter
    // (centred for the level's number of differences), follow from the screen; on a screen
    // that changes size they follow it (OnScreenChanged).
    LayOutScreen();
}

void Gameplay::SceneLoader() {
    Engine& engine = GetEngine();
    const int progress = StoredProgress(engine.Settings());
    engine.LogInfo("Core.CurrentPictureNumber " + std::to_string(Core::CurrentPictureNumber) +
                   "   Core.AllLevelCount " + std::to_string(Core::AllLevelCount) + "   Progress " +
                   std::to_string(progress));

    // Only one level lives at a time, even when a start comes without an exit before it.
    if (Object* previous = PictureScene.Get()) engine.Destroy(*previous);
    PictureScene = {};

    if (Text* label = TextLevelNumber.Get()) {
        std::string text =
            std::to_string(Core::CurrentPictureNumber + 1) + "/" + std::to_string(Core::AllLevelCount + 1);
        if (progress > Core::AllLevelCount) text += "  (REPEAT)";
        label->SetText(std::move(text));
    }

    const std::string path = paths::LevelTemplate(Core::CurrentPictureNumber);
    const std::shared_ptr<const Template> level = engine.Resources().LoadTemplate(path);
    // What no level holds any more is released once the new level's template and photos are
    // taken: a level opened again (Exit, then Play) finds them still loaded, and nothing is read
    // twice (a browser page drops the files it fetched for a picture released).
    levelPhotos_.clear();
    if (level != nullptr) {
        for (const std::string& photo :
             {paths::PhotoA(Core::CurrentPictureNumber), paths::PhotoB(Core::CurrentPictureNumber)}) {
            if (auto picture = engine.Resources().LoadPicture(photo)) levelPhotos_.push_back(std::move(picture));
        }
    }
    engine.Resources().UnloadUnused();
    if (level == nullptr) {
        SkipMissingLevel(path);
        return;
    }
    if (const std::string breach = ContractBreach(level->Root()); !breach.empty()) {
        engine.LogError(path + ": " + breach);
        SkipMissingLevel(path);
        return;
    }

    Object* instance = engine.Instantiate(*level, PictureScenePanel.Get());
    if (instance == nullptr) {
        SkipMissingLevel(path);
        return;
    }
    skippedInARow_ = 0;
    PictureScene = instance->Handle();
    // Taken after the new level holds its own, so what both levels use is never released.
    levelPrefabs_.clear();
    if (auto* pictures = LevelPictures()) {
        pictures->PictureNumber = Core::CurrentPictureNumber;
        if (pictures->MissClickMarkerPref) levelPrefabs_.push_back(pictures->MissClickMarkerPref);
        for (const Ref<Object>& zone : pictures->DiffZoneA) {
            const auto* diff = ComponentOf<ZoneDiff>(zone);
            if (diff != nullptr && diff->ExplosiveAnimatorPref) levelPrefabs_.push_back(diff->ExplosiveAnimatorPref);
        }
    }
    Invoke("AdaptiveColorizer", 0.1);
}

Pictures* Gameplay::LevelPictures() const { return ComponentAt<Pictures>(PictureScene, level_template::kScript); }

bool Gameplay::LevelFilesReady() {
    const int n = Core::CurrentPictureNumber;
    return GetEngine().Resources().Prepare({paths::LevelTemplate(n), paths::PhotoA(n), paths::PhotoB(n)});
}

void Gameplay::SkipMissingLevel(const std::string& path) {
    Engine& engine = GetEngine();
    engine.LogError("Ошибко загрузки игровой сценки " + path);
    Core::CurrentPictureNumber += 1;
    if (Core::CurrentPictureNumber > StoredProgress(engine.Settings())) {
        engine.Settings().SetInt(keys::Progress, Core::CurrentPictureNumber);
        // The stored progress and its copy in memory move together: the menu unlocks its tiles
        // and Play goes on from it, and a later win, which stores the copy, never writes back a
        // lower progress than the skip stored.
        if (Core::CurrentPictureNumber > Core::LastPictureNumber) Core::LastPictureNumber = Core::CurrentPictureNumber;
    }
    // No template lies beyond the last level: go on as the next-level button does there.
    if (Core::CurrentPictureNumber > Core::AllLevelCount) {
        Core::CurrentPictureNumber = engine.RandomInt(1, Core::AllLevelCount);
    }
    ++skippedInARow_;
    if (skippedInARow_ >= kMaxSkipsInARow) {
        skippedInARow_ = 0;
        CloseCurtains("Menu");
        return;
    }
    CloseCurtains("Gameplay");
}

Routine Gameplay::TroubleCounterDown() {
    for (;;) {
        if (Core::TroubleCounter >= 1) {
            Core::TroubleCounter -= 1;
        } else {
            Core::TroubleCounter = Core::TroubleCounterSart;
            if (helpReady_ && ButtonHelpImage.Get() != nullptr && !Core::Win) {
                if (const Object* help = ButtonHelp.Get()) {
                    if (auto* nudge = help->GetComponentInChildren<Animation>()) nudge->Play();
                }
            }
        }
        co_await Seconds(1);
    }
}

void Gameplay::ExitGameplay() {
    for (const Ref<Object>& badge : Achives) {
        if (Object* b = badge.Get()) {
            b->LocalRotation = 0;
            b->SetActive(false);
        }
    }
    earnedBadge_ = -1;
    if (Text* caption = TextAchive.Get()) caption->GetObject().SetActive(false);
    SetActiveIfPresent(ButtonAchiveRate, false);
    // The game-complete panel goes with the level it crowned; the next win is a level's again.
    SetActiveIfPresent(PanelGameWin, false);
    if (Object* title = ObjectAt(PanelWin, "TextLevelDone")) title->SetActive(true);
    if (Object* stamp = StampCompleted.Get()) {
        stamp->LocalRotation = 0;
        stamp->SetActive(false);
    }
    SetActiveIfPresent(Emoji, false);

    if (Object* level = PictureScene.Get()) GetEngine().Destroy(*level);
    PictureScene = {};

    if (auto* text = ComponentOf<Text>(TextBubblesCount)) text->SetText("");
    if (auto* bubbles = ComponentOf<tandrel::BubbleGenerator>(BubbleGenerator)) bubbles->StopGenerate();
    for (Object* bubble : GetEngine().FindAllWithTag(names::TagBubble)) GetEngine().Destroy(*bubble);

    SetActiveIfPresent(CanvasGameplay, false);
    StopRoutine("TroubleCounterDown");
}

void Gameplay::PlayNext() {
    PlayClick();
    SetButton(StampCompleted, false);
    SetButton(ButtonNext, false);
    SetButton(ButtonExitWin, false);
    // The level just won was level 0: no interstitial on the way to the second level.
    if (Core::CurrentPictureNumber <= 1) Core::CurtainAdShow = false;
    if (Core::CurrentPictureNumber > Core::AllLevelCount) {
        Core::CurrentPictureNumber = GetEngine().RandomInt(1, Core::AllLevelCount);
    }
    CloseCurtains("Gameplay");
}

void Gameplay::BackToMenuWin() {
    PlayClick();
    SetButton(StampCompleted, false);
    SetButton(ButtonNext, false);
    SetButton(ButtonExitWin, false);
    if (Core::CurrentPictureNumber <= 1) Core::CurtainAdShow = false;
    CloseCurtains("Menu");
}

void Gameplay::BackToMenu() {
    PlayClick();
    SetButton(ButtonExit, false);
    // The level is over: its aids go with the exit button, as after a win.
    SetButton(ButtonHelp, false);
    SetButton(ButtonZoom, false);
    Core::CurtainAdShow = false;
    CloseCurtains("Menu");
}

void Gameplay::CloseCurtains(const std::string& NS) {
    // Leaving the level: its win panel, jingle and stamp, if still to come, stay behind.
    for (const char* step : {"VictoryShow", "LandBadge", "ShowStamp", "ShowEmoji"}) CancelInvoke(step);
    Curtain* curtain = ComponentOf<Curtain>(Curtains);
    if (curtain == nullptr) {
        GetEngine().LogError("Gameplay: no Curtain on Curtains, cannot go to " + NS);
        return;
    }
    curtain->CloseCurtains(NS);
}

void Gameplay::DiffCountVizualizator() {
    Core::AdsPenaltyCounter = 0;

    const int filled = Core::DiffCount - 1;
    if (filled >= 0 && static_cast<size_t>(filled) < DiffIcon.size()) {
        const Ref<Object>& icon = DiffIcon[static_cast<size_t>(filled)];
        if (Object* mark = ObjectAt(icon, "Mark")) {
            mark->SetActive(true);
            if (auto* animation = mark->GetComponent<Animation>()) animation->Play();
        }
        if (Core::SoundsEnable) {
            if (auto* sound = ComponentOf<AudioSource>(icon)) sound->Play();
        }
    }
    if (Core::DiffCount != Core::StartDiffCount) return;

    // The level is won.
    Engine& engine = GetEngine();
    AnalyticsReporter* reporter = ComponentOf<AnalyticsReporter>(AnalyticsObject);
    if (reporter != nullptr) reporter->LevelFinish(Core::CurrentPictureNumber + 1);
    Core::Win = true;
    SetButton(ButtonZoom, false);
    SetButton(ButtonExit, false);
    SetButton(ButtonHelp, false);

    StartRoutine("ZoomOff");
    if (auto* bubbles = ComponentOf<tandrel::BubbleGenerator>(BubbleGenerator)) bubbles->StartGenerate();
    Invoke("VictoryShow", kVictoryShowSeconds);

    Core::CurrentPictureNumber += 1;
    // The store may hold more than this run knows: another copy of the game on the same data
    // folder won further meanwhile. A win never stores less than is stored; only the debug
    // panel sets the progress lower.
    const int reached = std::max(Core::LastPictureNumber, StoredProgress(engine.Settings()));
    if (Core::CurrentPictureNumber < reached) Core::LastPictureNumber = reached;
    if (Core::CurrentPictureNumber >= reached) {
        Core::LastPictureNumber = Core::CurrentPictureNumber;
        engine.Settings().SetInt(keys::Progress, Core::LastPictureNumber);
        if (Core::CurrentPictureNumber == 10 && reporter != nullptr) reporter->LevelFinish10();
        if (Core::CurrentPictureNumber == Core::AllLevelCount + 1 && !engine.Settings().Has(keys::GameComplete)) {
            if (reporter != nullptr) reporter->LevelFinishAll();
            engine.Settings().SetString(keys::GameComplete, "GameComplete");
        }
    }
    ShowAchive();
}

void Gameplay::AdaptiveColorizer() {
    const Color ico = Core::ICO_color;
    const Color bkg = Core::BKG_color;
    // The win panel dims the found pictures with the level's background instead of hiding
    // them; whatever the photo under it, its labels are read against that dim.
    const Color dim = bkg.WithAlpha(kWinPanelDim);
    const Color dimmedPhoto[] = {Over(dim, {0, 0, 0, 1}), Over(dim, {1, 1, 1, 1})};
    const Color onDim = ReadableOn(ico, {dimmedPhoto[0], dimmedPhoto[1]});
    const Color onIcon = LabelOnFace(ico, ico);
    const Color onBackground = ReadableOn(ico, bkg);

    // The new level starts with every mark of the found counter cleared.
    for (const Ref<Object>& icon : DiffIcon) {
        Paint(ComponentOf<Image>(icon), ico);
        if (Object* mark = ObjectAt(icon, "Mark")) {
            Paint(mark->GetComponent<Image>(), ico);
            mark->SetActive(false);
        }
    }
    Paint(ComponentOf<Image>(PanelBackground), bkg);
    Paint(ComponentOf<Image>(PanelBottom), bkg);
    Paint(ComponentOf<Image>(PanelPictures), bkg);
    Paint(ComponentOf<Image>(ButtonExit), ico);
    // Glyphs on buttons of their own colour would vanish: they take the same dark or light
    // version of it as the labels, with the contrast a symbol needs.
    const Color glyphOnIcon = LabelOnFace(ico, ico, kSymbolContrast);
    Paint(ComponentAt<Image>(ButtonExit, "Image"), glyphOnIcon);
    Paint(ComponentOf<Image>(ButtonExitWin), ico);
    Paint(ComponentAt<Image>(ButtonExitWin, "Image"), glyphOnIcon);
    Paint(ComponentOf<Image>(ButtonZoom), ico);
    Paint(ComponentAt<Image>(ButtonZoom, "ImagePlus"), glyphOnIcon);
    Paint(ComponentAt<Image>(ButtonZoom, "ImageMinus"), glyphOnIcon);
    Paint(ComponentOf<Image>(ButtonHelp), ico);
    PaintHelpGlyph();
    Paint(ComponentOf<Image>(PanelWin), dim);
    // The game-complete panel lies over the win panel and shares its dim: its own image only
    // keeps the colour, so that the badge, the stamp and the emoji stay in view.
    Paint(ComponentOf<Image>(PanelGameWin), bkg.WithAlpha(0));
    Paint(ComponentOf<Text>(TextCongratulations), onDim);
    if (Text* caption = TextAchive.Get()) caption->Color = onDim;
    Paint(ComponentOf<Image>(ButtonNext), ico);
    // The win panel is hidden now, so its label is looked for among inactive objects too.
    if (Object* next = ButtonNext.Get()) {
        if (auto* label = next->GetComponentInChildren<Text>(true)) label->Color = onIcon;
    }
    Paint(ComponentOf<Image>(ButtonRate), ico);
    Paint(ComponentAt<Text>(ButtonRate, "Text"), onIcon);
    Paint(ComponentOf<Image>(ButtonAchiveRate), bkg);
    Paint(ComponentAt<Text>(ButtonAchiveRate, "Text"), LabelOnFace(ico, bkg));
    Paint(ComponentOf<Image>(ButtonNotRate), ico);
    Paint(ComponentAt<Text>(ButtonNotRate, "Text"), onIcon);
    Paint(ComponentOf<Image>(ButtonOkRate), ico);
    Paint(ComponentAt<Text>(ButtonOkRate, "Text"), onIcon);
    if (Text* label = TextLevelNumber.Get()) label->Color = onBackground;
    Paint(ComponentOf<Image>(StampCompleted), ico);
    if (auto* outline = ComponentOf<Outline>(StampCompleted)) outline->EffectColor = bkg;
    Paint(ComponentOf<Text>(TextBubblesCount), onDim);
    if (Core::NoAds) {
        // Help is free without ads: the ad badge goes (the glyph looks ready: PaintHelpGlyph).
        if (auto* image = ComponentAt<Image>(ButtonHelp, "ImageAds")) image->SetEnabled(false);
    }
}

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
                                     .Field("TextAchive", &Gameplay::TextAchive)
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
                                     .Method("LandBadge", &Gameplay::LandBadge)
                                     .Method("ShowStamp", &Gameplay::ShowStamp)
                                     .Method("ShowEmoji", &Gameplay::ShowEmoji)
                                     .Method("ButtonRateGame1", &Gameplay::ButtonRateGame1)
                                     .Method("ButtonRateGame2", &Gameplay::ButtonRateGame2)
                                     .Method("ButtonNotRateGame", &Gameplay::ButtonNotRateGame)
                                     .Build();
    return info;
}

}  // namespace tandrel
