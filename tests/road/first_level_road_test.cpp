// The road of a new player: consent, the menu behind its curtain, the first level to its win,
// the next level, back to the menu by the exit button and by the Back key, and a second start
// of the same installation. Run on the road's fixture content and, where the content tool has
// painted it, on the full content folder.
#include "road.h"

namespace tandrel::road {
namespace {

enum class ContentKind { Fixture, Built };

std::string ContentName(const ::testing::TestParamInfo<ContentKind>& info) {
    return info.param == ContentKind::Fixture ? "Fixture" : "Built";
}

class NewPlayerRoad : public ::testing::TestWithParam<ContentKind> {
protected:
    void SetUp() override {
        if (GetParam() == ContentKind::Built && !HaveBuiltContent()) {
            GTEST_SKIP() << "no content painted in " << testing::BuiltContentDir();
        }
    }
    [[nodiscard]] std::filesystem::path Content() const {
        return GetParam() == ContentKind::Fixture ? FixtureContent() : testing::BuiltContentDir();
    }
};

TEST_P(NewPlayerRoad, ConsentThenTheMenuOpensOverItsTiles) {
    Road road({}, Content());
    ROAD(road, "launch\nrun 0.5");
    auto dump = road.Dump("PanelGDPR");
    EXPECT_EQ(dump["scene"], "Loader");
    EXPECT_TRUE(Active(dump, "PanelGDPR"));
    EXPECT_FALSE(dump["settings"].contains("CCPAStatus"));
    EXPECT_EQ(dump["core"]["StartApp"], true);
    EXPECT_EQ(dump["core"]["OS"], "Android");

    // The menu loads at the end of the frame after the press; its tiles are made behind the
    // closed curtain 0.1 s into its first frame.
    ROAD(road, "tap ButtonAccepted\nrun 0.2");
    dump = road.Dump("cL cR PhotoThumb_0 PhotoThumb_747 ButtonPlay");
    EXPECT_EQ(dump["scene"], "Menu");
    EXPECT_EQ(dump["settings"]["CCPAStatus"], 1);
    EXPECT_EQ(dump["settings"]["Progress"], 0);
    EXPECT_EQ(dump["settings"]["Music"], 0);
    EXPECT_EQ(dump["settings"]["Sound"], 1);
    EXPECT_TRUE(CurtainClosed(dump));
    const double closedL = Obj(dump, "cL")["world"][0].get<double>();
    const double closedR = Obj(dump, "cR")["world"][0].get<double>();
    ASSERT_FALSE(Obj(dump, "PhotoThumb_747").is_null()) << "all 748 tiles exist";
    EXPECT_FALSE(Active(dump, "PhotoThumb_747"));

    ROAD(road, "run 1.5");
    dump = road.Dump(
        "cL cR PhotoThumb_0 PhotoThumb_39 PhotoThumb_40 PhotoThumb_0/PanelFrame/ImageP "
        "PhotoThumb_1/PanelFrame/ImageP PhotoThumb_0/PanelFrame/TextNumber ButtonPlay");
    EXPECT_TRUE(CurtainOpen(dump));
    // The travel on a 1080 wide screen: 540 + 35 % of 1080.
    EXPECT_NEAR(Obj(dump, "cL")["world"][0].get<double>(), closedL - 918.0, 0.01);
    EXPECT_NEAR(Obj(dump, "cR")["world"][0].get<double>(), closedR + 918.0, 0.01);
    EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
    EXPECT_TRUE(Active(dump, "PhotoThumb_0"));
    EXPECT_TRUE(Active(dump, "PhotoThumb_39"));
    EXPECT_FALSE(Active(dump, "PhotoThumb_40"));
    EXPECT_EQ(Obj(dump, "PhotoThumb_0/PanelFrame/TextNumber")["text"], "1");
    EXPECT_EQ(Obj(dump, "PhotoThumb_0/PanelFrame/ImageP")["button"]["interactable"], true);
    EXPECT_EQ(Obj(dump, "PhotoThumb_0/PanelFrame/ImageP")["image"]["picture"], "Thumbs_128/p_0000a");
    EXPECT_EQ(Obj(dump, "PhotoThumb_1/PanelFrame/ImageP")["button"]["interactable"], false);
    EXPECT_EQ(Obj(dump, "ButtonPlay")["button"]["interactable"], true);
    EXPECT_EQ(dump["core"]["LastPictureNumber"], 0);
    EXPECT_EQ(dump["core"]["SoundsEnable"], true);
    // The fixture's level 3 has no thumbnail of its own: its tile shows photo A, said once.
    std::vector<std::string> errors = LogLines(dump, "error");
    std::erase(errors, "Подгружен полноразмер т.к. НЕТ ПРЕВЬЮШКИ  Photos/p_0003a");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(NewPlayerRoad, TheFirstLevelIsWonAndTheNextOneFollowsThroughTheCurtain) {
    Road road({}, Content());
    ROAD(road, kToMenuFresh);

    // While the curtain closes nothing else can be pressed.
    ROAD(road, "tap ButtonPlay\nrun 0.1");
    auto dump = road.Dump("ButtonPlay CanvasGameplay");
    EXPECT_EQ(dump["core"]["CurtainInProgress"], true);
    EXPECT_EQ(Obj(dump, "ButtonPlay")["button"]["interactable"], false);
    EXPECT_FALSE(Active(dump, "CanvasGameplay"));

    ROAD(road, "run 2.4");
    dump = road.Dump("CanvasGameplay CanvasMenu TextLevelNumber Picture_0000 DiffIcon0 ClickBlocker");
    EXPECT_TRUE(Active(dump, "CanvasGameplay"));
    EXPECT_FALSE(Active(dump, "CanvasMenu"));
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "1/748");
    EXPECT_TRUE(Active(dump, "Picture_0000"));
    EXPECT_TRUE(Active(dump, "DiffIcon0"));
    EXPECT_FALSE(Active(dump, "ClickBlocker")) << "the level's pictures have started";
    EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
    EXPECT_GE(dump["core"]["StartDiffCount"].get<int>(), 1);
    EXPECT_EQ(LogCount(dump, "info", "Core.CurrentPictureNumber 0   Core.AllLevelCount 747   Progress 0"), 1);

    ROAD(road, "solve\nrun 0.2");
    dump = road.Dump("PanelWin ButtonZoom ButtonExit");
    EXPECT_EQ(dump["core"]["Win"], true);
    EXPECT_EQ(dump["core"]["DiffCount"], dump["core"]["StartDiffCount"]);
    EXPECT_EQ(dump["core"]["CurrentPictureNumber"], 1);
    EXPECT_EQ(dump["settings"]["Progress"], 1);
    EXPECT_FALSE(Active(dump, "PanelWin")) << "the win panel comes a second after the last find";
    EXPECT_EQ(Obj(dump, "ButtonExit")["button"]["interactable"], false);
    ASSERT_EQ(EventCount(dump, "level_end"), 1);
    for (const Json& e : dump["analytics"]) {
        if (e["name"] == "level_end") {
            EXPECT_EQ(e["params"], Json::parse(R"([["level","int",1]])"));
        }
    }

    // A quick win: the best badge, then the stamp, then the emoji, and the bubbles (six of
    // them for a new player, from the first second on, each rising for twelve seconds).
    ROAD(road, "run 2");
    dump = road.Dump("PanelWin Achives4 Emoji StampCompleted ButtonNext");
    EXPECT_TRUE(Active(dump, "PanelWin"));
    EXPECT_TRUE(Active(dump, "Achives4"));
    EXPECT_TRUE(Active(dump, "Emoji"));
    EXPECT_TRUE(Active(dump, "StampCompleted"));
    EXPECT_TRUE(Active(dump, "ButtonNext"));
    EXPECT_EQ(dump["core"]["CurtainAdShow"], false);
    ROAD(road, "run 6");
    dump = road.Dump("tag:Bubble");
    EXPECT_EQ(Obj(dump, "tag:Bubble").size(), 6U);

    ROAD(road, "tap ButtonNext\nrun 2.5");
    dump =
        road.Dump("TextLevelNumber Picture_0000 Picture_0001 PanelWin Achives4 StampCompleted tag:Bubble ButtonExit");
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "2/748");
    EXPECT_TRUE(Obj(dump, "Picture_0000").is_null()) << "the won level is gone";
    EXPECT_TRUE(Active(dump, "Picture_0001"));
    EXPECT_FALSE(Active(dump, "PanelWin"));
    EXPECT_FALSE(Active(dump, "Achives4"));
    EXPECT_FALSE(Active(dump, "StampCompleted"));
    EXPECT_TRUE(Obj(dump, "tag:Bubble").empty());
    EXPECT_EQ(dump["core"]["Win"], false);
    EXPECT_EQ(Obj(dump, "ButtonExit")["button"]["interactable"], true);
    EXPECT_TRUE(AdTimes(dump, "interstitial").empty()) << "no interstitial after the first level";
}

TEST_P(NewPlayerRoad, TheExitButtonAndTheBackKeyLeadBackToAMenuWithTheNextTileOpen) {
    Road road({}, Content());
    ROAD(road, std::string(kToMenuFresh) + kPlay + "solve\nrun 1.5\ntap ButtonNext\nrun 2.5");
    ROAD(road, "tap ButtonExit\nrun 2");
    auto dump = road.Dump(
        "CanvasMenu CanvasGameplay Picture_0001 PhotoThumb_1/PanelFrame/ImageP "
        "PhotoThumb_1/PanelFrame/Lock PhotoThumb_2/PanelFrame/ImageP");
    EXPECT_TRUE(Active(dump, "CanvasMenu"));
    EXPECT_FALSE(Active(dump, "CanvasGameplay"));
    EXPECT_TRUE(Obj(dump, "Picture_0001").is_null());
    EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
    EXPECT_EQ(dump["core"]["CurrentPictureNumber"], 1);
    const Json& tile1 = Obj(dump, "PhotoThumb_1/PanelFrame/ImageP");
    EXPECT_EQ(tile1["button"]["interactable"], true);
    EXPECT_TRUE(SameColor(tile1["image"]["color"], Color(1, 1, 1, 1)));
    EXPECT_FALSE(Active(dump, "PhotoThumb_1/PanelFrame/Lock"));
    const Json& tile2 = Obj(dump, "PhotoThumb_2/PanelFrame/ImageP");
    EXPECT_EQ(tile2["button"]["interactable"], false);
    EXPECT_TRUE(SameColor(tile2["image"]["color"], Color(1, 1, 1, 0.1f)));

    // Play continues at the furthest level; the Back key leaves it like the exit button.
    ROAD(road, std::string(kPlay) + "key back\nrun 2");
    dump = road.Dump("CanvasMenu CanvasGameplay");
    EXPECT_TRUE(Active(dump, "CanvasMenu"));
    EXPECT_FALSE(Active(dump, "CanvasGameplay"));
    EXPECT_EQ(LogCount(dump, "info", "Core.CurrentPictureNumber 1   Core.AllLevelCount 747   Progress 1"), 2);

    // The Back key in the menu does nothing.
    ROAD(road, "key back\nrun 1");
    dump = road.Dump("CanvasMenu");
    EXPECT_TRUE(Active(dump, "CanvasMenu"));
    EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
}

TEST_P(NewPlayerRoad, ASecondStartOfTheSameInstallationSkipsTheConsentPanel) {
    const DataFolder data;
    {
        Road first(data.Path(), Content());
        ROAD(first, std::string(kToMenuFresh) + kPlay + "solve\nrun 1.5");
    }
    Road second(data.Path(), Content());
    ROAD(second, "launch\nframes 1");
    auto dump = second.Dump("PanelGDPR");
    EXPECT_EQ(dump["scene"], "Loader");
    EXPECT_FALSE(Obj(dump, "PanelGDPR")["activeSelf"].get<bool>());
    ROAD(second, "run 0.1");
    dump = second.Dump();
    EXPECT_EQ(dump["scene"], "Menu");
    EXPECT_EQ(dump["settings"]["Progress"], 1);

    ROAD(second, std::string("run 2\n") + kPlay);
    dump = second.Dump("TextLevelNumber");
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "2/748");
    EXPECT_EQ(dump["core"]["CurrentPictureNumber"], 1);
}

INSTANTIATE_TEST_SUITE_P(Content, NewPlayerRoad, ::testing::Values(ContentKind::Fixture, ContentKind::Built),
                         ContentName);

}  // namespace
}  // namespace tandrel::road
