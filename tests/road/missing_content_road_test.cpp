// Content that is missing, through the real scenes: a level without a template is skipped as
// won through the curtain, a level without photo "b" is played on photo A alone, and a tile
// without its thumbnail shows the level's photo.
#include "road.h"

namespace tandrel::road {
namespace {

// The progress is stored ahead of the launch, and it is also the number of the level that Play
// opens. Sound stays unset, as no test here listens to audio. The unnamed namespace keeps this
// helper apart from those of the same name in other test files.
std::string ToMenuAt(int progress) {
    return "settings int Progress " + std::to_string(progress) + "\n" + kToMenuReturning;
}

TEST(MissingContentRoad, ALevelWithoutItsTemplateIsSkippedAsWonThroughTheCurtain) {
    Road road;
    // A progress of 4 makes Play open level 4, whose template the fixture does not have.
    ROAD(road, ToMenuAt(4) + kPlay);
    auto dump = road.Dump("TextLevelNumber Picture_0005 CanvasGameplay cL");
    // The log text must match what the game writes, letter for letter. A count of exactly 1 also
    // rules out a second attempt at the same level.
    EXPECT_EQ(LogCount(dump, "error", "Ошибко загрузки игровой сценки Pictures/Picture_0004"), 1);
    EXPECT_EQ(dump["settings"]["Progress"], 5) << "the missing level counts as won";
    EXPECT_EQ(dump["core"]["CurrentPictureNumber"], 5);

    // The skip closes the curtain again; the next level starts behind it and it opens.
    ROAD(road, "run 2");
    dump = road.Dump("TextLevelNumber Picture_0005 CanvasGameplay cL cR ButtonExit");
    EXPECT_TRUE(Active(dump, "CanvasGameplay"));
    EXPECT_TRUE(Active(dump, "Picture_0005"));
    // Level 5 counted from one.
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "6/748");
    EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
    EXPECT_TRUE(CurtainOpen(dump));
    // The player must get the controls back after the skip, so an open curtain alone is not
    // enough.
    EXPECT_EQ(Obj(dump, "ButtonExit")["button"]["interactable"], true);
    // AllLevelCount is the number of the last level, 747, while the title shows the total of 748.
    // The single line shows that the level started once, although the curtain closed twice.
    EXPECT_EQ(LogCount(dump, "info", "Core.CurrentPictureNumber 5   Core.AllLevelCount 747   Progress 5"), 1);

    // The level after the skip plays to its win as any other.
    ROAD(road, "solve\nrun 0.2");
    dump = road.Dump();
    EXPECT_EQ(dump["core"]["Win"], true);
    EXPECT_EQ(dump["settings"]["Progress"], 6);
}

TEST(MissingContentRoad, AfterASkipTheMenuOpensTheSkippedLevelsNextTileAndPlayGoesOnFromIt) {
    Road road;
    ROAD(road, ToMenuAt(4) + kPlay + "run 2\ntap ButtonExit\nrun 2");
    auto dump = road.Dump("PhotoThumb_5/PanelFrame/ImageP CanvasMenu");
    EXPECT_TRUE(Active(dump, "CanvasMenu"));
    EXPECT_EQ(dump["settings"]["Progress"], 5);
    // The menu's copy must move on with the stored progress; if it stayed at 4, Play would run
    // into the missing level again.
    EXPECT_EQ(dump["core"]["LastPictureNumber"], 5);
    EXPECT_EQ(Obj(dump, "PhotoThumb_5/PanelFrame/ImageP")["button"]["interactable"], true);
    ROAD(road, kPlay);
    dump = road.Dump("TextLevelNumber");
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "6/748");
    // The count covers the whole run, so it is still 1 after the second Play only if level 4 was
    // not tried again.
    EXPECT_EQ(LogCount(dump, "error", "Ошибко загрузки игровой сценки Pictures/Picture_0004"), 1)
        << "skipped once only";
}

TEST(MissingContentRoad, ARunOfMissingLevelsEndsInTheMenuAndTheProgressNeverGoesBack) {
    Road road;
    // Level 6 is the fixture's last level before the gap that runs up to 746.
    ROAD(road, ToMenuAt(6) + kPlay + "solve\nrun 1.5\ntap ButtonNext\nrun 8");
    auto dump = road.Dump("CanvasMenu CanvasGameplay cL cR");
    // Levels 7 to 11 are the five skips in a row. The number is put together from its two digits
    // to keep the leading zeros: 7 gives Picture_0007 and 11 gives Picture_0011.
    for (int n = 7; n <= 11; ++n) {
        EXPECT_EQ(LogCount(dump, "error",
                           "Ошибко загрузки игровой сценки Pictures/Picture_00" + std::to_string(n / 10) +
                               std::to_string(n % 10)),
                  1)
            << n;
    }
    EXPECT_EQ(LogCount(dump, "error", "Ошибко загрузки игровой сценки Pictures/Picture_0012"), 0)
        << "five skips in a row, then the menu";
    EXPECT_TRUE(Active(dump, "CanvasMenu"));
    EXPECT_FALSE(Active(dump, "CanvasGameplay"));
    EXPECT_TRUE(CurtainOpen(dump));
    EXPECT_EQ(dump["core"]["CurtainInProgress"], false);
    // Winning level 6 stores 7, and the five skips add one each: 12.
    EXPECT_EQ(dump["settings"]["Progress"], 12);

    // Replaying a level the player has already won stores nothing lower.
    ROAD(road, "tap PhotoThumb_6/PanelFrame/ImageP\nrun 2.5\nsolve\nrun 1.5");
    dump = road.Dump();
    EXPECT_EQ(dump["core"]["Win"], true);
    // Winning level 6 again would by itself give 7, so an unchanged 12 shows that the higher value
    // is kept.
    EXPECT_EQ(dump["settings"]["Progress"], 12);
}

TEST(MissingContentRoad, ALevelWithoutPhotoBIsPlayedOnPhotoAAlone) {
    Road road;
    ROAD(road, ToMenuAt(2) + kPlay);
    auto dump = road.Dump("ImagePictureA ImagePictureB ImageDiffs");
    // The pair of counts shows that only photo "b" failed to load, and that it was asked for once.
    EXPECT_EQ(LogCount(dump, "error", "Ошибка при загрузке картинки Photos/p_0002b"), 1);
    EXPECT_EQ(LogCount(dump, "error", "Ошибка при загрузке картинки Photos/p_0002a"), 0);
    EXPECT_EQ(Obj(dump, "ImagePictureA")["image"]["picture"], "Photos/p_0002a");
    EXPECT_EQ(Obj(dump, "ImagePictureA")["image"]["enabled"], true);
    // On a complete level this picture shows photo A as well (see the next test); without photo
    // "b" it stays empty, and so does the layer of differences.
    EXPECT_TRUE(Obj(dump, "ImagePictureB")["image"]["picture"].is_null());
    EXPECT_TRUE(Obj(dump, "ImageDiffs")["image"]["picture"].is_null());
    ROAD(road, "solve\nrun 0.2");
    EXPECT_EQ(road.Dump()["core"]["Win"], true) << "the zones still work";
}

TEST(MissingContentRoad, BothPicturesOfALevelShowItsPhotos) {
    Road road;
    ROAD(road, ToMenuAt(1) + kPlay);
    const auto dump = road.Dump("ImagePictureA ImagePictureB ImageDiffs");
    EXPECT_EQ(Obj(dump, "ImagePictureA")["image"]["picture"], "Photos/p_0001a");
    // Both pictures carry the same photo A. Photo "b" belongs to ImageDiffs alone, which is where
    // the differences come from.
    EXPECT_EQ(Obj(dump, "ImagePictureB")["image"]["picture"], "Photos/p_0001a");
    EXPECT_EQ(Obj(dump, "ImageDiffs")["image"]["picture"], "Photos/p_0001b");
}

TEST(MissingContentRoad, ATileWithoutItsThumbnailShowsThePhotoOnce) {
    Road road;
    // Progress 3 gives the three cases read below: tile 2 has a thumbnail, tile 3 is reached but
    // has none, and tile 4 is still locked.
    ROAD(road, ToMenuAt(3) + "run 1");
    const auto dump = road.Dump(
        "PhotoThumb_2/PanelFrame/ImageP PhotoThumb_3/PanelFrame/ImageP "
        "PhotoThumb_4/PanelFrame/ImageP PhotoThumb_4/PanelFrame/Lock");
    EXPECT_EQ(Obj(dump, "PhotoThumb_2/PanelFrame/ImageP")["image"]["picture"], "Thumbs_128/p_0002a");
    EXPECT_EQ(Obj(dump, "PhotoThumb_3/PanelFrame/ImageP")["image"]["picture"], "Photos/p_0003a");
    // The fallback to the full-size photo is logged, and exactly once, so the tile does not load
    // it over and over.
    EXPECT_EQ(LogCount(dump, "error", "Подгружен полноразмер т.к. НЕТ ПРЕВЬЮШКИ  Photos/p_0003a"), 1);
    EXPECT_EQ(Obj(dump, "PhotoThumb_3/PanelFrame/ImageP")["button"]["interactable"], true);
    // The next tile is locked: faded, its lock in the theme's background hue, lighter, so that
    // it stands out from the faded photo.
    EXPECT_EQ(Obj(dump, "PhotoThumb_4/PanelFrame/ImageP")["button"]["interactable"], false);
    EXPECT_TRUE(Active(dump, "PhotoThumb_4/PanelFrame/Lock"));
    const Json lock = Obj(dump, "PhotoThumb_4/PanelFrame/Lock")["image"]["color"];
    const Json background = dump["core"]["BackgroundColor"];
    // The channels are indexed next, so the test stops here if the lock has no colour.
    ASSERT_TRUE(lock.is_array());
    for (size_t i = 0; i < 3; ++i) EXPECT_GT(lock[i].get<double>(), background[i].get<double>()) << i;
    // The theme's background rises from red 0.13 through green 0.3 to blue 0.45; the same order in
    // the lighter lock stands for the same hue.
    EXPECT_GT(lock[2].get<double>(), lock[1].get<double>());
    EXPECT_GT(lock[1].get<double>(), lock[0].get<double>());
}

TEST(MissingContentRoad, AReachedTileStartsItsLevelAndPlayThenContinuesAtTheFurthest) {
    Road road;
    // Tile 1 lies behind the furthest level, 3, so this is a replay.
    ROAD(road, ToMenuAt(3) + "tap PhotoThumb_1/PanelFrame/ImageP\nrun 2.5");
    auto dump = road.Dump("TextLevelNumber Picture_0001");
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "2/748");
    EXPECT_TRUE(Active(dump, "Picture_0001"));
    // Leaving from the win panel leads back to the menu, and Play must then open level 3, shown as
    // 4, and not level 2 that follows the replayed one.
    ROAD(road, std::string("solve\nrun 1.5\ntap ButtonExitWin\nrun 2\n") + kPlay);
    dump = road.Dump("TextLevelNumber");
    EXPECT_EQ(Obj(dump, "TextLevelNumber")["text"], "4/748");
    EXPECT_EQ(dump["settings"]["Progress"], 3) << "a replayed level leaves the progress alone";
}

}  // namespace
}  // namespace tandrel::road
