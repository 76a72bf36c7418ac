// A language chosen in the middle of the game shows at once, on the menu and in a level, and
// is the language of the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ads.h"
#include "sim/sim_harness.h"
#include "support/engine_fixture.h"

namespace tandrel::testing {
namespace {

SimHarness::Options KeptIn(const TempDir& data) {
    SimHarness::Options options;
    options.Data = data.Path();
    return options;
}

bool HasCatalogues() { return std::filesystem::exists(BuiltContentDir() / "Languages" / "de.po"); }

TEST(SimLanguage, AChoiceShowsAtOnceInTheMenuAndInALevel) {
    if (!HasCatalogues()) GTEST_SKIP() << "no built content with the catalogues";
    TempDir data;
    {
        SimHarness sim(KeptIn(data));
        ASSERT_EQ(sim.Run("language de\nlaunch\nrun 1"), 0) << sim.Errors();
        EXPECT_EQ(sim.Dump("PanelGDPR/Title")["objects"]["PanelGDPR/Title"]["shown"], "Willkommen bei Tandrel");
        ASSERT_EQ(sim.Run("tap ButtonAccepted\nrun 4\nlanguage ja"), 0) << sim.Errors();
        EXPECT_EQ(sim.Dump("ButtonPolicy/Text")["objects"]["ButtonPolicy/Text"]["shown"], "プライバシー");
        ASSERT_EQ(sim.Run("tap ButtonPlay\nrun 3"), 0) << sim.Errors();
        // The level's counter is built with numbers: its format is found and filled.
        const auto counter = sim.Dump("TextLevelNumber")["objects"]["TextLevelNumber"];
        EXPECT_EQ(counter["text"], "1/748");
        EXPECT_FALSE(counter.contains("shown")) << "no words in it: nothing to translate";
        ASSERT_EQ(sim.Run("settings int Progress 800\ncall #Gameplay Gameplay SceneLoader"), 0) << sim.Errors();
        const auto repeat = sim.Dump("TextLevelNumber")["objects"]["TextLevelNumber"];
        EXPECT_EQ(repeat["text"], "1/748  (REPEAT)");
        EXPECT_EQ(repeat["shown"], "1/748  (リピート)");
    }
    SimHarness next(KeptIn(data));
    ASSERT_EQ(next.Run("language de\nlaunch\nrun 3"), 0) << next.Errors();
    EXPECT_EQ(next.Dump("ButtonPolicy/Text")["objects"]["ButtonPolicy/Text"]["shown"], "プライバシー")
        << "the stored choice wins over the system's language: " << next.Dump()["settings"].dump();
}

// The menu's language button opens the list of every language in its own name; a choice there
// shows at once, closes the list, names itself on the button and is kept for the next start.
TEST(SimLanguage, TheMenusListChoosesAndKeepsALanguage) {
    if (!HasCatalogues()) GTEST_SKIP() << "no built content with the catalogues";
    TempDir data;
    {
        SimHarness sim(KeptIn(data));
        ASSERT_EQ(sim.Run("language en\nlaunch\nrun 1\ntap ButtonAccepted\nrun 4"), 0) << sim.Errors();
        EXPECT_EQ(sim.Dump("ButtonLanguage/Text")["objects"]["ButtonLanguage/Text"]["text"], "English");
        EXPECT_FALSE(sim.Dump("PanelLanguages")["objects"]["PanelLanguages"]["active"]);
        ASSERT_EQ(sim.Run("tap ButtonLanguage\nrun 1"), 0) << sim.Errors();
        const nlohmann::json list =
            sim.Dump("PanelLanguages Language0/Text Language4/Text Language9/Text Language12/Text")["objects"];
        EXPECT_TRUE(list["PanelLanguages"]["active"]);
        EXPECT_EQ(list["Language0/Text"]["text"], "English");
        EXPECT_EQ(list["Language4/Text"]["text"], "Deutsch");
        EXPECT_EQ(list["Language9/Text"]["text"], "العربية");
        EXPECT_EQ(list["Language12/Text"]["text"], "日本語");
        ASSERT_EQ(sim.Run("tap Language4\nrun 1"), 0) << sim.Errors();
        const nlohmann::json menu = sim.Dump("PanelLanguages ButtonLanguage/Text ButtonPolicy/Text")["objects"];
        EXPECT_FALSE(menu["PanelLanguages"]["active"]);
        EXPECT_EQ(menu["ButtonLanguage/Text"]["text"], "Deutsch");
        EXPECT_EQ(menu["ButtonPolicy/Text"]["shown"], "Datenschutz");
        EXPECT_EQ(sim.Dump()["settings"]["Language"], "de");
    }
    SimHarness next(KeptIn(data));
    ASSERT_EQ(next.Run("language ja\nlaunch\nrun 3"), 0) << next.Errors();
    const nlohmann::json menu = next.Dump("ButtonLanguage/Text ButtonPolicy/Text")["objects"];
    EXPECT_EQ(menu["ButtonLanguage/Text"]["text"], "Deutsch");
    EXPECT_EQ(menu["ButtonPolicy/Text"]["shown"], "Datenschutz");
}

// The screen's rect of a dumped object: left, bottom, right, top.
struct Rect4 {
    double Left, Bottom, Right, Top;
};
Rect4 RectOf(const nlohmann::json& objects, const std::string& name) {
    const auto& r = objects[name]["rect"];
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}
bool Overlaps(Rect4 a, Rect4 b) { return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top; }

// On the portrait, the squat portrait and the landscape menu the language button and every
// button of the list are inside the screen and clear of the others; Arabic mirrors the bottom
// row and the list (English, the list's first, on the right) and English puts them back.
TEST(SimLanguage, TheListFitsEveryMenuLayoutAndRightToLeftMirrorsIt) {
    if (!HasCatalogues()) GTEST_SKIP() << "no built content with the catalogues";
    for (const char* screen : {"1080 1920", "1080 1440", "1920 1080"}) {
        SCOPED_TRACE(screen);
        SimHarness sim;
        ASSERT_EQ(sim.Run(std::string("screen ") + screen + "\nlanguage en\nlaunch\nrun 1\ntap ButtonAccepted\nrun 4"),
                  0)
            << sim.Errors();
        const int width = std::stoi(screen);
        const int height = std::stoi(std::string(screen).substr(5));
        auto inside = [&](Rect4 r) { return r.Left >= 0 && r.Bottom >= 0 && r.Right <= width && r.Top <= height; };
        const std::string row = "ButtonLanguage ButtonPlay ButtonMusic ButtonSound ButtonPolicy";
        nlohmann::json menu = sim.Dump(row)["objects"];
        const Rect4 language = RectOf(menu, "ButtonLanguage");
        EXPECT_TRUE(inside(language));
        for (const char* other : {"ButtonPlay", "ButtonMusic", "ButtonSound", "ButtonPolicy"}) {
            EXPECT_FALSE(Overlaps(language, RectOf(menu, other))) << other;
        }
        // The house ads' banner covers the foot of the screen: every button stands above it.
        const float banner = BannerHeightPixels(static_cast<float>(height));
        for (const char* button : {"ButtonLanguage", "ButtonPlay", "ButtonMusic", "ButtonSound", "ButtonPolicy"}) {
            EXPECT_GE(RectOf(menu, button).Bottom, banner) << button << " under the banner";
        }
        EXPECT_LT(RectOf(menu, "ButtonMusic").Left, RectOf(menu, "ButtonSound").Left);

        ASSERT_EQ(sim.Run("tap ButtonLanguage\nrun 1"), 0) << sim.Errors();
        std::string names;
        for (int i = 0; i < 15; ++i) names += " Language" + std::to_string(i);
        nlohmann::json list = sim.Dump(names)["objects"];
        for (int i = 0; i < 15; ++i) {
            const Rect4 item = RectOf(list, "Language" + std::to_string(i));
            EXPECT_TRUE(inside(item)) << i;
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(Overlaps(item, RectOf(list, "Language" + std::to_string(j)))) << i << " " << j;
        }
        EXPECT_LT(RectOf(list, "Language0").Left, RectOf(list, "Language1").Left);

        ASSERT_EQ(sim.Run("tap Language9\nrun 1"), 0) << sim.Errors();
        menu = sim.Dump(row)["objects"];
        EXPECT_GT(RectOf(menu, "ButtonMusic").Left, RectOf(menu, "ButtonSound").Left) << "the row reads from the right";
        EXPECT_EQ(menu["ButtonLanguage"].is_object(), true);
        ASSERT_EQ(sim.Run("tap ButtonLanguage\nrun 1"), 0) << sim.Errors();
        list = sim.Dump("Language0 Language1")["objects"];
        EXPECT_GT(RectOf(list, "Language0").Left, RectOf(list, "Language1").Left) << "the list reads from the right";

        ASSERT_EQ(sim.Run("tap Language0\nrun 1"), 0) << sim.Errors();
        menu = sim.Dump(row)["objects"];
        EXPECT_LT(RectOf(menu, "ButtonMusic").Left, RectOf(menu, "ButtonSound").Left) << "English puts the row back";
    }
}

TEST(SimLanguage, AnUnknownLanguageIsABadLine) {
    SimHarness sim;
    EXPECT_EQ(sim.Run("language xx"), SimRunner::kExitBadLine);
    EXPECT_NE(sim.Errors().find("no language xx in the game"), std::string::npos) << sim.Errors();
}

}  // namespace
}  // namespace tandrel::testing
