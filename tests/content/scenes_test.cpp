// The hand-written content: every scene and template loads with the game's component types, and
// the objects the game looks up by name and tag are where it looks for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_registration.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/tree.h"
#include "state/core.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

class Content : public ::testing::Test {
protected:
    Content() { RegisterGameComponents(f.E->Types()); }
    testing::EngineFixture f{TANDREL_SOURCE_CONTENT};
};

TEST_F(Content, EverySceneAndTemplateLoads) {
    for (const char* scene : {"Loader", "Menu"}) {
        EXPECT_TRUE(f.E->Resources().LoadScene(scene)) << scene;
    }
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TANDREL_SOURCE_CONTENT) + "/templates")) {
        const std::string path = "templates/" + entry.path().stem().string();
        EXPECT_TRUE(f.E->Resources().LoadTemplate(path)) << path;
    }
    for (const auto& line : f.Host.LogLines()) {
        // Pictures and sounds come from the content tool; nothing else may be wrong.
        const bool missingAsset =
            line.Text.find("no picture") != std::string::npos || line.Text.find("no sound clip") != std::string::npos;
        EXPECT_TRUE(missingAsset) << line.Text;
    }
}

TEST_F(Content, TheMenuSceneCarriesTheTagsAndNamesTheGameLooksUp) {
    ASSERT_TRUE(f.E->LoadSceneNow("Menu"));
    auto all = [&](const char* tag) {
        size_t n = 0;
        f.E->ForEachObject([&](Object& o) { n += o.Tag() == tag; }, true);
        return n;
    };
    for (const char* tag : {names::TagGamePlayScript, names::TagMenuScript, names::TagClickBlocker, names::TagAnchorY,
                            names::TagButtonHelp, names::TagButtonZoom}) {
        EXPECT_EQ(all(tag), 1u) << tag;
    }
    size_t named = 0;
    f.E->ForEachObject(
        [&](Object& o) { named += o.Name() == names::TextBubblesCount || o.Name() == names::EventSystem; }, true);
    EXPECT_EQ(named, 2u);
}

}  // namespace
}  // namespace tandrel
