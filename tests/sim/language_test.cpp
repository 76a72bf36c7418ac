// A language chosen in the middle of the game shows at once, on the menu and in a level, and
// is the language of the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST(SimLanguage, AnUnknownLanguageIsABadLine) {
    SimHarness sim;
    EXPECT_EQ(sim.Run("language xx"), SimRunner::kExitBadLine);
    EXPECT_NE(sim.Errors().find("no language xx in the game"), std::string::npos) << sim.Errors();
}

}  // namespace
}  // namespace tandrel::testing
