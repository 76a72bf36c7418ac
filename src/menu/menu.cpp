/*
 * Runs the main menu from start-up to the hand-over to another scene. OnStart brings the settings
 * store and the shared Core values into line, then starts the routine that builds the level tiles
 * and opens the curtains. The buttons read or change the same store and Core values; Play, Play2
 * and Quit stop that routine before they close the curtains with the name of where to go. ComeBack
 * shows the menu again without a reload, while the debug actions change the store and load the
 * menu scene anew.
 */
#include "menu/menu.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/contrast.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/tree_cloner.h"
#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/text.h"
#include "menu/panel_levels.h"
#include "menu/photo_for_levels_manager.h"
#include "services/ads_controller.h"
#include "services/analytics_reporter.h"
#include "state/core.h"
#include "state/game_config.h"
#include "transition/curtain.h"

namespace tandrel {

// The field names are the keys of the "Menu" scene; the method and routine names the contracts
// of its button bindings and timed calls.
const TypeInfo& Menu::StaticType() {
    // Built at the first call and shared from then on. StartRoutine, StopRoutine and Invoke below
    // pass some of these names as plain strings, which the compiler does not check against this
    // table, so renaming an entry means changing its callers too.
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
                                     .Field("ButtonLanguage", &Menu::ButtonLanguage)
                                     .Field("PanelLanguages", &Menu::PanelLanguages)
                                     .Field("PanelBackground", &Menu::PanelBackground)
                                     .Field("PanelUp", &Menu::PanelUp)
                                     .Field("PanelBottom", &Menu::PanelBottom)
                                     .Field("Curtains", &Menu::Curtains)
                                     .Field("VersionText", &Menu::VersionText)
                                     .Field("ArtCredit", &Menu::ArtCredit)
                                     .Field("Music", &Menu::Music)
                                     .Field("DebugHiddenPanel", &Menu::DebugHiddenPanel)
                                     .Field("DebugLevelText", &Menu::DebugLevelText)
                                     .Field("DebugLevelTextIF", &Menu::DebugLevelTextIF)
                                     .Field("DebugMessage", &Menu::DebugMessage)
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
                                     .Method("LanguageListShow", &Menu::LanguageListShow)
                                     .Method("LanguageChoose", &Menu::LanguageChoose)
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

namespace {

// The number `text` spells when it is one that ParseWholeNumber refuses for its size alone
// (a sign and digits, blanks around them); empty otherwise.
std::string TooLargeNumber(std::string_view text) {
    // For " +99999999999 " first is 1 and last is 12, so the word is the 12 characters between the
    // blanks, sign included.
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // An empty or all-blank text has no first character to cut from; substr would throw on npos.
    if (first == std::string_view::npos) return {};
    const std::string_view word = text.substr(first, last - first + 1);
    const std::string_view digits = word.substr(word[0] == '-' || word[0] == '+' ? 1 : 0);
    // A lone sign leaves no digits. It needs its own test, because all_of is true for an empty
    // range.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {};
    }
    return std::string(word);
}

// The painted button faces shade from white at the top to this at the bottom edge.
constexpr float kFaceShade = 0.86f;
// Darkens the three colour channels alike and makes the result opaque whatever the alpha of the
// input: a channel of 0.5 at 0.86 gives 0.43.
Color Shaded(Color c, float f) { return {c.R * f, c.G * f, c.B * f, 1}; }

// Both overloads skip a null target, so Colorize can pass on what a lookup returned without
// testing each part of the scene.
void Paint(Image* image, const Color& color) {
    if (image != nullptr) image->Color = color;
}
void Paint(Text* text, const Color& color) {
    if (text != nullptr) text->Color = color;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void Menu::OnCreate() {
    if (!Core::StartApp) {
        // Entered without the start-up scene: everything waits for "Loader" to run first.
        sentToLoader_ = true;
        GetEngine().LoadScene(names::SceneLoader);
    }
}

void Menu::OnStart() {
    // OnCreate has already asked for the loader scene. Leaving here keeps this menu from writing
    // defaults to the store or starting its routines before the loader has run.
    if (sentToLoader_) return;
    Engine& engine = GetEngine();
    ISettingsStore& settings = engine.Settings();

    if (Core::OS == "IOS" || !engine.Host().CanQuit()) SetActiveIfPresent(ButtonQuit, false);
    // The key's presence alone means no ads; its value is not read. DebugNoAds relies on this and
    // deletes the key to turn ads back on.
    Core::NoAds = settings.Has(keys::NoAdsFlag);
    SetActiveIfPresent(CanvasGameplay, false);
    SetActiveIfPresent(CanvasMenu, true);
    LayOutScreen();
    LabelLanguages();
    SetActiveIfPresent(PanelLanguages, false);

    // A store without the progress key counts as a new one, also after DebugResetGame has wiped
    // it. The defaults must be written before the switches are read below, so that a first start
    // finds music off and sound on.
    if (!settings.Has(keys::Progress)) {
        settings.SetInt(keys::Music, 0);
        settings.SetInt(keys::Sound, 1);
        settings.SetInt(keys::Progress, 0);
    }

    if (settings.Has(keys::Sound)) {
        const bool on = settings.GetInt(keys::Sound, 0) == 1;
        Core::SoundsEnable = on;
        SetSwitchIcons(ButtonSound, on);
    } else {
        settings.SetInt(keys::Sound, 1);
    }

    SetSwitchIcons(ButtonMusic, settings.GetInt(keys::Music, 0) == 1);

    if (StoredProgressOutOfRange(settings)) {
        // A damaged store: the progress goes back to the nearest level a player can reach, in
        // the store too, so that every later reader of the key sees the same number.
        const int stored = settings.GetInt(keys::Progress, 0);
        // The stored number is read apart from the repaired one so that the log can name both. It
        // has to be read before SetInt overwrites it.
        const int repaired = StoredProgress(settings);
        engine.LogError("Progress " + std::to_string(stored) + " lies outside 0 to " +
                        std::to_string(Core::AllLevelCount + 1) + ": stored as " + std::to_string(repaired));
        settings.SetInt(keys::Progress, repaired);
    }
    // Set before the calls below: ButtonLikeGameShower compares it with 10, and the tile routine
    // takes both the current picture and the scroll position from it.
    Core::LastPictureNumber = StoredProgress(settings);
    ButtonLikeGameShower();
    Colorize();
    StartRoutine("LoadLevelsManagerPictures");

    const ScreenSize screen = engine.Host().Screen();
    // The width test guards the division. A 1080 x 1920 screen gives 1.78 and gets the banner; 768
    // x 1024 gives 1.333 and just misses it, as does any landscape screen.
    const bool tallEnough =
        screen.Width > 0 && static_cast<float>(screen.Height) / static_cast<float>(screen.Width) >= 1.34f;
    if (!Core::NoAds && tallEnough) {
        if (Component* ads = AdsController::instance) ads->StartRoutine("BannerReloader");
    }
}

// Enables one icon and disables the other, so the two never show together. It changes only the
// picture; the callers store the setting themselves.
void Menu::SetSwitchIcons(const Ref<Object>& button, bool on) {
    if (Image* image = ComponentAt<Image>(button, "ImageOn")) image->SetEnabled(on);
    if (Image* image = ComponentAt<Image>(button, "ImageOff")) image->SetEnabled(!on);
}

void Menu::ButtonLikeGameShower() {
    Object* like = ButtonLikeGame.Get();
    if (like == nullptr) return;  // its own press has removed it
    // Picture numbers start at 0, so the button first appears when the level labelled 11 is
    // reached. Once the rate key is stored it stays hidden, whatever the progress.
    like->SetActive(!GetEngine().Settings().Has(keys::Rate) && Core::LastPictureNumber >= 10);
}

void Menu::Colorize() {
    const Color background = Core::BackgroundColor;
    const Color button = Core::ButtonColor;
    const Color icon = Core::ButtonIconColor;
    // Labels keep the theme's hue but take the lightness that reads on what is behind them.
    Paint(VersionText.Get(), ReadableOn(icon, background));
    Paint(ArtCredit.Get(), ReadableOn(icon, background));
    Paint(ComponentOf<Image>(PanelBackground), background);
    Paint(ComponentOf<Image>(PanelUp), background);
    Paint(ComponentOf<Image>(PanelBottom), background);
    Paint(ComponentOf<Image>(ButtonPlay), button);
    Paint(ComponentAt<Image>(ButtonPlay, "Image"), icon);
    Paint(ComponentOf<Image>(ButtonQuit), button);
    Paint(ComponentAt<Image>(ButtonQuit, "Image"), icon);
    Paint(ComponentOf<Image>(ButtonPolicy), button);
    // The face behind this label is not one colour, so the text must read on both ends of its
    // shade: the full button colour and the same colour times 0.86. The language button and the
    // list's entries below are treated the same way.
    Paint(ComponentAt<Text>(ButtonPolicy, "Text"), ReadableOn(icon, {button, Shaded(button, kFaceShade)}));
    Paint(ComponentOf<Image>(ButtonLanguage), button);
    Paint(ComponentAt<Text>(ButtonLanguage, "Text"), ReadableOn(icon, {button, Shaded(button, kFaceShade)}));
    if (Object* list = PanelLanguages.Get()) {
        for (const auto& item : list->Children()) {
            Paint(item->GetComponent<Image>(), button);
            Paint(ComponentAt<Text>(item.get(), "Text"), ReadableOn(icon, {button, Shaded(button, kFaceShade)}));
        }
    }
    Paint(ComponentOf<Image>(ButtonMusic), button);
    Paint(ComponentAt<Image>(ButtonMusic, "ImageOn"), icon);
    Paint(ComponentAt<Image>(ButtonMusic, "ImageOff"), icon);
    Paint(ComponentOf<Image>(ButtonSound), button);
    Paint(ComponentAt<Image>(ButtonSound, "ImageOn"), icon);
    Paint(ComponentAt<Image>(ButtonSound, "ImageOff"), icon);
    Paint(ComponentOf<Image>(ButtonLikeGame), button);
    Paint(ComponentAt<Image>(ButtonLikeGame, "ImageLike"), icon);
    Paint(ComponentOf<Image>(PanelLevelsManager), background);
}

// ---------------------------------------------------------------------------------------------
// The level picker

Routine Menu::LoadLevelsManagerPictures() {
    // Works in steps with short waits between them: show the curtains, build and place the tiles,
    // scroll to the level reached, then open the curtains. StopRoutine can end it during a wait,
    // and then the later steps do not happen.
    Engine& engine = GetEngine();
    SetActiveIfPresent(Curtains, true);
    co_await Seconds(0.1);

    if (Text* version = VersionText.Get()) version->SetText("v" + engine.Host().Version());

    const int count = Core::AllLevelCount + 1;
    // Every slot exists, empty, before any tile is made. A tile that fails to appear leaves its
    // own slot empty, and the index of the others still equals their picture number.
    PS.assign(static_cast<size_t>(count > 0 ? count : 0), Ref<Object>{});
    // Play goes to the current picture, so without another choice it continues at the furthest
    // level reached.
    Core::CurrentPictureNumber = Core::LastPictureNumber;

    // The number sits on the tile's frame: the theme's text colour, made readable on it.
    Color frame{1, 1, 1, 1};
    if (PictureForLevelsMngPref) {
        if (const auto* image = ComponentAt<Image>(&PictureForLevelsMngPref->Root(), "PanelFrame"))
            frame = image->Color;
    }
    // Worked out once from the template's frame and used for all the tiles; white stands in when
    // the template has no such image.
    const Color numberColour = ReadableOn(Core::Text1, frame);

    Object* content = LevelsMngPanel.Get();
    if (!PictureForLevelsMngPref || content == nullptr) {
        // Without a template or a parent no tile can be made, but the routine goes on, so the
        // curtains still open and the rest of the menu can be used.
        engine.LogError("Menu: the level tiles need PictureForLevelsMngPref and LevelsMngPanel");
    } else {
        for (int i = 0; i < count; ++i) {
            // Made hidden: the picker's window shows the tiles in view.
            Object* tile = InstantiateInactive(engine, *PictureForLevelsMngPref, *content);
            if (tile == nullptr) continue;
            PS[static_cast<size_t>(i)] = tile->Handle();
            tile->SetName("PhotoThumb_" + std::to_string(i));
            // A random tilt of up to 2 either way, added to the template's own rotation.
            tile->LocalRotation += engine.RandomFloat(-2, 2);
            if (auto* text = ComponentAt<Text>(tile, "PanelFrame/TextNumber")) {
                // The player counts from 1 and the code from 0: picture 0 shows "1", while the
                // tile's script below keeps the 0.
                text->SetText(std::to_string(i + 1));
                text->Color = numberColour;
            }
            if (auto* photo = ComponentAt<PhotoForLevelsManager>(tile, "Script")) photo->Number = i;
        }
    }

    const int columns = GridColumns();
    const int cellH = ItemH;
    Object* view = PanelLevelsManager.Get();
    const Vec2 viewSize = view != nullptr ? view->RectSize() : Vec2{};
    PlaceTiles();

    co_await Seconds(0.1);

    // Looked up again instead of reusing the pointer from before the wait, during which the object
    // may have gone.
    if ((content = LevelsMngPanel.Get()) != nullptr) {
        // The furthest tile, counted in 64 bits: a row far down never wraps the offset around.
        const int64_t reached = std::clamp(Core::LastPictureNumber, 0, count);
        // NOLINTNEXTLINE(bugprone-integer-division): the picker scrolls by whole pixels
        const float y = static_cast<float>((int64_t{cellH} * reached) / columns) - 0.5f * viewSize.Y;
        content->LocalPosition = {content->LocalPosition.X, y, 0};
    }
    // The namespace is spelled out because the member PanelLevels hides the class of the same name
    // here.
    if (auto* panel = ComponentOf<tandrel::PanelLevels>(PanelLevels)) {
        panel->SetEnabled(true);
        // The tiles in view are there when the curtain starts to open, not a pass later.
        panel->UpdateWindow();
    }
    OpenCurtains();
    // The pulse invites the player to go on, so it starts only while a level is left to win. With
    // all won, the current picture is AllLevelCount + 1 and the button stays still.
    if (Core::CurrentPictureNumber <= Core::AllLevelCount) StartRoutine("ButtonPlayAnim");
    co_await Seconds(0.1);
}

Routine Menu::ButtonPlayAnim() {
    // A few beats of the pulse, then a long rest, so that a menu left alone goes still; the
    // beats come again after the rest.
    constexpr int kBeats = 6;
    constexpr double kRest = 60;
    co_await Seconds(0.3);
    // Never ends by itself; ComeBack stops it by name once the last level is won. One round is six
    // beats 0.3 s apart, 1.8 s in all, and then the rest.
    for (;;) {
        for (int beat = 0; beat < kBeats; ++beat) {
            // Looked up anew for each beat, so no pointer is held across a wait and a missing
            // button just skips the beat.
            if (auto* animation = ComponentAt<Animation>(ButtonPlay, "Image")) animation->Play();
            co_await Seconds(0.3);
        }
        co_await Seconds(kRest);
    }
}

// ---------------------------------------------------------------------------------------------
// Buttons

void Menu::Click() {
    if (!Core::SoundsEnable) return;
    if (AudioSource* click = AudioClickSound.Get()) click->Play();
}

void Menu::Play() {
    Click();
    Core::CurtainAdShow = false;
    // If the tiles are still being built, the routine would later open the curtains that are about
    // to close.
    StopRoutine("LoadLevelsManagerPictures");
    // Reads the store, not Core. Up to AllLevelCount the current picture stays as it was set; only
    // a progress of AllLevelCount + 1 leads to the random choice.
    if (StoredProgress(GetEngine().Settings()) > Core::AllLevelCount) {
        // Every level won: a random one, never the first nor the last two.
        Core::CurrentPictureNumber = GetEngine().RandomInt(1, Core::AllLevelCount - 1);
    }
    CloseCurtains("Gameplay");
}

// Like Play, but it leaves the current picture alone even when every level is won, so the caller's
// choice stands.
void Menu::Play2() {
    Click();
    Core::CurtainAdShow = false;
    StopRoutine("LoadLevelsManagerPictures");
    CloseCurtains("Gameplay");
}

void Menu::Quit() {
    Click();
    // Switched off first, so that no further press can reach the menu while the curtains close.
    if (Object* events = GetEngine().Find(names::EventSystem)) events->SetActive(false);
    StopRoutine("LoadLevelsManagerPictures");
    CloseCurtains("Quit");
}

void Menu::ButtonMusicPress() {
    Click();
    ISettingsStore& settings = GetEngine().Settings();
    AudioSource* music = Music.Get();
    // A missing key reads as 0, so the first press turns the music on.
    if (settings.GetInt(keys::Music, 0) == 1) {
        settings.SetInt(keys::Music, 0);
        if (music != nullptr) {
            // The position is taken before Stop and kept in Core, so that switching the music on
            // again goes on from there.
            Core::MusicPlayProgress = music->GetTime();
            music->Stop();
        }
        SetSwitchIcons(ButtonMusic, false);
    } else {
        settings.SetInt(keys::Music, 1);
        if (music != nullptr) {
            // A source that still plays goes on where it is; Play would restart it.
            if (!music->IsPlaying()) {
                music->SetTime(Core::MusicPlayProgress);
                music->Play();
            }
            music->SetVolume(Core::MusicVolume);
        }
        SetSwitchIcons(ButtonMusic, true);
    }
}

void Menu::ButtonSoundPress() {
    ISettingsStore& settings = GetEngine().Settings();
    if (Core::SoundsEnable) {
        settings.SetInt(keys::Sound, 0);
        Core::SoundsEnable = false;
        SetSwitchIcons(ButtonSound, false);
    } else {
        settings.SetInt(keys::Sound, 1);
        Core::SoundsEnable = true;
        // Click is silent while sounds are off, so it must follow the flag. Switching off plays no
        // click at all, and switching on confirms itself with one.
        Click();
        SetSwitchIcons(ButtonSound, true);
    }
}

void Menu::PrivacyPolicyShow() {
    Click();
    OpenWebPage(GetEngine(), GameConfig::Current(GetEngine()).PrivacyPolicyUrl);
}

void Menu::ComeBack() {
    SetActiveIfPresent(CanvasMenu, true);
    SetActiveIfPresent(PanelGameWin, false);
    // The furthest level may have moved on since the menu was last shown. The like button and the
    // tiles are brought up to date after it, and the pulse stops if no level is left.
    Core::CurrentPictureNumber = Core::LastPictureNumber;
    ButtonLikeGameShower();
    for (const Ref<Object>& tile : PS) {
        if (auto* photo = ComponentAt<PhotoForLevelsManager>(tile, "Script")) photo->PictureChecker();
    }
    if (Core::CurrentPictureNumber > Core::AllLevelCount) StopRoutine("ButtonPlayAnim");
}

void Menu::OpenCurtains() {
    if (auto* curtain = ComponentOf<Curtain>(Curtains)) {
        curtain->OpenCurtains();
    } else {
        GetEngine().LogError("Menu: Curtains carries no Curtain");
    }
}

// Only hands the name to the curtain. When the curtain is missing, the error is logged and the
// menu stays where it is.
void Menu::CloseCurtains(std::string NS) {
    if (auto* curtain = ComponentOf<Curtain>(Curtains)) {
        curtain->CloseCurtains(std::move(NS));
    } else {
        GetEngine().LogError("Menu: Curtains carries no Curtain");
    }
}

// ---------------------------------------------------------------------------------------------
// The hidden debug panel

void Menu::DebugShowHiddenPanel() {
    const int taps = GameConfig::Current(GetEngine()).DebugPanelTaps;
    // With 5 taps set, the first four only count up and the fifth opens the panel; a setting of 1
    // or less opens it at the first tap. The count then starts over for the next opening.
    if (DebugSecretClickCount < taps - 1) {
        ++DebugSecretClickCount;
        return;
    }
    DebugSecretClickCount = 0;
    if (auto* reporter = ComponentOf<AnalyticsReporter>(AnalyticsObject)) reporter->DebugPanelShow();
    SetActiveIfPresent(DebugHiddenPanel, true);
    DebugNote("");
    // Each opening starts unarmed, so a first tap left over from an earlier one cannot make the
    // next tap wipe the store.
    ArmDebugReset(false);
    // Suggests the last level's number as the player sees it, one above its picture number.
    if (auto* field = ComponentOf<InputField>(DebugLevelTextIF))
        field->SetText(std::to_string(Core::AllLevelCount + 1));
}

void Menu::DebugNote(const std::string& text) {
    if (Text* message = DebugMessage.Get()) message->SetText(text);
}

void Menu::ArmDebugReset(bool armed) {
    debugResetArmed_ = armed;
    Object* panel = DebugHiddenPanel.Get();
    Object* button = panel != nullptr ? panel->FindChild("DebugResetGame") : nullptr;
    auto* label = button != nullptr ? button->GetComponentInChildren<Text>(true) : nullptr;
    if (label == nullptr) return;
    // The scene's label is kept the first time through, before SetText replaces it. Later calls
    // must not store it again, or the warning would become the label to go back to.
    if (!debugResetLabel_) debugResetLabel_ = label->Value;
    label->SetText(armed ? "Tap again to wipe it all" : *debugResetLabel_);
}

// The common end of the three debug actions. The store must already hold the new values, since the
// menu scene is loaded again 1.5 s later by the timed call.
void Menu::AfterDebugAction() {
    ArmDebugReset(false);
    SetActiveIfPresent(DebugHiddenPanel, false);
    Core::CurtainAdShow = false;
    CloseCurtains("Menu");
    Invoke("BackToMenu", 1.5);
}

void Menu::DebugResetGame() {
    Click();
    // All progress goes at once and for good: the first tap only asks.
    if (!debugResetArmed_) {
        ArmDebugReset(true);
        DebugNote("All progress and settings go: tap again to reset");
        return;
    }
    GetEngine().Settings().Clear();
    AfterDebugAction();
}

void Menu::DebugLevelsWin() {
    Click();
    ArmDebugReset(false);
    const Text* label = DebugLevelText.Get();
    const std::string text = label != nullptr ? label->Value : std::string();
    const std::optional<int> entry = ParseWholeNumber(text);
    // A label names a level from 1 to 748, or 749 for every level won; anything else would store
    // a progress no player can reach.
    const int highest = Core::AllLevelCount + 2;
    const std::string range = "enter 1 to " + std::to_string(highest);
    // An empty result covers both text that is no number and a number too large for an int;
    // TooLargeNumber tells them apart only to word the message.
    if (!entry) {
        // Digits beyond 32 bits name no level either; anything else is no number at all.
        const std::string digits = TooLargeNumber(text);
        DebugNote(!digits.empty() ? "Level " + digits + " does not exist: " + range : "Not a level number: " + range);
        return;
    }
    // Zero, negative and slightly too high entries do parse and are refused here. The panel stays
    // open with the reason shown, and nothing is stored.
    if (*entry < 1 || *entry > highest) {
        DebugNote("Level " + std::to_string(*entry) + " does not exist: " + range);
        return;
    }
    // From label to picture number: 12 stores 11. The highest entry, AllLevelCount + 2, stores
    // AllLevelCount + 1, which Play takes as every level won.
    const int reached = *entry - 1;
    GetEngine().Settings().SetInt(keys::Progress, reached);
    Core::LastPictureNumber = reached;
    AfterDebugAction();
}

void Menu::DebugNoAds() {
    Click();
    ArmDebugReset(false);
    ISettingsStore& settings = GetEngine().Settings();
    // Flips the flag by its presence. Storing 0 would not bring the ads back, because OnStart asks
    // only whether the key exists.
    if (settings.Has(keys::NoAdsFlag)) {
        settings.Delete(keys::NoAdsFlag);
    } else {
        settings.SetInt(keys::NoAdsFlag, 1);
    }
    AfterDebugAction();
}

void Menu::BackToMenu() { GetEngine().LoadScene(names::SceneMenu); }

}  // namespace tandrel
