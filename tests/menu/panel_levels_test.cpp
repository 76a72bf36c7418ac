/*
 * Checks the level picker in a simulated menu: how its 748 tiles are built and placed, where the
 * grid is first scrolled, which tiles are active and how their pictures arrive. The tests launch a
 * MenuWorld, advance time with Run or Frames, then read the tiles. Several set the grid's
 * LocalPosition.Y by hand, and a later pass of PanelLevels turns that into a window of active
 * tiles, so a new position shows only after time has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/menu_world.h"

namespace tandrel::testing {
namespace {

Object* Content(const MenuWorld& w) { return w.Obj("CanvasMenu/PanelLevelsManager/LevelsMngPanel"); }
PanelLevels& Updater(const MenuWorld& w) { return *Content(w)->GetComponent<PanelLevels>(); }
Image* Thumb(const MenuWorld& w, int i) { return w.Tile(i)->FindPath("PanelFrame/ImageP")->GetComponent<Image>(); }

// Indexes come out ascending, so the result compares directly with Range. Each tile is
// dereferenced, so the tiles must have been built first.
std::vector<int> ActiveTiles(const MenuWorld& w) {
    std::vector<int> out;
    for (int i = 0; i <= Core::AllLevelCount; ++i) {
        if (w.Tile(i)->ActiveSelf()) out.push_back(i);
    }
    return out;
}
std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

TEST(LevelPicker, TilesAreNamedLabelledTiltedAndPlacedInTheGrid) {
    MenuWorld w;
    w.LaunchMenu();
    w.F->Run(0.15);  // the tiles are built 0.1 s after the start
    const Menu& m = w.TheMenu();
    ASSERT_EQ(m.PS.size(), 748u);
    // A single tile may come out with no tilt, so only all 748 being at exactly 0 is a failure.
    bool allUpright = true;
    for (int i = 0; i < 748; ++i) {
        Object* tile = w.Tile(i);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Name(), "PhotoThumb_" + std::to_string(i));
        EXPECT_EQ(tile->Parent(), Content(w));
        EXPECT_EQ(tile->FindPath("PanelFrame/TextNumber")->GetComponent<Text>()->Value, std::to_string(i + 1));
        EXPECT_EQ(tile->FindChild("Script")->GetComponent<PhotoForLevelsManager>()->Number, i);
        EXPECT_LE(std::fabs(tile->LocalRotation), 2.0f);
        allUpright = allUpright && tile->LocalRotation == 0;
        EXPECT_FALSE(tile->ActiveSelf());
    }
    EXPECT_FALSE(allUpright);
    // Columns 4, cells 250 x 250: x from -375 in steps of 250, rows down from -125.
    const std::tuple<int, float, float> cells[] = {
        {0, -375, -125}, {3, 375, -125}, {5, -125, -375}, {747, 375, -46625}};
    // Tile 747 is in column 747 % 4 = 3 and row 747 / 4 = 186, so x = -375 + 3 * 250 = 375 and y =
    // -125 - 186 * 250 = -46625.
    for (const auto& [i, x, y] : cells) {
        EXPECT_EQ(w.Tile(i)->LocalPosition, (Vec3{x, y, 0})) << i;
    }
    EXPECT_EQ(Content(w)->Size, (Vec2{1000, 250.0f / 6 + 748 * 250.0f / 4}));
}

TEST(LevelPicker, TheGridIsScrolledToTheFurthestLevelReached) {
    // Progress 25 gives 25 * 250 / 4 = 1562.5, where the fraction is dropped before 500 is taken
    // off, leaving 1062.
    const std::pair<int, float> cases[] = {{0, -500}, {25, 1562 - 500}, {748, 46750 - 500}};
    for (const auto& [progress, y] : cases) {
        MenuWorld w;
        w.F->Settings.SetInt(keys::Progress, progress);
        w.LaunchMenu();
        w.F->Run(0.25);
        EXPECT_EQ(Content(w)->LocalPosition.Y, y) << progress;
    }
}

TEST(LevelPicker, OnlyTheWindowOf46TilesAroundTheViewIsActive) {
    struct Case {
        float ScrollY;
        int Visible;
        std::vector<int> Active;
    };
    // The values fit VisibleNumber = 6 + ScrollY / 62.5 with the fraction dropped, and a window
    // from VisibleNumber - 12 to VisibleNumber + 33, cut to 0..747. So 2600 gives 6 + 41 = 47 and
    // tiles 35 to 80, while -3000 gives -42, whose window lies wholly below 0.
    const Case cases[] = {
        {0, 6, Range(0, 39)},      {2500, 46, Range(34, 79)},  // ten rows down: the full window
        {2600, 47, Range(35, 80)}, {46500, 750, Range(738, 747)}, {-3000, -42, {}},
    };
    MenuWorld w;
    w.LaunchMenuOpen();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ScrollY);
        Content(w)->LocalPosition.Y = k.ScrollY;
        w.F->Run(0.1);
        EXPECT_EQ(Updater(w).VisibleNumber, k.Visible);
        EXPECT_EQ(ActiveTiles(w), k.Active);
    }
}

TEST(LevelPicker, TheUpdaterStartsOnlyOnceTheTilesExist) {
    MenuWorld w;
    w.LaunchMenu();
    w.F->Run(0.2);
    EXPECT_FALSE(Updater(w).Enabled());
    EXPECT_FALSE(Updater(w).IsRoutineRunning("PanelLevelsUpdater"));
    w.F->Run(1.0);
    EXPECT_TRUE(Updater(w).Enabled());
    EXPECT_TRUE(Updater(w).IsRoutineRunning("PanelLevelsUpdater"));
}

TEST(LevelPicker, TheTilesInViewAreShownInTheFrameTheCurtainStartsToOpen) {
    MenuWorld w;
    w.LaunchMenu();
    // Stepping single frames stops in the very frame the opener starts, before later passes could
    // fill the window. The cap of 60 turns a curtain that never opens into a failed assertion
    // instead of an endless loop.
    for (int frame = 0; frame < 60 && !w.TheCurtain().IsRoutineRunning("CurtainOpener"); ++frame) w.F->Frames(1);
    ASSERT_TRUE(w.TheCurtain().IsRoutineRunning("CurtainOpener"));
    // The grid is scrolled to the first row: the window is the tiles 0 to 31.
    EXPECT_EQ(ActiveTiles(w), Range(0, 31));
    EXPECT_TRUE(Thumb(w, 0)->Picture);
}

TEST(LevelPicker, AThumbnailIsLoadedOnceAndThePhotoIsTheFallback) {
    WorldOptions options;
    options.WithoutThumb = {7, 8};
    options.WithPhoto = {7};
    MenuWorld w(options);
    w.LaunchMenuOpen();
    // At 0 the window is tiles 0 to 39, so 7 and 8 are inside it and 40 is the first one outside.
    Content(w)->LocalPosition.Y = 0;
    w.F->Run(0.3);

    ASSERT_TRUE(Thumb(w, 0)->Picture);
    EXPECT_EQ(Thumb(w, 0)->Picture->Path(), "Thumbs_128/p_0000a");
    ASSERT_TRUE(Thumb(w, 7)->Picture);
    EXPECT_EQ(Thumb(w, 7)->Picture->Path(), "Photos/p_0007a");
    EXPECT_EQ(w.LogCount("Подгружен полноразмер т.к. НЕТ ПРЕВЬЮШКИ  Photos/p_0007a"), 1);
    EXPECT_FALSE(Thumb(w, 8)->Picture);
    EXPECT_TRUE(w.Tile(8)->ActiveSelf());
    EXPECT_FALSE(Thumb(w, 40)->Picture);  // never in the window

    // Neither picture: both lines on every pass, in this order, while the tile is in the window.
    const int before = w.LogCount("превьюшка для 8 не найдена в папке");
    EXPECT_GT(before, 0);
    EXPECT_EQ(w.LogCount("Ваще не нашли картинку - превьюшку  Photos/p_0008a"), before);
    w.F->Run(0.3);
    // 0.3 s holds three passes, and each logs both lines once more for tile 8. The count is
    // relative because earlier passes have logged too.
    EXPECT_EQ(w.LogCount("превьюшка для 8 не найдена в папке"), before + 3);
    EXPECT_EQ(w.LogCount("Ваще не нашли картинку - превьюшку  Photos/p_0008a"), before + 3);
    // Still 1 after three more passes: once tile 7 has its picture, it is not loaded again.
    EXPECT_EQ(w.LogCount("Подгружен полноразмер т.к. НЕТ ПРЕВЬЮШКИ  Photos/p_0007a"), 1);
    const auto& log = w.F->Host.LogLines();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].Text != "превьюшка для 8 не найдена в папке") continue;
        // Guards log[i - 1] below, as i is unsigned and would wrap at 0.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(log[i - 1].Text, "Ваще не нашли картинку - превьюшку  Photos/p_0008a");
        EXPECT_EQ(log[i].Level, LogLevel::Error);
    }

    // Out of the window the passes leave it alone.
    Content(w)->LocalPosition.Y = 2500;
    // Lets a pass move the window to tiles 34 to 79 before the baseline is counted.
    w.F->Run(0.1);
    const int away = w.LogCount("превьюшка для 8 не найдена в папке");
    w.F->Run(0.3);
    EXPECT_EQ(w.LogCount("превьюшка для 8 не найдена в папке"), away);
}

TEST(LevelPicker, ATileWaitsForAThumbnailStillOnItsWay) {
    // As in a browser page: thumbnail 0 and the photo standing in for the missing thumbnail 7
    // arrive late. Until then their tiles stay empty, without an error line.
    WorldOptions options;
    options.WithoutThumb = {7};
    options.WithPhoto = {7};
    MenuWorld w(options);
    ScriptedContent content;
    content.Held = {"Thumbs_128/p_0000a", "Photos/p_0007a"};
    // Set before the launch so that the tiles' first requests already go through the scripted
    // content.
    w.E().GetPlatform().Content = &content;
    w.LaunchMenuOpen();
    Content(w)->LocalPosition.Y = 0;
    w.F->Run(0.3);

    EXPECT_TRUE(Thumb(w, 1)->Picture) << "one that is in does not wait for the others";
    const auto asked = [&](const std::string& path) {
        return std::count(content.Asked.begin(), content.Asked.end(), path);
    };
    EXPECT_GT(asked("Thumbs_128/p_0007a"), 0);
    EXPECT_GT(asked("Photos/p_0007a"), 0) << "the stand-in is asked for once the thumbnail is known missing";
    EXPECT_EQ(asked("Photos/p_0001a"), 0) << "no stand-in for a thumbnail that is there";
    for (const int i : {0, 7}) {
        EXPECT_FALSE(Thumb(w, i)->Picture) << i;
        EXPECT_TRUE(w.Tile(i)->ActiveSelf()) << i;
        EXPECT_EQ(w.LogCount("превьюшка для " + std::to_string(i) + " не найдена в папке"), 0) << i;
    }

    // With nothing held back, a later pass fills both tiles, so a tile must keep asking after an
    // unfinished load.
    content.Held.clear();
    w.F->Run(0.15);
    ASSERT_TRUE(Thumb(w, 0)->Picture);
    EXPECT_EQ(Thumb(w, 0)->Picture->Path(), "Thumbs_128/p_0000a");
    ASSERT_TRUE(Thumb(w, 7)->Picture);
    EXPECT_EQ(Thumb(w, 7)->Picture->Path(), "Photos/p_0007a");
}

}  // namespace
}  // namespace tandrel::testing
