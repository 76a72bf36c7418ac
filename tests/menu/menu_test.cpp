/*
 * Drives the game's menu from start to finish in a simulated world and checks what it leaves
 * behind. A test writes the settings first, because the menu takes them up as it launches, then
 * calls the menu's own actions or taps its objects. Starting a level, coming back and reloading
 * happen behind a curtain, so their results are read only after simulated time has run. The
 * outcome is read from the stored settings, the shared Core state, the widgets, and the calls
 * recorded for ads, the browser and the play screen.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/widgets/animation.h"
#include "engine/widgets/input_field.h"
#include "support/menu_world.h"

namespace tandrel::testing {
namespace {

// Counts the plays of the click sound so far, so a test that acts several times compares with the
// count it took just before.
int Clicks(const MenuWorld& w) { return w.Get<AudioSource>("CanvasMenu/AudioClickSound")->Plays(); }

// The pictures the stand-in play screen was asked to start.
std::vector<int> Started(const MenuWorld& w) {
    // Keeps the order of the starts and skips other calls, so a test can compare the whole list
    // and notice a level started twice.
    std::vector<int> out;
    for (const auto& call : w.Gameplay().Calls) {
        if (call.Method == "StartGameplay") out.push_back(call.Picture);
    }
    return out;
}

TEST(MenuStart, AFreshInstallWritesTheFirstStartKeysAndStartsSilent) {
    MenuWorld w;
    w.LaunchMenuOpen();
    ISettingsStore& s = w.F->Settings;
    // The fallback of -1 is a value the menu does not write here, so a key that was never stored
    // cannot pass for a stored 0 or 1.
    EXPECT_EQ(s.GetInt(keys::Progress, -1), 0);
    EXPECT_EQ(s.GetInt(keys::Music, -1), 0);
    EXPECT_EQ(s.GetInt(keys::Sound, -1), 1);
    EXPECT_EQ(Core::LastPictureNumber, 0);
    EXPECT_TRUE(Core::SoundsEnable);
    EXPECT_FALSE(Core::NoAds);
    EXPECT_FALSE(w.Icon("ButtonMusic", "ImageOn")->Enabled());
    EXPECT_TRUE(w.Icon("ButtonMusic", "ImageOff")->Enabled());
    EXPECT_TRUE(w.Icon("ButtonSound", "ImageOn")->Enabled());
    EXPECT_FALSE(w.Icon("ButtonSound", "ImageOff")->Enabled());
    EXPECT_FALSE(w.Obj("CanvasMenu/ButtonLikeGame")->ActiveSelf());
    EXPECT_FALSE(w.Get<AudioSource>("Music")->IsPlaying());
    EXPECT_TRUE(w.Obj("CanvasMenu")->ActiveSelf());
    EXPECT_FALSE(w.Obj("CanvasGameplay")->ActiveSelf());
    EXPECT_EQ(w.Get<Text>("CanvasMenu/VersionText")->Value, "v" + w.F->Host.Version());

    w.TheMenu().Play();
    w.F->Run(1.5);
    EXPECT_EQ(Started(w), std::vector<int>{0});
    EXPECT_FALSE(w.Get<AudioSource>("Music")->IsPlaying());
}

// No Quit button where the game cannot end itself: on iOS, and on a host that cannot quit (a
// browser page, where quitting left the curtain closed for good).
TEST(MenuStart, IOSAndAHostThatCannotQuitHaveNoQuitButton) {
    struct Case {
        const char* Os;
        bool HostCanQuit;
        bool Shown;
    };
    // On iOS the button is hidden even though the host could quit; on Android the host alone
    // decides.
    const Case cases[] = {{"IOS", true, false}, {"Android", true, true}, {"Android", false, false}};
    for (const Case& c : cases) {
        MenuWorld w;
        // Set after the world is made and before the launch, so that the menu already finds the
        // system and the host's answer when it starts.
        Core::OS = c.Os;
        w.F->Host.SetCanQuit(c.HostCanQuit);
        w.LaunchMenu();
        w.F->Frames(1);
        EXPECT_EQ(w.Obj("CanvasMenu/ButtonQuit")->ActiveSelf(), c.Shown) << c.Os << (c.HostCanQuit ? "" : ", no quit");
    }
}

TEST(MenuStart, TheBannerIsRequestedOnceOnTallScreensWithAdsOn) {
    struct Case {
        int Width;
        int Height;
        bool NoAdsKey;
        int Banners;
    };
    // Height over width decides: 1340 / 1000 = 1.34 gets a banner, while 1339 / 1000 and 1440 /
    // 1080 = 1.33 do not. The last screen is tall enough but has ads switched off.
    const Case cases[] = {
        {1080, 1920, false, 1}, {1080, 1440, false, 0}, {1000, 1340, false, 1},
        {1000, 1339, false, 0}, {1080, 1920, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.Width) + "x" + std::to_string(k.Height) + (k.NoAdsKey ? " na" : ""));
        MenuWorld w(ScreenOf(k.Width, k.Height));
        // The presence of the key switches ads off, whatever its value, so any text will do.
        if (k.NoAdsKey) w.F->Settings.SetString(keys::NoAdsFlag, "anything");
        w.LaunchMenuOpen();
        EXPECT_EQ(Core::NoAds, k.NoAdsKey);
        EXPECT_EQ(w.AdCalls("banner"), k.Banners);
        // Not again when the menu comes back.
        w.TheMenu().CloseCurtains("Menu");
        // Gives the curtain time to close and the menu to come back; the banner count must not
        // have grown by then.
        w.F->Run(1.5);
        EXPECT_EQ(w.AdCalls("banner"), k.Banners);
    }
}

TEST(MenuPlay, PlayContinuesAtTheFurthestLevelAndPulsesUntilEveryLevelIsWon) {
    // Progress is the number of the level to play next. At 747 one is still to be won, so the
    // button pulses; 748 means all are won, which the next test covers.
    const std::pair<int, bool> cases[] = {{0, true}, {5, true}, {747, true}};
    for (const auto& [progress, pulses] : cases) {
        SCOPED_TRACE(progress);
        MenuWorld w;
        w.F->Settings.SetInt(keys::Progress, progress);
        w.LaunchMenuOpen();
        EXPECT_EQ(w.TheMenu().IsRoutineRunning("ButtonPlayAnim"), pulses);
        EXPECT_GT(w.Get<Animation>("CanvasMenu/ButtonPlay/Image")->Plays(), 0);
        // Set to true beforehand, so the check below proves that Play clears it. The run that
        // follows must then start the level without an interstitial.
        Core::CurtainAdShow = true;
        w.TheMenu().Play();
        EXPECT_FALSE(Core::CurtainAdShow);
        w.F->Run(3);
        EXPECT_EQ(Started(w), std::vector<int>{progress});
        EXPECT_EQ(w.AdCalls("interstitial"), 0);
    }
}

TEST(MenuPlay, ReplayModeDrawsALevelFrom1To745AndNeverPulses) {
    // The level is drawn at random, so several seeds are tried; a single draw could fall inside
    // the range by luck.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        WorldOptions options;
        options.Seed = seed;
        MenuWorld w(options);
        w.F->Settings.SetInt(keys::Progress, 748);
        w.LaunchMenuOpen();
        EXPECT_FALSE(w.TheMenu().IsRoutineRunning("ButtonPlayAnim"));
        EXPECT_EQ(w.Get<Animation>("CanvasMenu/ButtonPlay/Image")->Plays(), 0);
        w.TheMenu().Play();
        w.F->Run(1.5);
        const std::vector<int> started = Started(w);
        // The first entry is read below, so an empty list must end the test here.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_GE(started[0], 1);
        EXPECT_LE(started[0], 745);
    }
}

TEST(MenuPlay, WinningTheLastLevelStopsThePulseAndTheNextPlayDrawsALevel) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 747);
    w.LaunchMenuOpen();
    EXPECT_TRUE(w.TheMenu().IsRoutineRunning("ButtonPlayAnim"));
    // The win of the last level, as the play screen leaves the game state.
    w.F->Settings.SetInt(keys::Progress, 748);
    // Core holds its own copy of the progress beside the stored key, so a win has to be set in
    // both for the menu to see a finished game.
    Core::LastPictureNumber = 748;
    Core::CurrentPictureNumber = 748;
    w.TheMenu().CloseCurtains("Menu");
    w.F->Run(1.5);
    // The same menu is still loaded, so the routine started at launch has to be stopped by the
    // menu's return.
    EXPECT_FALSE(w.TheMenu().IsRoutineRunning("ButtonPlayAnim"));
    w.TheMenu().Play();
    w.F->Run(1.5);
    ASSERT_EQ(Started(w).size(), 1u);
    // A draw of at most 745 shows that Play did not go on to 748, where the progress now stands.
    EXPECT_LE(Started(w)[0], 745);
}

TEST(MenuPlay, ATileBelowTheFurthestLevelThenPlayContinuesAtTheFurthest) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 5);
    w.LaunchMenuOpen();
    Object* thumb = w.Tile(2)->FindPath("PanelFrame/ImageP");
    // The tap goes to the object on the screen, so a hidden tile would make the rest of the test
    // meaningless.
    ASSERT_TRUE(thumb->ActiveInHierarchy());
    w.Tap(*thumb);
    // The curtain counts as in progress from the tap itself, and the tile's button is off until
    // the menu is back, so a second tap cannot start another level meanwhile.
    EXPECT_TRUE(Core::CurtainInProgress);
    EXPECT_FALSE(thumb->GetComponent<Button>()->Interactable);
    w.F->Run(1.5);
    EXPECT_EQ(Started(w), std::vector<int>{2});

    w.TheMenu().CloseCurtains("Menu");  // the play screen's exit
    w.F->Run(1.5);
    // Playing tile 2 made it the current picture; the return sets the furthest level again, and
    // that is why the next Play starts 5 and not 2.
    EXPECT_EQ(Core::CurrentPictureNumber, 5);
    EXPECT_TRUE(thumb->GetComponent<Button>()->Interactable);
    w.TheMenu().Play();
    w.F->Run(1.5);
    EXPECT_EQ(Started(w), (std::vector<int>{2, 5}));
}

TEST(MenuPlay, ComeBackShowsTheMenuAndHidesTheGameCompletePanel) {
    MenuWorld w;
    w.LaunchMenuOpen();
    // Both objects are first put in the opposite state, so the checks below can only pass through
    // what ComeBack does. No time runs between, so it must act at once.
    w.Obj("CanvasMenu")->SetActive(false);
    w.Obj("CanvasGameplay/PanelGameWin")->SetActive(true);
    w.TheMenu().ComeBack();
    EXPECT_TRUE(w.Obj("CanvasMenu")->ActiveSelf());
    EXPECT_FALSE(w.Obj("CanvasGameplay/PanelGameWin")->ActiveSelf());
}

TEST(MenuSwitches, ClicksSoundOnlyWhileSoundIsOn) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 0);
    w.F->Settings.SetInt(keys::Music, 0);
    w.F->Settings.SetInt(keys::Sound, 0);
    w.LaunchMenuOpen();
    Menu& m = w.TheMenu();
    EXPECT_FALSE(Core::SoundsEnable);
    EXPECT_FALSE(w.Icon("ButtonSound", "ImageOn")->Enabled());
    EXPECT_TRUE(w.Icon("ButtonSound", "ImageOff")->Enabled());
    m.PrivacyPolicyShow();
    m.ButtonMusicPress();
    m.ButtonMusicPress();
    // Three actions have passed in silence. The two music presses cancel out, so the music setting
    // is back where it began.
    EXPECT_EQ(Clicks(w), 0);
    EXPECT_EQ(w.F->Browser.Opened(), std::vector<std::string>{"https://tandrel.test/privacy"});

    m.ButtonSoundPress();  // on, and its own click
    EXPECT_TRUE(Core::SoundsEnable);
    EXPECT_EQ(w.F->Settings.GetInt(keys::Sound, -1), 1);
    EXPECT_TRUE(w.Icon("ButtonSound", "ImageOn")->Enabled());
    EXPECT_FALSE(w.Icon("ButtonSound", "ImageOff")->Enabled());
    // The click follows the state after the switch: turning sound on is heard, turning it off
    // further down is not.
    EXPECT_EQ(Clicks(w), 1);
    m.PrivacyPolicyShow();
    EXPECT_EQ(Clicks(w), 2);

    m.ButtonSoundPress();  // off, silently
    EXPECT_FALSE(Core::SoundsEnable);
    EXPECT_EQ(w.F->Settings.GetInt(keys::Sound, -1), 0);
    EXPECT_EQ(Clicks(w), 2);
    m.Play();
    EXPECT_EQ(Clicks(w), 2);
}

TEST(MenuSwitches, QuitMakesNoClickWhileSoundIsOff) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 0);
    w.F->Settings.SetInt(keys::Sound, 7);  // anything but 1 is off
    w.LaunchMenuOpen();
    EXPECT_FALSE(Core::SoundsEnable);
    w.TheMenu().Quit();
    EXPECT_EQ(Clicks(w), 0);
}

TEST(MenuSwitches, MusicSwitchedOffAt12_5sResumesThereAtFullVolume) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 0);
    w.F->Settings.SetInt(keys::Music, 1);
    w.F->Settings.SetInt(keys::Sound, 1);
    w.LaunchMenuOpen();
    auto* music = w.Get<AudioSource>("Music");
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_TRUE(w.Icon("ButtonMusic", "ImageOn")->Enabled());
    // A position that playing from the start would not have reached by now, so finding it again
    // later proves that it was remembered.
    music->SetTime(12.5f);

    w.TheMenu().ButtonMusicPress();
    EXPECT_EQ(w.F->Settings.GetInt(keys::Music, -1), 0);
    EXPECT_FLOAT_EQ(Core::MusicPlayProgress, 12.5f);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(w.Icon("ButtonMusic", "ImageOn")->Enabled());
    EXPECT_TRUE(w.Icon("ButtonMusic", "ImageOff")->Enabled());
    // Time passes while the music is off; the position must stay at 12.5 and not move on with the
    // clock.
    w.F->Run(1);

    // Silenced on purpose, so the press has to bring the volume back itself. Full volume for the
    // music is 0.2.
    music->SetVolume(0);
    w.TheMenu().ButtonMusicPress();
    EXPECT_EQ(w.F->Settings.GetInt(keys::Music, -1), 1);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->GetTime(), 12.5f);
    EXPECT_FLOAT_EQ(music->Volume, 0.2f);
    EXPECT_TRUE(w.Icon("ButtonMusic", "ImageOn")->Enabled());
    EXPECT_FALSE(w.Icon("ButtonMusic", "ImageOff")->Enabled());
    // Sound is on in this test, so each of the two music presses made its click.
    EXPECT_EQ(Clicks(w), 2);
}

TEST(MenuDebugEntry, AcceptsOnlyAWholeNumberThatFits32Bits) {
    // Spaces and tabs around the number are dropped and one sign is allowed, then only the digits
    // 0 to 9. Both ends of the 32-bit range are accepted and the next number beyond each is
    // refused. An empty optional keeps a refusal apart from a real 0.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"748", 748},
        {"1", 1},
        {"0", 0},
        {"  +12\t", 12},
        {"-3", -3},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"\xd9\xa1", std::nullopt},  // an Arabic-Indic one
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(ParseWholeNumber(text), number) << '"' << text << '"';
}

class MenuDebugTest : public ::testing::Test {
protected:
    // Starts from a player in mid-game, with values that differ from those of a fresh install, so
    // that a reset or a kept state can be told apart.
    void SetUp() override {
        W.F->Settings.SetInt(keys::Progress, 20);
        W.F->Settings.SetInt(keys::Music, 1);
        W.F->Settings.SetInt(keys::Sound, 1);
        W.F->Settings.SetInt(keys::CCPAStatus, 1);
        W.F->Settings.SetString(keys::Rate, keys::RateValue);
        W.LaunchMenuOpen();
    }
    [[nodiscard]] int PanelEvents() const {
        int n = 0;
        for (const auto& e : W.F->Analytics.Events()) n += e.Name == "DEBUG_PANEL_SHOW" ? 1 : 0;
        return n;
    }
    [[nodiscard]] Object* Panel() const { return W.Obj("CanvasMenu/DebugHiddenPanel"); }
    // Five calls are one full count, so this works only when no taps are left over from before. A
    // failed ASSERT leaves just this helper, not the test that called it.
    void OpenPanel() {
        for (int i = 0; i < 5; ++i) W.TheMenu().DebugShowHiddenPanel();
        ASSERT_TRUE(Panel()->ActiveSelf());
    }
    void Enter(const std::string& text) {
        W.Get<InputField>("CanvasMenu/DebugHiddenPanel/DebugLevelTextIF")->SetText(text);
    }
    // Runs to just before and just after the reload 1.5 s after an action; whether it came.
    bool ReloadedAfter1_5s() {
        // The handle turns empty when its component is destroyed, which is how the reload is
        // noticed: the old menu is gone and a new MenuScript stands in its place.
        const Ref<Component> before = W.TheMenu().Handle();
        // Stops one frame of 1/30 s short of 1.5 s. The old menu must still be there, then be gone
        // one frame later, so a reload that comes too early counts as a failure as well.
        W.F->Run(1.5 - 1.0 / 30);
        if (!before) return false;
        W.F->Frames(1);
        return !before && W.Obj("MenuScript") != nullptr;
    }
    MenuWorld W;
};

TEST_F(MenuDebugTest, TheKthTapOpensThePanelWithTheLastLevelInTheEntry) {
    for (int i = 0; i < 4; ++i) W.TheMenu().DebugShowHiddenPanel();
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_EQ(PanelEvents(), 0);
    W.TheMenu().DebugShowHiddenPanel();
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_EQ(PanelEvents(), 1);
    // The entry offers 748 and not the player's own level, which is 20 here.
    EXPECT_EQ(W.Get<Text>("CanvasMenu/DebugHiddenPanel/DebugLevelTextIF/DebugLevelText")->Value, "748");
    // The count starts again.
    for (int i = 0; i < 4; ++i) W.TheMenu().DebugShowHiddenPanel();
    EXPECT_EQ(PanelEvents(), 1);
    W.TheMenu().DebugShowHiddenPanel();
    EXPECT_EQ(PanelEvents(), 2);
}

TEST_F(MenuDebugTest, TheHiddenTargetCountsTapsThroughTheInputRouting) {
    // These taps go through the screen's input instead of calling the method, so they also show
    // that the hidden target can be hit and is wired to the counter.
    for (int i = 0; i < 5; ++i) W.Tap(*W.Obj("CanvasMenu/DebugShowHiddenPanel"));
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_EQ(PanelEvents(), 1);
}

TEST_F(MenuDebugTest, ALevelEntrySetsTheFurthestLevelAndReloadsTheMenu) {
    struct Case {
        const char* Entry;
        std::optional<int> Progress;  // none: the entry is refused
    };
    // Labels count from 1 and progress from 0, so "748" stores 747. "749" is the highest label
    // accepted and stores 748, the state in which every level is won. The lowest 32-bit number is
    // refused too; taking 1 from it would not fit an int.
    const Case cases[] = {{"748", 747},
                          {"1", 0},
                          {"749", 748},
                          {" 30 ", 29},
                          {"abc", std::nullopt},
                          {"", std::nullopt},
                          {"-2147483648", std::nullopt},
                          // Labels of no level: nothing a player could reach is stored.
                          {"0", std::nullopt},
                          {"-100", std::nullopt},
                          {"750", std::nullopt},
                          {"2147483647", std::nullopt}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Entry);
        // All cases share one world, so the stored key and Core's copy are put back to 20 for
        // each; otherwise a refused entry would be compared with the progress of the case before.
        W.F->Settings.SetInt(keys::Progress, 20);
        Core::LastPictureNumber = 20;
        Core::CurtainAdShow = true;
        OpenPanel();
        Enter(k.Entry);
        const int clicks = Clicks(W);
        W.TheMenu().DebugLevelsWin();
        EXPECT_EQ(Clicks(W), clicks + 1);
        if (!k.Progress) {
            EXPECT_EQ(W.F->Settings.GetInt(keys::Progress, -1), 20);
            EXPECT_TRUE(Panel()->ActiveSelf());
            EXPECT_FALSE(Core::CurtainInProgress);
            EXPECT_FALSE(ReloadedAfter1_5s());
            // A refusal leaves the panel open, so it is closed by hand; only then does the next
            // OpenPanel prove that the taps open it.
            Panel()->SetActive(false);
            continue;
        }
        EXPECT_EQ(W.F->Settings.GetInt(keys::Progress, -1), *k.Progress);
        EXPECT_EQ(Core::LastPictureNumber, *k.Progress);
        EXPECT_FALSE(Core::CurtainAdShow);
        EXPECT_FALSE(Panel()->ActiveSelf());
        EXPECT_TRUE(Core::CurtainInProgress);
        EXPECT_TRUE(ReloadedAfter1_5s());
        // Lets the new menu start and its curtain open, which the checks on the pulse and on the
        // curtain below rely on.
        W.F->Run(1.2);
        EXPECT_EQ(Core::LastPictureNumber, *k.Progress);
        // Only the entry "749" stores more than 747, so it alone leaves the Play button still.
        EXPECT_EQ(W.TheMenu().IsRoutineRunning("ButtonPlayAnim"), *k.Progress <= 747);
        EXPECT_FALSE(Core::CurtainInProgress);
    }
    EXPECT_EQ(W.AdCalls("interstitial"), 0);
}

TEST_F(MenuDebugTest, TheReloadKeepsTheGameStateAndStaysInTheMenu) {
    OpenPanel();
    // Values that a newly started game would not have, so finding the 7 after the reload shows
    // that Core outlives the scene.
    Core::BubblesCount = 7;
    Core::MusicPlayProgress = 3.5f;
    W.TheMenu().DebugNoAds();
    ASSERT_TRUE(ReloadedAfter1_5s());
    W.F->Run(1.2);
    EXPECT_EQ(W.E().SceneName(), "Menu");
    EXPECT_TRUE(Core::StartApp);
    EXPECT_EQ(Core::BubblesCount, 7);
    EXPECT_EQ(Core::OS, "Android");
    EXPECT_EQ(Core::LastPictureNumber, 20);
    ASSERT_NE(W.Tile(20), nullptr);
}

// Refused entries say why: a number of no level (32-bit or not) names it, anything else is no
// number; the panel stays open and nothing is stored.
TEST_F(MenuDebugTest, ARefusedLevelEntrySaysWhy) {
    // A number too large for 32 bits is still a number, so the message repeats its digits, with
    // the spaces around it dropped. "1.5", a lone sign and an empty entry are not whole numbers
    // and get the other message.
    const std::pair<const char*, const char*> cases[] = {
        {"99999999999", "Level 99999999999 does not exist: enter 1 to 749"},
        {" -99999999999 ", "Level -99999999999 does not exist: enter 1 to 749"},
        {"750", "Level 750 does not exist: enter 1 to 749"},
        {"0", "Level 0 does not exist: enter 1 to 749"},
        {"abc", "Not a level number: enter 1 to 749"},
        {"", "Not a level number: enter 1 to 749"},
        {"+", "Not a level number: enter 1 to 749"},
        {"1.5", "Not a level number: enter 1 to 749"},
    };
    for (const auto& [entry, message] : cases) {
        SCOPED_TRACE(entry);
        OpenPanel();
        Enter(entry);
        W.TheMenu().DebugLevelsWin();
        EXPECT_EQ(W.Get<Text>("CanvasMenu/DebugHiddenPanel/DebugMessage")->Value, message);
        EXPECT_EQ(W.F->Settings.GetInt(keys::Progress, -1), 20);
        EXPECT_TRUE(Panel()->ActiveSelf());
        // Closed so that the next round has to open it again with a full count of taps.
        Panel()->SetActive(false);
    }
}

// The reset asks once more: its first tap wipes nothing and says so on the button and in the
// message; closing the panel or choosing another action takes the question back.
TEST_F(MenuDebugTest, ResetAsksOnceMoreBeforeItWipes) {
    Text* label = W.Get<Text>("CanvasMenu/DebugHiddenPanel/DebugResetGame/Text");
    // Remembered from the scene, so the test does not depend on the button's wording, only on its
    // changing and coming back.
    const std::string sceneLabel = label->Value;
    OpenPanel();
    W.TheMenu().DebugResetGame();
    EXPECT_EQ(W.F->Settings.GetInt(keys::Progress, -1), 20);
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_FALSE(Core::CurtainInProgress);
    EXPECT_NE(label->Value, sceneLabel);
    EXPECT_NE(W.Get<Text>("CanvasMenu/DebugHiddenPanel/DebugMessage")->Value, "");
    // Waits out the time a reload would take, to show that the first tap did not set one going.
    EXPECT_FALSE(ReloadedAfter1_5s());

    // The panel closed and opened again: the first tap asks again.
    Panel()->SetActive(false);
    OpenPanel();
    EXPECT_EQ(label->Value, sceneLabel);
    W.TheMenu().DebugResetGame();
    EXPECT_TRUE(W.F->Settings.Has(keys::Progress));
    // Another action between the two taps: the question goes with it.
    Enter("abc");
    // Even a refused entry counts as another action and takes the question back, so the reset
    // after it only asks again and the progress is still 20.
    W.TheMenu().DebugLevelsWin();
    EXPECT_EQ(label->Value, sceneLabel);
    W.TheMenu().DebugResetGame();
    EXPECT_EQ(W.F->Settings.GetInt(keys::Progress, -1), 20);
}

TEST_F(MenuDebugTest, ResetClearsEveryKeyAndTheMenuStartsAsAtAFreshInstall) {
    OpenPanel();
    // Two keys that the set-up did not write, added so that the reset has more to clear than the
    // settings of a usual start.
    W.F->Settings.SetInt(keys::NoAdsFlag, 1);
    W.F->Settings.SetInt(keys::RewardLover, 3);
    W.TheMenu().DebugResetGame();  // asks
    W.TheMenu().DebugResetGame();
    // The keys are gone as soon as the second tap is handled. Progress, music and sound are found
    // again further down because the reloaded menu writes its first-start values.
    EXPECT_FALSE(W.F->Settings.Has(keys::Progress));
    ASSERT_TRUE(ReloadedAfter1_5s());
    W.F->Run(1.2);
    ISettingsStore& s = W.F->Settings;
    // These keys must stay absent after the reload, since the first start does not write them.
    for (const char* gone : {keys::NoAdsFlag, keys::Rate, keys::RewardLover, keys::CCPAStatus, keys::GameComplete}) {
        EXPECT_FALSE(s.Has(gone)) << gone;
    }
    EXPECT_EQ(s.GetInt(keys::Progress, -1), 0);
    EXPECT_EQ(s.GetInt(keys::Music, -1), 0);
    EXPECT_EQ(s.GetInt(keys::Sound, -1), 1);
    EXPECT_EQ(Core::LastPictureNumber, 0);
    EXPECT_FALSE(W.Obj("CanvasMenu/ButtonLikeGame")->ActiveSelf());
    EXPECT_FALSE(W.Get<AudioSource>("Music")->IsPlaying());
}

TEST_F(MenuDebugTest, TheAdsSwitchTogglesTheKeyForTheNextMenu) {
    // The launch may already have requested a banner, so the later checks count from here.
    const int banners = W.AdCalls("banner");
    OpenPanel();
    W.TheMenu().DebugNoAds();
    EXPECT_TRUE(W.F->Settings.Has(keys::NoAdsFlag));
    ASSERT_TRUE(ReloadedAfter1_5s());
    W.F->Run(1.2);
    // The key changes at once, but Core takes it up only when the menu starts again, so this is
    // read after the reload.
    EXPECT_TRUE(Core::NoAds);
    EXPECT_EQ(W.AdCalls("banner"), banners);

    OpenPanel();
    W.TheMenu().DebugNoAds();
    EXPECT_FALSE(W.F->Settings.Has(keys::NoAdsFlag));
    ASSERT_TRUE(ReloadedAfter1_5s());
    W.F->Run(1.2);
    EXPECT_FALSE(Core::NoAds);
    // With ads back on, the reloaded menu requests exactly one banner more; the reload before it,
    // with ads off, requested none.
    EXPECT_EQ(W.AdCalls("banner"), banners + 1);
}

}  // namespace
}  // namespace tandrel::testing
