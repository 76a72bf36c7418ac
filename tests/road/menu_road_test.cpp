// The menu's own roads: the colour theme of the menu and of a level's play screen, the hidden
// debug panel and its reload of the menu, music and sound switches, and the game-complete
// panel after the last level.
#include "road.h"

namespace tandrel::road {
namespace {

// The sample colours of the theme panel in content/scenes/Menu.json.
const Json kBackground = Color(0.13f, 0.3f, 0.45f, 1);
const Json kButton = Color(0.96f, 0.62f, 0.22f, 1);
const Json kIcon = Color(1.0f, 0.98f, 0.93f, 1);
const Json kText1 = Color(0.12f, 0.16f, 0.25f, 1);

// The settings lines come ahead of kToMenuReturning, so the stored values are in place before the
// launch. Progress counts the levels won, and because levels are numbered from 0 it is also the
// level that Play opens: 1 opens level 1, 747 the last one, and 748 leaves nothing to win and
// means replay mode.
std::string ToMenuAt(int progress) {
    return "settings int Progress " + std::to_string(progress) + "\nsettings int Sound 1\n" + kToMenuReturning;
}

TEST(ThemeRoad, TheMenuTakesTheThemePanelsColoursAndThePanelIsGone) {
    Road road;
    ROAD(road, kToMenuFresh);
    // One dump serves all the checks below, so they describe the same frame. Both canvases own a
    // PanelBackground and a PanelBottom, so those two are named by their full path from the root.
    const auto dump = road.Dump(
        "PanelColors /CanvasMenu/PanelBackground /CanvasMenu/PanelBottom ButtonPlay ButtonPlay/Image ButtonQuit "
        "ButtonPolicy/Text ButtonMusic/ImageOn ButtonSound/ImageOff VersionText PanelLevelsManager "
        "PhotoThumb_0/PanelFrame/TextNumber");
    // Null means that the object no longer exists; one that is merely inactive would still be in
    // the dump.
    EXPECT_TRUE(Obj(dump, "PanelColors").is_null()) << "destroyed in its first frame";
    // The colours have to outlive the panel that brought them, so the core's own copies are
    // checked before the widgets.
    EXPECT_TRUE(SameColor(dump["core"]["BackgroundColor"], kBackground));
    EXPECT_TRUE(SameColor(dump["core"]["ButtonColor"], kButton));
    EXPECT_TRUE(SameColor(dump["core"]["ButtonIconColor"], kIcon));
    EXPECT_TRUE(SameColor(dump["core"]["Text1"], kText1));
    for (const char* target : {"/CanvasMenu/PanelBackground", "/CanvasMenu/PanelBottom", "PanelLevelsManager"}) {
        EXPECT_TRUE(SameColor(Obj(dump, target)["image"]["color"], kBackground)) << target;
    }
    for (const char* target : {"ButtonPlay", "ButtonQuit"}) {
        EXPECT_TRUE(SameColor(Obj(dump, target)["image"]["color"], kButton)) << target;
    }
    // ImageOn and ImageOff are disabled at this point (see the end of the test), yet they must
    // already be tinted, or a switch would show the wrong colour when first tapped.
    for (const char* target : {"ButtonPlay/Image", "ButtonMusic/ImageOn", "ButtonSound/ImageOff"}) {
        EXPECT_TRUE(SameColor(Obj(dump, target)["image"]["color"], kIcon)) << target;
    }
    // Cream does not read on the orange button: the policy label is the cream's hue, darkened.
    const Json policy = Obj(dump, "ButtonPolicy/Text")["textColor"];
    // An assertion that stops the test, because the next lines index the channels and need an
    // array.
    ASSERT_TRUE(policy.is_array());
    EXPECT_FALSE(SameColor(policy, kIcon));
    // The cream's channels add up to 1.0 + 0.98 + 0.93 = 2.91, so a sum below 1.0 leaves the label
    // at about a third of that brightness at most.
    EXPECT_LT(policy[0].get<double>() + policy[1].get<double>() + policy[2].get<double>(), 1.0);
    // The cream has red above green above blue. Keeping that order stands for keeping the hue,
    // without pinning the exact darkened values.
    EXPECT_GT(policy[0].get<double>(), policy[1].get<double>());
    EXPECT_GT(policy[1].get<double>(), policy[2].get<double>());
    EXPECT_TRUE(SameColor(Obj(dump, "VersionText")["textColor"], kIcon));
    // Only the leading letter is compared, so the test holds for whatever version number follows.
    EXPECT_EQ(Obj(dump, "VersionText")["text"].get<std::string>().substr(0, 1), "v");
    EXPECT_TRUE(SameColor(Obj(dump, "PhotoThumb_0/PanelFrame/TextNumber")["textColor"], kText1));
    // A fresh install: music off, sound on.
    EXPECT_EQ(Obj(dump, "ButtonMusic/ImageOn")["image"]["enabled"], false);
    // The two marks work in opposite senses: a hidden ImageOn means music is off, while a hidden
    // ImageOff means sound is on.
    EXPECT_EQ(Obj(dump, "ButtonSound/ImageOff")["image"]["enabled"], false);
}

TEST(ThemeRoad, ThePlayScreenTakesTheLevelsTwoColours) {
    Road road;
    ROAD(road, ToMenuAt(1) + kPlay);
    const auto dump = road.Dump(
        "/CanvasGameplay/PanelBackground /CanvasGameplay/PanelBottom ButtonExit ButtonExit/Image "
        "ButtonZoom TextLevelNumber ButtonHelp ButtonHelp/Image DiffIcon0 DiffIcon0/Mark "
        "StampCompleted ImageLine");
    // The fixture's level 1: background (0.25, 0.1, 0.1), icons (0.95, 0.7, 0.6).
    const Json background = Color(0.25f, 0.1f, 0.1f, 1);
    const Json icon = Color(0.95f, 0.7f, 0.6f, 1);
    // The level's pair is held apart from the menu theme's BackgroundColor and ButtonColor, which
    // the test above reads.
    EXPECT_TRUE(SameColor(dump["core"]["BKG_color"], background));
    EXPECT_TRUE(SameColor(dump["core"]["ICO_color"], icon));
    for (const char* target : {"/CanvasGameplay/PanelBackground", "/CanvasGameplay/PanelBottom"}) {
        EXPECT_TRUE(SameColor(Obj(dump, target)["image"]["color"], background)) << target;
    }
    for (const char* target : {"ButtonExit", "ButtonZoom", "ButtonHelp", "DiffIcon0", "StampCompleted", "ImageLine"}) {
        EXPECT_TRUE(SameColor(Obj(dump, target)["image"]["color"], icon)) << target;
    }
    // The exit glyph on its button of the same pink: a darker pink that can be made out.
    const Json glyph = Obj(dump, "ButtonExit/Image")["image"]["color"];
    ASSERT_TRUE(glyph.is_array());
    // Each channel must be strictly below the button's 0.95, 0.7 and 0.6; alpha is left out, as
    // darkening concerns the colour only.
    for (size_t i = 0; i < 3; ++i) EXPECT_LT(glyph[i].get<double>(), icon[i].get<double>()) << i;
    EXPECT_GT(glyph[0].get<double>(), glyph[1].get<double>());
    EXPECT_GT(glyph[1].get<double>(), glyph[2].get<double>());
    EXPECT_TRUE(SameColor(Obj(dump, "TextLevelNumber")["textColor"], icon));
    EXPECT_FALSE(Active(dump, "DiffIcon0/Mark")) << "the found counter starts empty";
}

TEST(ThemeRoad, TheNextLevelStartsWithItsOwnColoursAndAnEmptyFoundCounter) {
    Road road;
    // "solve 2" finds two zones and leaves the level unfinished, so the first two marks are lit
    // and the third is not.
    ROAD(road, ToMenuAt(1) + kPlay + "solve 2\nrun 0.5");
    auto dump = road.Dump("DiffIcon0/Mark DiffIcon1/Mark DiffIcon2/Mark");
    EXPECT_TRUE(Active(dump, "DiffIcon0/Mark"));
    EXPECT_TRUE(Active(dump, "DiffIcon1/Mark"));
    EXPECT_FALSE(Active(dump, "DiffIcon2/Mark"));
    // A bare "solve" finds the zones that remain and wins. The waits let the win panel appear
    // before Next is tapped and the curtain pass before the new level is read.
    ROAD(road, std::string("solve\nrun 1.5\ntap ButtonNext\nrun 2.5"));
    dump = road.Dump("DiffIcon0/Mark DiffIcon1 DiffIcon1/Mark TextLevelNumber");
    // The title counts from one, so level 2 reads 3.
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "3/748");
    // This mark was lit in the level before, so finding it dark proves that the counter was
    // cleared and not just never touched.
    EXPECT_FALSE(Active(dump, "DiffIcon0/Mark"));
    EXPECT_FALSE(Active(dump, "DiffIcon1")) << "level 2 has one difference";
    EXPECT_TRUE(SameColor(dump["core"]["ICO_color"], Color(0.7f, 0.95f, 0.6f, 1)));
}

TEST(DebugPanelRoad, TheKthTapOpensThePanelAndSettingALevelReloadsTheMenu) {
    Road road;
    ROAD(road, ToMenuAt(0));
    // The hidden target of the menu's top-left corner, seven taps (config.json).
    for (int i = 0; i < 6; ++i) ROAD(road, "tap DebugShowHiddenPanel");
    // Six taps are one short of the seven needed: the panel must still be hidden and no event
    // sent.
    auto dump = road.Dump("DebugHiddenPanel");
    EXPECT_FALSE(Active(dump, "DebugHiddenPanel"));
    EXPECT_EQ(EventCount(dump, "DEBUG_PANEL_SHOW"), 0);
    ROAD(road, "tap DebugShowHiddenPanel");
    dump = road.Dump("DebugHiddenPanel DebugLevelText");
    EXPECT_TRUE(Active(dump, "DebugHiddenPanel"));
    EXPECT_EQ(EventCount(dump, "DEBUG_PANEL_SHOW"), 1);
    EXPECT_EQ(Obj(dump, "DebugLevelText")["text"], "748");

    // The entry is the level as the player reads it, counted from one, so 3 stores a progress of
    // 2. The short run stops well before the reload, while the old scene is still there to be
    // checked.
    ROAD(road, "call DebugLevelTextIF InputField SetText 3\ntap DebugLevelsWin\nrun 0.1");
    dump = road.Dump("DebugHiddenPanel");
    // The tap was followed by a run of 0.1 s, so taking that off the clock gives the moment of the
    // press, from which the reload delay is measured.
    const double pressedAt = dump["t"].get<double>() - 0.1;
    EXPECT_EQ(dump["settings"]["Progress"], 2);
    EXPECT_EQ(dump["core"]["LastPictureNumber"], 2);
    EXPECT_FALSE(Active(dump, "DebugHiddenPanel"));
    EXPECT_EQ(dump["core"]["CurtainInProgress"], true);

    // The curtain goes round once; 1.5 s after the press the menu scene starts again, behind a
    // closed curtain that opens over the new tiles.
    ROAD(road, "run 1.25");
    // About 1.35 s after the press: the curtain has finished its round and is open, but the reload
    // has not happened yet.
    dump = road.Dump("cL cR");
    EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
    EXPECT_TRUE(CurtainOpen(dump));
    // This brings the time to about 1.6 s after the press, just past the reload at 1.5 s, so the
    // new scene is caught before its curtain has opened.
    ROAD(road, "run 0.25");
    dump = road.Dump("cL cR PhotoThumb_2/PanelFrame/ImageP PhotoThumb_3/PanelFrame/ImageP");
    EXPECT_GE(dump["t"].get<double>() - pressedAt, 1.5);
    EXPECT_TRUE(CurtainClosed(dump)) << "a new scene, its curtain closed";
    ROAD(road, "run 1.5");
    dump = road.Dump("PhotoThumb_2/PanelFrame/ImageP PhotoThumb_3/PanelFrame/ImageP");
    // With a progress of 2 the tiles 0 to 2 can be played and tile 3 is the first locked one, so
    // the pair marks the exact border.
    EXPECT_EQ(Obj(dump, "PhotoThumb_2/PanelFrame/ImageP")["button"]["interactable"], true);
    EXPECT_EQ(Obj(dump, "PhotoThumb_3/PanelFrame/ImageP")["button"]["interactable"], false);
    EXPECT_EQ(dump["scene"], "Menu");
    ROAD(road, kPlay);
    EXPECT_EQ(Obj(road.Dump("TextLevelNumber"), "TextLevelNumber")["text"], "3/748");
}

TEST(DebugPanelRoad, AnEntryThatIsNoNumberChangesNothing) {
    Road road;
    ROAD(road, ToMenuAt(0));
    for (int i = 0; i < 7; ++i) ROAD(road, "tap DebugShowHiddenPanel");
    // The 2 s wait outlasts the 1.5 s delay of a reload, so one started by mistake would show in
    // the checks below.
    ROAD(road, "call DebugLevelTextIF InputField SetText abc\ntap DebugLevelsWin\nrun 2");
    const auto dump = road.Dump("DebugHiddenPanel AudioClickSound");
    EXPECT_TRUE(Active(dump, "DebugHiddenPanel"));
    EXPECT_EQ(dump["settings"]["Progress"], 0);
    EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
    EXPECT_GE(Obj(dump, "AudioClickSound")["audio"]["plays"].get<int>(), 1) << "only the click";
}

TEST(DebugPanelRoad, AdsOffThroughThePanelTakeEffectAfterTheReload) {
    Road road;
    // Starting from a progress of 1 lets the reset at the end prove that it was wiped back to 0.
    ROAD(road, ToMenuAt(1));
    for (int i = 0; i < 7; ++i) ROAD(road, "tap DebugShowHiddenPanel");
    // 3.5 s covers the 1.5 s before the reload and the opening of the new menu's curtain.
    ROAD(road, "tap DebugNoAds\nrun 3.5");
    auto dump = road.Dump();
    // "na" is the stored flag and NoAds the core's copy of it; both must agree once the menu has
    // been reloaded.
    EXPECT_EQ(dump["settings"]["na"], 1);
    EXPECT_EQ(dump["core"]["NoAds"], true);
    // The single banner is the one asked for before ads were switched off.
    EXPECT_EQ(AdTimes(dump, "banner").size(), 1U) << "the reload asks for no new banner";

    // Reset: the first tap only asks, on the button and in the panel's message; the second
    // wipes every key but the first-start values; the consent returns at the next start, and
    // the A/B test takes the player for a new one.
    for (int i = 0; i < 7; ++i) ROAD(road, "tap DebugShowHiddenPanel");
    ROAD(road, "tap DebugResetGame\nrun 3.5");
    dump = road.Dump("DebugHiddenPanel DebugResetGame/Text DebugMessage");
    EXPECT_EQ(dump["settings"]["na"], 1) << "nothing is wiped at the first tap";
    EXPECT_TRUE(Active(dump, "DebugHiddenPanel"));
    EXPECT_EQ(Obj(dump, "DebugResetGame/Text")["text"], "Tap again to wipe it all");
    EXPECT_NE(Obj(dump, "DebugMessage")["text"], "");
    // The second tap comes 3.5 s after the first and still counts as its confirmation.
    ROAD(road, "tap DebugResetGame\nrun 3.5");
    dump = road.Dump();
    Json settings = dump["settings"];
    // FirstTest is taken out as its value is not what this test settles. The remaining settings
    // are compared as a whole, so any leftover key, such as "na", fails the test.
    settings.erase("FirstTest");
    EXPECT_EQ(settings, Json::parse(R"({"Music":0,"Progress":0,"Sound":1})"));
    EXPECT_EQ(dump["core"]["NoAds"], false);
    // One banner from the first menu and one from the menu after the reset; the reload with ads
    // off added none.
    EXPECT_EQ(AdTimes(dump, "banner").size(), 2U) << "ads are on again after this reload";
}

TEST(MenuSwitchesRoad, MusicResumesWhereItWasSwitchedOffAndSoundClicksOnlyWhenOn) {
    Road road;
    ROAD(road, kToMenuFresh);
    // Music is off on a fresh install, so this first tap switches it on.
    ROAD(road, "tap ButtonMusic\nrun 1");
    auto dump = road.Dump("Music ButtonMusic/ImageOn");
    EXPECT_EQ(dump["settings"]["Music"], 1);
    EXPECT_EQ(Obj(dump, "Music")["audio"]["playing"], true);
    EXPECT_EQ(Obj(dump, "Music")["audio"]["volume"], 0.2);
    EXPECT_EQ(Obj(dump, "ButtonMusic/ImageOn")["image"]["enabled"], true);
    ROAD(road, "tap ButtonMusic");
    dump = road.Dump("Music");
    EXPECT_EQ(Obj(dump, "Music")["audio"]["playing"], false);
    // The position is saved at the moment of switching off. Music had played for about 1 s, and
    // 0.9 leaves room for the length of a frame.
    const double at = dump["core"]["MusicPlayProgress"].get<double>();
    EXPECT_GT(at, 0.9);

    // Through a level and back, the music, once on, plays from every opening of the curtain.
    ROAD(road, std::string("tap ButtonMusic\n") + kPlay);
    dump = road.Dump("Music");
    EXPECT_EQ(Obj(dump, "Music")["audio"]["playing"], true);
    EXPECT_NEAR(Obj(dump, "Music")["audio"]["volume"].get<double>(), 0.2, 1e-5);

    ROAD(road, "tap ButtonExit\nrun 2\ntap ButtonSound");
    dump = road.Dump("AudioClickSound ButtonSound/ImageOff");
    EXPECT_EQ(dump["settings"]["Sound"], 0);
    EXPECT_EQ(dump["core"]["SoundsEnable"], false);
    // This count is taken after the sound was switched off and is the baseline for the next two
    // taps.
    const int clicks = Obj(dump, "AudioClickSound")["audio"]["plays"].get<int>();
    // The policy button is tapped while sound is off and must stay silent; the sound button then
    // switches it on and is heard. Had both clicked, the count would have risen by 2.
    ROAD(road, "tap ButtonPolicy\ntap ButtonSound");
    dump = road.Dump("AudioClickSound");
    EXPECT_EQ(Obj(dump, "AudioClickSound")["audio"]["plays"], clicks + 1) << "only the sound button's own click";
    // Sound off silences the click only: the policy page still opens, and just once.
    EXPECT_EQ(dump["browser"], Json::parse(R"(["https://tandrel.app/privacy"])"));
}

TEST(GameCompleteRoad, WinningTheLastLevelShowsTheGameCompletePanelOnce) {
    Road road;
    ROAD(road, ToMenuAt(747) + kPlay);
    auto dump = road.Dump("TextLevelNumber");
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "748/748");
    ROAD(road, "solve\nrun 1.5");
    dump = road.Dump("PanelGameWin ButtonRate ButtonNotRate ButtonOkRate PanelWin Achives4");
    EXPECT_TRUE(Active(dump, "PanelGameWin"));
    // The player has not answered yet, so the two choices are offered and the plain OK is hidden;
    // the last test of the file, with "Rate" stored, sees the reverse.
    EXPECT_TRUE(Active(dump, "ButtonRate"));
    EXPECT_TRUE(Active(dump, "ButtonNotRate"));
    EXPECT_FALSE(Active(dump, "ButtonOkRate"));
    EXPECT_TRUE(Active(dump, "PanelWin"));
    EXPECT_TRUE(Active(dump, "Achives4")) << "the badge of the same win";
    // Level 747 won makes 748, one past the last level number, which is the state the replay tests
    // start from.
    EXPECT_EQ(dump["settings"]["Progress"], 748);
    // This stored key is what the last test sets beforehand to show that a repeated win sends no
    // second event.
    EXPECT_EQ(dump["settings"]["GameComplete"], "GameComplete");
    EXPECT_EQ(EventCount(dump, "Game_Complete"), 1);

    // Rating sends the player to the store page and back to the menu, now in replay mode.
    ROAD(road, "tap ButtonRate\nrun 2");
    dump = road.Dump("CanvasMenu PanelGameWin PhotoThumb_747/PanelFrame/ImageP");
    EXPECT_EQ(dump["browser"], Json::parse(R"(["https://play.google.com/store/apps/details?id=app.tandrel"])"));
    EXPECT_EQ(dump["settings"]["Rate"], "He liked my game, I'm happy!");
    EXPECT_TRUE(Active(dump, "CanvasMenu"));
    EXPECT_FALSE(Active(dump, "PanelGameWin"));
    // The current number follows the progress to 748, for which no level exists; Play has to draw
    // one instead.
    EXPECT_EQ(dump["core"]["CurrentPictureNumber"], 748);
    EXPECT_TRUE(AdTimes(dump, "interstitial").empty());
}

TEST(GameCompleteRoad, InReplayModePlayStartsARandomLevelMarkedAsARepeat) {
    // Every level exists only in the painted content.
    if (!HaveBuiltContent()) GTEST_SKIP() << "no content painted in " << testing::BuiltContentDir();
    Road road({}, testing::BuiltContentDir());
    // The seed makes the random draw the same on every run; the checks below do not depend on
    // which level it picks.
    ROAD(road, "seed 7\n" + ToMenuAt(748) + "run 1");
    auto dump = road.Dump("PhotoThumb_747/PanelFrame/Lock");
    EXPECT_FALSE(Active(dump, "PhotoThumb_747/PanelFrame/Lock")) << "every tile is reached";
    ROAD(road, kPlay);
    dump = road.Dump("TextLevelNumber");
    const int level = dump["core"]["CurrentPictureNumber"].get<int>();
    // The accepted draw runs from 1 to 745, so out of levels 0 to 747 the first and the last two
    // are left out.
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 745);
    // The match is exact, down to the two spaces before the repeat mark.
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], std::to_string(level + 1) + "/748  (REPEAT)");
    ROAD(road, "solve\nrun 1.5");
    dump = road.Dump();
    EXPECT_EQ(dump["core"]["Win"], true);
    // A win of the drawn level must not store its own number plus one, which would be lower than
    // 748.
    EXPECT_EQ(dump["settings"]["Progress"], 748);
}

TEST(GameCompleteRoad, ASecondWinOfTheLastLevelReportsNothingNew) {
    Road road;
    // Both keys are stored before the launch, as if the game had been completed and the rating
    // answered. The last tile is tapped directly, because Play would start a random level at this
    // progress.
    ROAD(road, "settings string GameComplete GameComplete\nsettings string Rate yes\n" + ToMenuAt(748) +
                   "tap PhotoThumb_747/PanelFrame/ImageP\nrun 2.5");
    auto dump = road.Dump("TextLevelNumber");
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "748/748  (REPEAT)");
    ROAD(road, "solve\nrun 1.5");
    dump = road.Dump("PanelGameWin ButtonRate ButtonOkRate");
    // The panel does appear again, but with the OK button alone and without a new event.
    EXPECT_TRUE(Active(dump, "PanelGameWin"));
    EXPECT_FALSE(Active(dump, "ButtonRate"));
    EXPECT_TRUE(Active(dump, "ButtonOkRate"));
    EXPECT_EQ(EventCount(dump, "Game_Complete"), 0);
    EXPECT_EQ(dump["settings"]["Progress"], 748);
}

}  // namespace
}  // namespace tandrel::road
