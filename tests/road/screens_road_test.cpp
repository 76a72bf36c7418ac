// The real scenes on screens of every shape, and on a screen that changes while the game runs:
// the pictures fill the screen with nothing over them, the curtain covers the whole window when
// closed and leaves it when open, and a level keeps what the player did through any resize.
#include "road.h"

namespace tandrel::road {
namespace {

struct Screen {
    int Width;
    int Height;
};

std::string Name(Screen s) { return std::to_string(s.Width) + "x" + std::to_string(s.Height); }
std::string ScreenLine(Screen s) { return "screen " + std::to_string(s.Width) + " " + std::to_string(s.Height) + "\n"; }

// rect: [left, bottom, right, top] in screen pixels.
double Left(const Json& o) { return o["rect"][0].get<double>(); }
double Bottom(const Json& o) { return o["rect"][1].get<double>(); }
double Right(const Json& o) { return o["rect"][2].get<double>(); }
double Top(const Json& o) { return o["rect"][3].get<double>(); }
bool Overlap(const Json& a, const Json& b) {
    const double e = 0.01;
    return Left(a) < Right(b) - e && Left(b) < Right(a) - e && Bottom(a) < Top(b) - e && Bottom(b) < Top(a) - e;
}

const Screen kScreens[] = {{540, 960},   {720, 1280}, {1080, 1920}, {1080, 2340}, {1440, 3200}, {1536, 2048},
                           {1200, 1920}, {1280, 720}, {1920, 1080}, {2560, 1080}, {3840, 2160}, {768, 1024}};

// The share of the width each picture has at least: 85 % on portrait screens 9:16 and taller,
// 70 % on squat ones from 3:4 to 10:16 (in proportion between the two), 40 % side by side.
double PromisedShare(Screen s) {
    const double ratio = static_cast<double>(s.Height) / s.Width;
    if (s.Width > s.Height) return 0.40;
    if (ratio >= 16.0 / 9 - 1e-3) return 0.85;
    if (ratio <= 1.6) return 0.70;
    return 0.70 + 0.15 * (ratio - 1.6) / (16.0 / 9 - 1.6);
}

// The play screen on `s`: both pictures inside the screen, at their share of its width, with
// the header, the bottom panel and their buttons off them; the buttons and the level label at
// least 44 px and 5 % of the shorter side, inside the screen.
void ExpectPlayLaidOutFor(Road& road, Screen s) {
    const auto dump =
        road.Dump("ImagePictureA ImagePictureB PanelTop PanelBottom ButtonExit ButtonHelp ButtonZoom TextLevelNumber");
    const double w = s.Width;
    const double h = s.Height;
    const Json& a = Obj(dump, "ImagePictureA");
    const Json& b = Obj(dump, "ImagePictureB");
    const bool landscape = s.Width > s.Height;
    for (const Json* p : {&a, &b}) {
        EXPECT_GE(Left(*p), -0.01) << Name(s);
        EXPECT_LE(Right(*p), w + 0.01) << Name(s);
        EXPECT_GE(Bottom(*p), -0.01) << Name(s);
        EXPECT_LE(Top(*p), h + 0.01) << Name(s);
        EXPECT_GE((Right(*p) - Left(*p)) / w, PromisedShare(s) - 1e-4) << Name(s);
        for (const char* other : {"PanelTop", "PanelBottom", "ButtonExit", "ButtonHelp", "ButtonZoom"}) {
            EXPECT_FALSE(Overlap(*p, Obj(dump, other))) << Name(s) << ": " << other << " lies over a picture";
        }
    }
    if (landscape) {
        EXPECT_LE(Right(a), Left(b)) << Name(s) << ": A left of B";
    } else {
        EXPECT_GE(Bottom(a), Top(b)) << Name(s) << ": A above B";
    }
    const double least = std::max(44.0, 0.05 * std::min(w, h));
    for (const char* control : {"ButtonExit", "ButtonHelp", "ButtonZoom", "TextLevelNumber"}) {
        const Json& c = Obj(dump, control);
        const double side = std::min(Right(c) - Left(c), Top(c) - Bottom(c));
        EXPECT_GE(side, least - 0.01) << Name(s) << ": " << control << " is " << side << " px";
        EXPECT_TRUE(Left(c) >= -0.01 && Right(c) <= w + 0.01 && Bottom(c) >= -0.01 && Top(c) <= h + 0.01)
            << Name(s) << ": " << control << " leaves the screen";
    }
}

TEST(ScreensRoad, EveryScreenOfTheTableGetsItsLayout) {
    for (const Screen s : kScreens) {
        Road road;
        ROAD(road, ScreenLine(s) + kToMenuReturning + kPlay);
        ExpectPlayLaidOutFor(road, s);
    }
}

TEST(ScreensRoad, ALevelFollowsTheWindowThroughResizesAndKeepsWhatWasFound) {
    Road road;
    ROAD(road, std::string(kToMenuReturning) + kPlay + "solve 1\nrun 1\n");
    const int found = road.Dump()["core"]["DiffCount"].get<int>();
    ASSERT_EQ(found, 1);
    // The banner the menu showed on the tall screen stays: on the squat tablet the pictures give
    // it room and keep their share (the menu shows no banner on screens that squat, so this only
    // follows a resize).
    for (const Screen s : {Screen{1920, 1080}, Screen{1080, 2340}, Screen{2560, 1080}, Screen{1536, 2048}}) {
        ROAD(road, ScreenLine(s) + "frames 1\n");
        ExpectPlayLaidOutFor(road, s);
        EXPECT_EQ(road.Dump()["core"]["DiffCount"].get<int>(), found) << Name(s);
        EXPECT_EQ(road.Dump()["core"]["ScreenWidth"].get<int>(), s.Width);
    }
    // The level is still playable on the last screen: the rest of its differences win it.
    ROAD(road, "solve\nrun 2\n");
    EXPECT_TRUE(road.Dump()["core"]["Win"].get<bool>());
}

// The found counter shows one icon per difference of the level, centred under the pictures:
// level 1 has 3, level 2 has 5.
TEST(ScreensRoad, TheFoundCounterIsCentredForTheLevelsNumberOfDifferences) {
    for (const Screen s : {Screen{1080, 1920}, Screen{1920, 1080}, Screen{768, 1024}}) {
        Road road;
        ROAD(road, ScreenLine(s) + kToMenuReturning + kPlay);
        for (const int icons : {3, 5}) {
            std::string targets;
            for (int i = 0; i < 5; ++i) targets += " DiffIcon" + std::to_string(i);
            const auto dump = road.Dump(targets);
            double left = s.Width;
            double right = 0;
            for (int i = 0; i < 5; ++i) {
                const std::string icon = "DiffIcon" + std::to_string(i);
                EXPECT_EQ(Active(dump, icon), i < icons) << Name(s) << ": " << icon;
                if (!Active(dump, icon)) continue;
                left = std::min(left, Left(Obj(dump, icon)));
                right = std::max(right, Right(Obj(dump, icon)));
            }
            EXPECT_NEAR((left + right) / 2, s.Width / 2.0, 0.5) << Name(s) << " with " << icons << " icons";
            if (icons == 3) {
                ROAD(road, "solve\nrun 2\ntap ButtonNext\nrun 3\n");
            }
        }
    }
}

// The picker on every screen: after End its last row (a short one: 748 tiles) is in view whole,
// above the picker's bottom edge.
TEST(ScreensRoad, ThePickersLastRowComesIntoViewAfterEnd) {
    for (const Screen s : kScreens) {
        Road road;
        ROAD(road, ScreenLine(s) + kToMenuReturning + "key end\nframes 2\n");
        const auto dump = road.Dump("PanelLevelsManager PhotoThumb_747 PhotoThumb_0");
        const Json& view = Obj(dump, "PanelLevelsManager");
        const Json& last = Obj(dump, "PhotoThumb_747");
        EXPECT_GE(Bottom(last), Bottom(view) - 0.5) << Name(s) << ": " << Bottom(view) - Bottom(last) << " px hidden";
        EXPECT_LE(Top(last), Top(view) + 0.5) << Name(s);
        ROAD(road, "key home\nframes 2\n");
        EXPECT_LE(Top(Obj(road.Dump("PhotoThumb_0"), "PhotoThumb_0")), Top(view) + 0.5) << Name(s);
    }
}

// A landscape menu: the title centred over the picker (its own column), the buttons' column
// centred on the picker's height, and the two together in the middle of the screen.
TEST(ScreensRoad, ALandscapeMenuCentresItsTitleOverThePickerAndBalancesTheButtons) {
    for (const Screen s : {Screen{1280, 720}, Screen{1920, 1080}, Screen{2560, 1080}, Screen{3840, 2160}}) {
        Road road;
        ROAD(road, ScreenLine(s) + kToMenuReturning);
        const auto dump = road.Dump("PanelLevelsManager Title PanelBottom ButtonPlay");
        const Json& picker = Obj(dump, "PanelLevelsManager");
        const Json& title = Obj(dump, "Title");
        const Json& buttons = Obj(dump, "PanelBottom");
        const double tolerance = 0.005 * s.Width;
        EXPECT_NEAR((Left(title) + Right(title)) / 2, (Left(picker) + Right(picker)) / 2, tolerance) << Name(s);
        EXPECT_NEAR((Bottom(buttons) + Top(buttons)) / 2, (Bottom(picker) + Top(picker)) / 2, tolerance) << Name(s);
        EXPECT_LT(Right(picker), Left(buttons)) << Name(s);
        EXPECT_NEAR(Left(picker), s.Width - Right(buttons), tolerance) << Name(s) << ": the margins at both sides";
        EXPECT_FALSE(Overlap(title, picker)) << Name(s);
    }
}

// A resize in the middle of a curtain move: the move ends where it would have on that screen.
TEST(ScreensRoad, ACurtainMovingDuringAResizeEndsInTheRightPlace) {
    const Screen from{540, 960};
    for (const Screen to : {Screen{1920, 1080}, Screen{1080, 1920}, Screen{2560, 1080}, Screen{200, 200}}) {
        Road road;
        // Half-way through the closing towards the level, then half-way through the opening.
        ROAD(road, ScreenLine(from) + kToMenuReturning + "tap ButtonPlay\nframes 5\n" + ScreenLine(to) + "run 0.5\n");
        auto dump = road.Dump("cL cR");
        EXPECT_LE(Left(Obj(dump, "cL")), 0.0) << Name(to) << " closed";
        EXPECT_GE(Right(Obj(dump, "cR")), to.Width) << Name(to);
        EXPECT_GE(Right(Obj(dump, "cL")), Left(Obj(dump, "cR"))) << Name(to) << ": the halves meet";
        EXPECT_LE(Bottom(Obj(dump, "cL")), 0.0) << Name(to);
        EXPECT_GE(Top(Obj(dump, "cL")), to.Height) << Name(to);
        ROAD(road, "run 1.6\n" + ScreenLine(from) + "frames 4\n" + ScreenLine(to) + "run 2\n");
        dump = road.Dump("cL cR tag:Logo");
        EXPECT_LE(Right(Obj(dump, "cL")), 0.0) << Name(to) << " open";
        EXPECT_GE(Left(Obj(dump, "cR")), to.Width) << Name(to);
    }
}

}  // namespace
}  // namespace tandrel::road
