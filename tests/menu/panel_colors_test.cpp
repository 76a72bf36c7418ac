#include <gtest/gtest.h>

#include "engine/contrast.h"
#include "support/menu_world.h"

namespace tandrel::testing {
namespace {

TEST(ColourTheme, SamplesGoIntoTheGameStateAndThePanelRemovesItself) {
    MenuWorld w;
    w.LaunchMenu();
    EXPECT_EQ(Core::BackgroundColor, (Color{0.1f, 0.1f, 0.3f, 1}));
    EXPECT_EQ(Core::ButtonColor, (Color{0.2f, 0.6f, 0.9f, 1}));
    EXPECT_EQ(Core::ButtonIconColor, (Color{1, 0.9f, 0.8f, 1}));
    EXPECT_EQ(Core::Text1, (Color{0.9f, 0.3f, 0.2f, 0.5f}));
    EXPECT_NE(w.Obj("PanelColors"), nullptr);
    w.F->Frames(1);
    EXPECT_EQ(w.Obj("PanelColors"), nullptr);
}

TEST(ColourTheme, TheMenuAndTheTilesShowTheThemeColours) {
    MenuWorld w;
    w.F->Settings.SetInt(keys::Progress, 2);
    Core::OS = "IOS";  // hidden elements are coloured too
    w.LaunchMenuOpen();
    const Color background = Core::BackgroundColor;
    const Color button = Core::ButtonColor;
    const Color icon = Core::ButtonIconColor;
    auto image = [&](const std::string& path) { return w.Get<Image>("CanvasMenu/" + path)->Color; };
    for (const char* path :
         {"ButtonPlay", "ButtonQuit", "ButtonPolicy", "ButtonMusic", "ButtonSound", "ButtonLikeGame"}) {
        EXPECT_EQ(image(path), button) << path;
    }
    for (const char* path : {"ButtonPlay/Image", "ButtonQuit/Image", "ButtonMusic/ImageOn", "ButtonMusic/ImageOff",
                             "ButtonSound/ImageOn", "ButtonSound/ImageOff", "ButtonLikeGame/ImageLike"}) {
        EXPECT_EQ(image(path), icon) << path;
    }
    for (const char* path : {"PanelBackground", "PanelUp", "PanelBottom", "PanelLevelsManager"}) {
        EXPECT_EQ(image(path), background) << path;
    }
    // The labels keep the icon colour where it reads: light cream on the light blue button
    // does not, so the policy label takes the cream's hue, darkened until it does.
    EXPECT_EQ(w.Get<Text>("CanvasMenu/VersionText")->Color, icon);
    const Color policy = w.Get<Text>("CanvasMenu/ButtonPolicy/Text")->Color;
    EXPECT_NE(policy, icon);
    EXPECT_LT(policy.R + policy.G + policy.B, icon.R + icon.G + icon.B);
    EXPECT_GE(ContrastRatio(policy, button), 4.5f);
    EXPECT_GE(ContrastRatio(policy, {button.R * 0.86f, button.G * 0.86f, button.B * 0.86f, 1}), 4.5f);
    EXPECT_NEAR(policy.R - policy.B, (icon.R - icon.B) / (icon.R - icon.G) * (policy.R - policy.G), 0.02f)
        << "the same hue";
    EXPECT_FALSE(w.Obj("CanvasMenu/ButtonQuit")->ActiveSelf());
    EXPECT_FALSE(w.Obj("CanvasMenu/ButtonLikeGame")->ActiveSelf());

    // The numbers sit on the tiles' white frames, where the theme's light red does not read: they
    // take a darker red that does, all of them the same, its alpha kept.
    const Color text1 = Core::Text1;
    const Color number = w.Tile(0)->FindPath("PanelFrame/TextNumber")->GetComponent<Text>()->Color;
    EXPECT_GE(ContrastRatio(number, {1, 1, 1, 1}), 4.5f);
    EXPECT_LT(number.R + number.G + number.B, text1.R + text1.G + text1.B);
    EXPECT_NEAR((number.G - number.B) / (number.R - number.B), (text1.G - text1.B) / (text1.R - text1.B), 0.02f);
    EXPECT_EQ(number.A, text1.A);
    for (int i : {2, 3, 747}) {
        EXPECT_EQ(w.Tile(i)->FindPath("PanelFrame/TextNumber")->GetComponent<Text>()->Color, number) << i;
    }
    ASSERT_TRUE(w.Tile(3)->ActiveSelf());
    // The lock is the background's hue, light enough to stand out from the faded photo on it.
    const Color lock = w.Tile(3)->FindPath("PanelFrame/ImageLock")->GetComponent<Image>()->Color;
    EXPECT_GT(lock.R + lock.G + lock.B, background.R + background.G + background.B);
    EXPECT_NEAR((lock.B - lock.R) / (lock.B - lock.G), (background.B - background.R) / (background.B - background.G),
                0.05f);
    for (const Color photo : {Color{0, 0, 0, 0.1f}, Color{1, 1, 1, 0.1f}}) {
        EXPECT_GE(ContrastRatio(lock, Over(photo, background)), 3.0f);
    }
}

}  // namespace
}  // namespace tandrel::testing
