/*
 * Launches the menu with chosen progress and rating keys, then checks when the like button shows
 * and what a press leaves behind. The keys are stored before the launch because the menu decides
 * the button's state as it starts.
 */
#include <gtest/gtest.h>

#include "support/menu_world.h"

namespace tandrel::testing {
namespace {

TEST(LikeButton, ShownFromTenLevelsWonUntilThePlayerHasRated) {
    struct Case {
        int Progress;
        bool Rated;
        bool Shown;
    };
    // 9 and 10 are the two sides of the limit; 748 shows that winning everything does not hide the
    // button, while a rating does at either count.
    const Case cases[] = {
        {9, false, false}, {10, false, true}, {10, true, false}, {748, false, true}, {748, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.Progress) + (k.Rated ? " rated" : ""));
        MenuWorld w;
        w.F->Settings.SetInt(keys::Progress, k.Progress);
        if (k.Rated) w.F->Settings.SetInt(keys::Rate, 0);  // any stored value counts
        w.LaunchMenuOpen();
        EXPECT_EQ(w.Obj("CanvasMenu/ButtonLikeGame")->ActiveSelf(), k.Shown);
    }
}

TEST(LikeButton, APressRatesOnTheStorePageAndRemovesTheButton) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 12);
    w.F->Settings.SetInt(keys::Sound, 1);
    w.LaunchMenuOpen();
    w.Tap(*w.Obj("CanvasMenu/ButtonLikeGame"));
    EXPECT_EQ(w.F->Settings.GetString(keys::Rate, ""), "He liked my game, I'm happy!");
    EXPECT_EQ(w.F->Browser.Opened(), std::vector<std::string>{"https://tandrel.test/store/android"});
    EXPECT_EQ(w.Obj("CanvasMenu/ButtonLikeGame"), nullptr);
    // Sound is on in this test, so the silence belongs to this button and not to the setting.
    EXPECT_EQ(w.Get<AudioSource>("CanvasMenu/AudioClickSound")->Plays(), 0);
    EXPECT_FALSE(Core::CurtainInProgress);
    // The menu comes back after a level with the button gone; nothing else changes.
    w.TheMenu().CloseCurtains("Menu");
    w.F->Run(1.5);
    EXPECT_EQ(w.Obj("CanvasMenu/ButtonLikeGame"), nullptr);
    EXPECT_FALSE(Core::CurtainInProgress);
    EXPECT_TRUE(w.Get<Button>("CanvasMenu/ButtonPlay")->Interactable);
}

}  // namespace
}  // namespace tandrel::testing
