#include <gtest/gtest.h>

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
    EXPECT_EQ(w.Get<Text>("CanvasMenu/ButtonPolicy/Text")->Color, icon);
    EXPECT_EQ(w.Get<Text>("CanvasMenu/VersionText")->Color, icon);
    EXPECT_FALSE(w.Obj("CanvasMenu/ButtonQuit")->ActiveSelf());
    EXPECT_FALSE(w.Obj("CanvasMenu/ButtonLikeGame")->ActiveSelf());

    for (int i : {0, 2, 3, 747}) {
        EXPECT_EQ(w.Tile(i)->FindPath("PanelFrame/TextNumber")->GetComponent<Text>()->Color, Core::Text1) << i;
    }
    ASSERT_TRUE(w.Tile(3)->ActiveSelf());
    EXPECT_EQ(w.Tile(3)->FindPath("PanelFrame/ImageLock")->GetComponent<Image>()->Color, background);
}

}  // namespace
}  // namespace tandrel::testing
