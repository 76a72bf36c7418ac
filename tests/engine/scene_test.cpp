// Scene loads: at the end of the frame or, asynchronously, of the next one; survivors; the new
// scene's references between its roots; a missing or broken scene leaves the old one alone.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "recorder.h"
#include "support/engine_fixture.h"

namespace tandrel {
namespace {

using testing::Journal;
using testing::Recorder;
using Lines = std::vector<std::string>;

// Writes three small scene files into a temporary folder, loads them in an engine and checks when
// the old objects leave, which stay and what is logged on failure. Scenes writes the files, then
// makes the engine on that folder and registers Recorder, which the files name by type; this has
// to precede the first load. Loader serves as the running scene and Menu mostly as its successor.
// The recorders inside the scenes note their lifecycle in the journal, which gives the order of a
// change.
struct Scenes {
    testing::TempDir Content;
    std::unique_ptr<testing::EngineFixture> F;
    Scenes() {
        Content.Write("scenes/Loader.json", R"({ "objects": [
            { "name": "LoaderCanvas", "components": [ { "type": "Recorder", "Label": "loader" } ] },
            { "name": "AdsController", "survivesSceneLoad": true,
              "components": [ { "type": "Recorder", "Label": "ads" } ] } ] })");
        // The menu's first root refers into its second one.
        Content.Write("scenes/Menu.json", R"({ "objects": [
            { "name": "CanvasMenu", "components": [ { "type": "Recorder", "Label": "menu",
                                                      "Target": "CanvasGameplay/PanelWin" } ] },
            { "name": "CanvasGameplay", "children": [ { "name": "PanelWin", "tag": "win" } ] } ] })");
        // Well-formed JSON whose component type is not registered, so it fails on its content and
        // not on its syntax.
        Content.Write("scenes/Broken.json",
                      R"({ "objects": [ { "name": "X", "components": [ { "type": "Nope" } ] } ] })");
        F = std::make_unique<testing::EngineFixture>(Content.Path());
        F->E->Types().Register<Recorder>();
    }
};

TEST(SceneLoads, ALoadTakesEffectAtTheEndOfTheFrameAndSurvivorsStay) {
    Scenes s;
    Journal journal;
    // Loads at once, before any frame, which is why the first lines below carry frame 0.
    ASSERT_TRUE(s.F->E->LoadSceneNow("Loader"));
    EXPECT_EQ(s.F->E->SceneName(), "Loader");
    s.F->Frames(1);
    s.F->E->LoadScene("Menu");
    // The request alone changes nothing; the old scene lives through the coming frame.
    EXPECT_NE(s.F->E->Find("LoaderCanvas"), nullptr);
    // The first of these frames ends with the change, the second lets the new scene start.
    s.F->Frames(2);
    EXPECT_EQ(s.F->E->SceneName(), "Menu");
    EXPECT_EQ(s.F->E->Find("LoaderCanvas"), nullptr);
    EXPECT_NE(s.F->E->Find("AdsController"), nullptr);
    // The old scene is disabled and destroyed before the new one is created, all in frame 2. The
    // surviving "ads" gets neither a disable nor a second create, and "menu" starts one frame
    // after its creation.
    EXPECT_EQ(journal.Lines(), (Lines{"loader:create@0", "loader:enable@0", "ads:create@0", "ads:enable@0",
                                      "loader:start@1", "ads:start@1", "loader:disable@2", "loader:destroy@2",
                                      "menu:create@2", "menu:enable@2", "menu:start@3"}));
}

TEST(SceneLoads, AnAsynchronousLoadCompletesInTheNextFrame) {
    Scenes s;
    ASSERT_TRUE(s.F->E->LoadSceneNow("Loader"));
    s.F->E->LoadSceneAsync("Menu");
    s.F->Frames(1);
    // One frame later than LoadScene: the frame after the request still ends with the old scene.
    EXPECT_EQ(s.F->E->SceneName(), "Loader");
    EXPECT_NE(s.F->E->Find("LoaderCanvas"), nullptr);
    s.F->Frames(1);
    EXPECT_EQ(s.F->E->SceneName(), "Menu");
    EXPECT_EQ(s.F->E->Find("LoaderCanvas"), nullptr);
}

TEST(SceneLoads, ReferencesBetweenRootsLeadToTheLoadedObjects) {
    Scenes s;
    ASSERT_TRUE(s.F->E->LoadSceneNow("Menu"));
    const auto* menu = s.F->E->Find("CanvasMenu")->GetComponent<Recorder>();
    ASSERT_NE(menu->Target.Get(), nullptr);
    // The path names a root that comes later in the file, so it can be resolved only once both
    // roots exist. The tag finds the same object without using the reference.
    EXPECT_EQ(menu->Target.Get(), s.F->E->FindWithTag("win"));
    EXPECT_TRUE(menu->Target->Live());
}

TEST(SceneLoads, AMissingOrBrokenSceneLeavesTheCurrentOneAsItIs) {
    // No such file, an unknown component type, and a path that climbs with ".." though a Menu
    // scene exists.
    for (const char* name : {"Nowhere", "Broken", "../scenes/Menu"}) {
        // Made anew for each name, so the log line must come from this very load.
        Scenes s;
        ASSERT_TRUE(s.F->E->LoadSceneNow("Loader"));
        s.F->E->LoadScene(name);
        s.F->Frames(1);
        EXPECT_EQ(s.F->E->SceneName(), "Loader") << name;
        EXPECT_NE(s.F->E->Find("LoaderCanvas"), nullptr) << name;
        EXPECT_TRUE(s.F->LogHas(std::string("scene ") + name + " could not be loaded")) << name;
    }
}

}  // namespace
}  // namespace tandrel
