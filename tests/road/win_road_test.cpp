// The win screens as a player meets them: the last level's win says the game is complete, has
// one rate offer, and each of its visible buttons (and Enter) does what it says; on every screen
// of the table the pieces of a win lie apart, inside the screen and off the bottom bar.
#include "road.h"

namespace tandrel::road {
namespace {

// Level 748 won at once: the best badge, the stamp, the emoji, the game-complete panel.
constexpr const char* kFinalWin =
    "settings int CCPAStatus 1\nsettings int Progress 747\nlaunch\nrun 2.5\ntap ButtonPlay\nrun 2.5\nsolve\nrun 3\n";

struct ButtonCase {
    const char* Name;
    const char* Press;  // script lines
    bool ToMenu;        // else on to another level
    bool Rates;
};

class FinalWinRoad : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(FinalWinRoad, SaysTheGameIsCompleteAndTheButtonActs) {
    const ButtonCase& c = GetParam();
    Road road;
    ROAD(road, kFinalWin);
    auto dump = road.Dump("PanelGameWin TextCongratulations TextLevelDone ButtonRate ButtonAchiveRate ButtonNotRate");
    ASSERT_TRUE(Active(dump, "PanelGameWin"));
    EXPECT_EQ(Obj(dump, "TextCongratulations")["text"].get<std::string>().rfind("Game complete!", 0), 0U);
    EXPECT_FALSE(Active(dump, "TextLevelDone")) << "no \"Level complete!\" after the last level";
    EXPECT_TRUE(Active(dump, "ButtonRate"));
    EXPECT_FALSE(Active(dump, "ButtonAchiveRate")) << "one rate offer";
    const auto starts = [&road] {
        std::vector<std::string> out;
        for (const std::string& line : LogLines(road.Dump(), "info")) {
            if (line.rfind("Core.CurrentPictureNumber ", 0) == 0) out.push_back(line);
        }
        return out;
    };
    const size_t before = starts().size();

    ROAD(road, std::string(c.Press) + "run 3\n");
    dump = road.Dump("CanvasMenu PanelGameWin PanelWin");
    const std::vector<std::string> after = starts();
    if (c.ToMenu) {
        EXPECT_TRUE(Active(dump, "CanvasMenu")) << c.Name;
        EXPECT_EQ(after.size(), before) << c.Name << ": no level started";
    } else {
        // On to a level drawn at random (the road's content lacks most, so it may be skipped).
        ASSERT_GT(after.size(), before) << c.Name << ": another level starts";
        EXPECT_EQ(after[before].find("Core.CurrentPictureNumber 748 "), std::string::npos) << after[before];
    }
    EXPECT_FALSE(Active(dump, "PanelGameWin")) << c.Name;
    EXPECT_FALSE(Active(dump, "PanelWin")) << c.Name;
    EXPECT_EQ(dump["settings"].contains("Rate"), c.Rates) << c.Name;
    EXPECT_EQ(dump["browser"].size(), c.Rates ? 1U : 0U) << c.Name << ": the store page";
}

INSTANTIATE_TEST_SUITE_P(Road, FinalWinRoad,
                         ::testing::Values(ButtonCase{"Rate", "tap ButtonRate\n", true, true},
                                           ButtonCase{"NotNow", "tap ButtonNotRate\n", true, false},
                                           ButtonCase{"Next", "tap ButtonNext\n", false, false},
                                           ButtonCase{"Stamp", "tap StampCompleted\n", false, false},
                                           ButtonCase{"Exit", "tap ButtonExitWin\n", true, false},
                                           ButtonCase{"Enter", "key enter\n", false, false}),
                         CaseName<ButtonCase>);

TEST(FinalWinThenRoad, TheNextWinIsALevelsWinAgain) {
    Road road;
    ROAD(road, std::string(kFinalWin) +
                   "tap ButtonExitWin\nrun 3\ncall PhotoThumb_1/Script PhotoForLevelsManager Click\nrun 2.5\n"
                   "solve\nrun 3\n");
    const auto dump = road.Dump("TextLevelDone PanelGameWin PanelWin");
    ASSERT_TRUE(Active(dump, "PanelWin"));
    EXPECT_TRUE(Active(dump, "TextLevelDone"));
    EXPECT_FALSE(Active(dump, "PanelGameWin"));
}

// rect: [left, bottom, right, top] in screen pixels, the bounds of the object as turned.
struct Box {
    double L, B, R, T;
};
Box BoxOf(const Json& o) {
    return {o["rect"][0].get<double>(), o["rect"][1].get<double>(), o["rect"][2].get<double>(),
            o["rect"][3].get<double>()};
}
bool Overlap(const Box& a, const Box& b) {
    const double e = 0.5;
    return a.L < b.R - e && b.L < a.R - e && a.B < b.T - e && b.B < a.T - e;
}

struct Screen {
    int Width;
    int Height;
};

TEST(WinScreensRoad, ThePiecesOfAFastWinLieApartOnEveryScreen) {
    const char* const pieces[] = {
        "TextLevelDone",    "TextCongratulations", "Achives4",     "TextAchive",    "StampCompleted", "Emoji",
        "ButtonAchiveRate", "ButtonRate",          "ButtonOkRate", "ButtonNotRate", "ButtonNext",     "ButtonExitWin"};
    const char* const buttons[] = {"ButtonAchiveRate", "ButtonRate", "ButtonOkRate",
                                   "ButtonNotRate",    "ButtonNext", "ButtonExitWin"};
    std::string targets = "PanelBottom";
    for (const char* p : pieces) targets += std::string(" ") + p;
    for (const Screen s : {Screen{540, 960}, Screen{720, 1280}, Screen{768, 1024}, Screen{1080, 1920},
                           Screen{1080, 2340}, Screen{1440, 3200}, Screen{1536, 2048}, Screen{1200, 1920},
                           Screen{1280, 720}, Screen{1920, 1080}, Screen{2560, 1080}, Screen{3840, 2160}}) {
        const std::string name = std::to_string(s.Width) + "x" + std::to_string(s.Height);
        const std::string screen = "screen " + std::to_string(s.Width) + " " + std::to_string(s.Height) + "\n";
        // The first level won at once (badge, caption, stamp, emoji), and the last.
        for (const std::string& script :
             {screen + kToMenuFresh + "tap ButtonPlay\nrun 2.5\nsolve\nrun 3\n", screen + kFinalWin}) {
            Road road;
            ROAD(road, script);
            const Json dump = road.Dump(targets);
            ASSERT_TRUE(dump["core"]["Win"].get<bool>()) << name;
            ASSERT_TRUE(Active(dump, "Emoji")) << name << ": a fast win";
            std::vector<std::pair<std::string, Box>> shown;
            for (const char* p : pieces) {
                if (Active(dump, p)) shown.emplace_back(p, BoxOf(Obj(dump, p)));
            }
            for (size_t i = 0; i < shown.size(); ++i) {
                const Box& a = shown[i].second;
                EXPECT_TRUE(a.L >= -0.5 && a.R <= s.Width + 0.5 && a.B >= -0.5 && a.T <= s.Height + 0.5)
                    << name << ": " << shown[i].first << " leaves the screen";
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    EXPECT_FALSE(Overlap(a, shown[j].second))
                        << name << ": " << shown[i].first << " overlaps " << shown[j].first;
                }
            }
            const Box bottom = BoxOf(Obj(dump, "PanelBottom"));
            for (const char* b : buttons) {
                if (Active(dump, b)) {
                    EXPECT_FALSE(Overlap(BoxOf(Obj(dump, b)), bottom)) << name << ": " << b;
                }
            }
        }
    }
}

// The first level won: the panel eases in frame by frame from a second after the last find,
// the badge lands with its chime, then the stamp with its thud, then the emoji; the bubbles
// rise from the first second.
TEST(WinMomentRoad, ThePanelEasesInAndThePiecesComeOneAfterTheOther) {
    Road road;
    ROAD(road, std::string(kToMenuFresh) + "settings int Sound 1\ntap ButtonPlay\nrun 2.5\nsolve\nrun 0.98\n");
    std::vector<double> scales;
    std::vector<double> dims;
    double badgeAt = -1, stampAt = -1, emojiAt = -1, bubbleAt = -1;
    const double won = road.Dump()["t"].get<double>() - 0.98;
    for (int frame = 0; frame < 45; ++frame) {
        ROAD(road, "frames 1\n");
        const Json dump = road.Dump("PanelWin Achives4 StampCompleted Emoji tag:Bubble");
        const double t = dump["t"].get<double>() - won;
        if (Active(dump, "PanelWin") && t < 1.4) {
            scales.push_back(Obj(dump, "PanelWin")["scale"][0].get<double>());
            dims.push_back(Obj(dump, "PanelWin")["image"]["color"][3].get<double>());
        }
        if (badgeAt < 0 && Active(dump, "Achives4")) badgeAt = t;
        if (stampAt < 0 && Active(dump, "StampCompleted")) stampAt = t;
        if (emojiAt < 0 && Active(dump, "Emoji")) emojiAt = t;
        if (bubbleAt < 0 && !Obj(dump, "tag:Bubble").empty()) bubbleAt = t;
    }
    ASSERT_GE(scales.size(), 8U) << "a still frame or two would be a cut";
    EXPECT_LT(scales.front(), 0.95);
    EXPECT_LT(dims.front(), 0.3);
    for (size_t i = 1; i < scales.size(); ++i) {
        EXPECT_GE(scales[i], scales[i - 1]);
        EXPECT_GE(dims[i], dims[i - 1]);
    }
    EXPECT_DOUBLE_EQ(scales.back(), 1);
    EXPECT_GT(dims.back(), 0.8);
    EXPECT_GE(badgeAt, 1.35);
    EXPECT_GT(stampAt, badgeAt + 0.2);
    EXPECT_GT(emojiAt, stampAt + 0.2);
    EXPECT_GE(bubbleAt, 0.95);
    EXPECT_LE(bubbleAt, 1.1);
    const Json dump = road.Dump("Achives4 StampCompleted");
    EXPECT_EQ(Obj(dump, "Achives4")["audio"]["plays"], 1) << "the badge's chime, once";
    EXPECT_EQ(Obj(dump, "StampCompleted")["audio"]["plays"], 1) << "the stamp's thud, once";
}

}  // namespace
}  // namespace tandrel::road
