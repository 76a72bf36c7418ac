#include <gtest/gtest.h>

#include "engine/contrast.h"
#include "support/menu_world.h"

namespace tandrel::testing {
namespace {

struct TileLook {
    bool LockShown;
    Color LockColor;
    float Alpha;
    bool Pressable;
    friend bool operator==(const TileLook&, const TileLook&) = default;
};
// The test library prints a TileLook through this when a comparison fails, so the message shows
// the four values.
std::ostream& operator<<(std::ostream& out, const TileLook& t) {
    return out << "{lock " << t.LockShown << " (" << t.LockColor.R << "," << t.LockColor.G << "," << t.LockColor.B
               << "," << t.LockColor.A << ") alpha " << t.Alpha << " pressable " << t.Pressable << "}";
}

// The alpha and the button are read from the thumbnail, the lock's colour and visibility from the
// lock image.
TileLook LookOf(const MenuWorld& w, int i) {
    Object* tile = w.Tile(i);
    Object* lock = tile->FindPath("PanelFrame/ImageLock");
    Object* thumb = tile->FindPath("PanelFrame/ImageP");
    return {lock->ActiveSelf(), lock->GetComponent<Image>()->Color, thumb->GetComponent<Image>()->Color.A,
            thumb->GetComponent<Button>()->Interactable};
}

// A tile that has never been locked keeps this white, because the theme colour is put on the lock
// when the tile is shown locked.
const Color kTemplateLock{1, 1, 1, 1};

// The theme's lock: its background colour made to stand out (3:1) from a faded photo on it.
Color ThemeLock() {
    // Read at call time, so this must be called after the launch has put the theme colours into
    // Core.
    const Color bg = Core::BackgroundColor;
    // Black and white at alpha 0.1, the alpha of a locked thumbnail, are the extremes a photo can
    // show there.
    return ReadableOn(bg, {Over({0, 0, 0, 0.1f}, bg), Over({1, 1, 1, 0.1f}, bg)}, 3.0f);
}

TEST(LevelTiles, ReachedTilesAreBrightAndLockedOnesFaded) {
    struct Case {
        int Progress;
        int Reached;
        int Locked;
    };
    // A tile is reached when its index is at most the progress: with 25, tile 25 is open and 26 is
    // locked.
    const Case cases[] = {{0, 0, 1}, {25, 25, 26}, {25, 3, 40}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Progress);
        MenuWorld w;
        w.F->Settings.SetInt(keys::Progress, k.Progress);
        w.LaunchMenuOpen();
        // With progress 25 the grid opens further down, so the scroll to 0 is what brings tile 3
        // into the window.
        w.Obj("CanvasMenu/PanelLevelsManager/LevelsMngPanel")->LocalPosition.Y = 0;
        w.F->Run(0.2);
        EXPECT_EQ(LookOf(w, k.Reached), (TileLook{false, kTemplateLock, 1, true}));
        EXPECT_EQ(LookOf(w, k.Locked), (TileLook{true, ThemeLock(), 0.1f, false}));
    }
}

TEST(LevelTiles, ComeBackUnlocksTheLevelOpenedByTheLastWin) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 25);
    w.LaunchMenuOpen();
    ASSERT_TRUE(w.Tile(26)->ActiveSelf());
    EXPECT_FALSE(LookOf(w, 26).Pressable);
    Core::LastPictureNumber = 26;  // the win of level 25
    w.TheMenu().CloseCurtains("Menu");
    w.F->Run(1.5);
    // The lock is hidden but keeps the theme colour it got while the tile was locked, unlike a
    // tile that was open from the start.
    EXPECT_EQ(LookOf(w, 26), (TileLook{false, ThemeLock(), 1, true}));
    EXPECT_FALSE(LookOf(w, 27).Pressable);
}

TEST(LevelTiles, InReplayModeNoTileShowsALock) {
    MenuWorld w;
    // 748 is one past the last index, 747, which means every level has been won.
    w.F->Settings.SetInt(keys::Progress, 748);
    w.LaunchMenuOpen();
    int active = 0;
    for (int i = 0; i <= Core::AllLevelCount; ++i) {
        if (!w.Tile(i)->ActiveSelf()) continue;
        ++active;
        EXPECT_EQ(LookOf(w, i), (TileLook{false, kTemplateLock, 1, true})) << i;
    }
    // Without an active tile the loop above would pass without checking anything.
    EXPECT_GT(active, 0);
    // Every tile, shown or not, is reached: ComeBack checks them all.
    w.TheMenu().ComeBack();
    for (int i = 0; i <= Core::AllLevelCount; ++i) EXPECT_FALSE(LookOf(w, i).LockShown) << i;
}

TEST(LevelTiles, ALockedTileIgnoresATapAndAReachedOneStartsItsLevelOnce) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 0);
    w.LaunchMenuOpen();
    w.Obj("CanvasMenu/PanelLevelsManager/LevelsMngPanel")->LocalPosition.Y = 0;
    w.F->Run(0.2);
    w.Tap(*w.Tile(1)->FindPath("PanelFrame/ImageP"));
    EXPECT_FALSE(Core::CurtainInProgress);
    // A button that is not interactable does not even count the press.
    EXPECT_EQ(w.Tile(1)->FindPath("PanelFrame/ImageP")->GetComponent<Button>()->Clicks(), 0);

    Object* first = w.Tile(0)->FindPath("PanelFrame/ImageP");
    w.Tap(*first);
    EXPECT_TRUE(Core::CurtainInProgress);
    // The first press disables the button, and that is what stops the second one.
    EXPECT_FALSE(first->GetComponent<Button>()->Interactable);
    w.Tap(*first);  // a second press before the curtain covers the tile
    EXPECT_EQ(first->GetComponent<Button>()->Clicks(), 1);
    // Time for the curtain to close and the level to be started.
    w.F->Run(1.5);
    int starts = 0;
    for (const auto& call : w.Gameplay().Calls) starts += call.Method == "StartGameplay" ? 1 : 0;
    EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace tandrel::testing
