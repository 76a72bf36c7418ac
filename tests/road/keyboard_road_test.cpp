// A desktop player's mouse wheel and keys on the real scenes: the wheel and Page Up / Page Down
// / Home / End scroll the level picker, Enter presses the screen's main button (Accept on the
// consent panel, Play on the menu, Next on the win panel).
#include "road.h"

namespace tandrel::road {
namespace {

double PickerY(Road& road) { return Obj(road.Dump("LevelsMngPanel"), "LevelsMngPanel")["pos"][1].get<double>(); }

TEST(KeyboardRoad, TheWheelAndThePageKeysScrollThePicker) {
    Road road;
    ROAD(road, kToMenuReturning);
    const Json picker = Obj(road.Dump("PanelLevelsManager"), "PanelLevelsManager");
    const double x = (picker["rect"][0].get<double>() + picker["rect"][2].get<double>()) / 2;
    const double y = (picker["rect"][1].get<double>() + picker["rect"][3].get<double>()) / 2;
    const std::string at = std::to_string(x) + " " + std::to_string(y);

    const double top = PickerY(road);
    ROAD(road, "wheel " + at + " -2\nframes 1\n");
    const double down = PickerY(road);
    EXPECT_GT(down, top) << "turned towards the player, the wheel shows later levels";
    ROAD(road, "wheel " + at + " 1\nframes 1\n");
    EXPECT_LT(PickerY(road), down);
    EXPECT_GT(PickerY(road), top);

    ROAD(road, "key home\nframes 1\n");
    const double home = PickerY(road);
    EXPECT_LE(home, top + 1e-3);
    ROAD(road, "key page-down\nframes 1\n");
    const double page = PickerY(road);
    EXPECT_GT(page, home);
    ROAD(road, "key page-down\nframes 1\nkey page-up\nframes 1\n");
    EXPECT_NEAR(PickerY(road), page, 1e-3);
    ROAD(road, "key end\nframes 1\n");
    EXPECT_GT(PickerY(road), page) << "End goes to the last levels";
}

TEST(KeyboardRoad, EnterPressesTheMainButtonOfEachScreen) {
    Road road;
    ROAD(road, "launch\nrun 0.5\nkey enter\nrun 2\n");
    EXPECT_EQ(road.Dump()["scene"], "Menu") << "Enter accepted the consent panel";
    EXPECT_EQ(road.Dump()["settings"]["CCPAStatus"], 1);

    ROAD(road, "key enter\nrun 2.5\n");
    EXPECT_TRUE(Obj(road.Dump("CanvasGameplay"), "CanvasGameplay")["active"].get<bool>()) << "Enter pressed Play";
    const int level = road.Dump()["core"]["CurrentPictureNumber"].get<int>();

    ROAD(road, "solve\nrun 2\nkey enter\nrun 3\n");
    EXPECT_EQ(road.Dump()["core"]["CurrentPictureNumber"].get<int>(), level + 1) << "Enter pressed Next";

    // During play no button is the main one: Enter does nothing.
    ROAD(road, "key enter\nrun 1\n");
    EXPECT_EQ(road.Dump()["core"]["CurrentPictureNumber"].get<int>(), level + 1);
    EXPECT_FALSE(road.Dump()["core"]["Win"].get<bool>());
}

}  // namespace
}  // namespace tandrel::road
