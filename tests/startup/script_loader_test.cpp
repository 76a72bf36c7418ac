#include <gtest/gtest.h>

#include "startup/script_loader.h"
#include "support/menu_world.h"

namespace tandrel::testing {
namespace {

class ScriptLoaderTest : public ::testing::Test {
protected:
    void Launch() { ASSERT_TRUE(W.E().LoadSceneNow(names::SceneLoader)) << W.LogText(); }
    [[nodiscard]] Object* Panel() const { return W.Obj("Loader/CanvasLoader/PanelGDPR"); }
    MenuWorld W;
};

TEST_F(ScriptLoaderTest, StartUpSetsTheFrameRateThePlatformAndStartsAnalytics) {
    W.F->Settings.SetInt(keys::CCPAStatus, 1);
    Launch();
    W.F->Frames(1);
    EXPECT_TRUE(Core::StartApp);
    EXPECT_EQ(Core::OS, "Android");
    EXPECT_EQ(W.F->Host.VSyncCount(), 0);
    EXPECT_EQ(W.F->Host.TargetFrameRate(), 30);
    EXPECT_TRUE(W.F->Host.NeverSleep());
    EXPECT_EQ(W.F->Analytics.ChecksAsked(), 1);
    // The game never waits for the check: collection is switched on when it completes.
    EXPECT_FALSE(W.F->Analytics.CollectionEnabled());
    W.F->Analytics.Pump();
    EXPECT_TRUE(W.F->Analytics.CollectionEnabled());
}

TEST_F(ScriptLoaderTest, FirstRunShowsTheConsentPanelUntilAccepted) {
    Launch();
    W.F->Run(2);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_FALSE(W.F->Settings.Has(keys::CCPAStatus));
    EXPECT_EQ(W.E().SceneName(), "Loader");

    W.Tap(*W.Obj("Loader/CanvasLoader/PanelGDPR/ButtonAccepted"));
    EXPECT_EQ(W.F->Settings.GetInt(keys::CCPAStatus, 0), 1);
    W.F->Frames(1);  // an asynchronous load completes at the end of the next frame
    EXPECT_EQ(W.E().SceneName(), "Menu");
}

TEST_F(ScriptLoaderTest, ReturningPlayerGoesOnToTheMenu20msAfterTheStartWithoutThePanel) {
    W.F->Settings.SetInt(keys::CCPAStatus, 5);  // any stored value counts
    Launch();
    W.F->Frames(1);  // t = 0.033: the start; the accept is due 0.02 s later
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_EQ(W.F->Settings.GetInt(keys::CCPAStatus, 0), 5);
    W.F->Frames(1);  // t = 0.067: the first frame at least 0.02 s after the start
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_EQ(W.F->Settings.GetInt(keys::CCPAStatus, 0), 1);
    EXPECT_EQ(W.E().SceneName(), "Loader");
    W.F->Frames(1);
    EXPECT_EQ(W.E().SceneName(), "Menu");
}

TEST_F(ScriptLoaderTest, TheMenuEnteredDirectlySendsTheAppThroughTheLoaderFirst) {
    W.F->Settings.SetInt(keys::CCPAStatus, 1);
    ASSERT_TRUE(W.E().LoadSceneNow(names::SceneMenu));
    W.F->Frames(1);
    EXPECT_EQ(W.E().SceneName(), "Loader");
    // The menu that was sent away did nothing: no first-start keys.
    EXPECT_FALSE(W.F->Settings.Has(keys::Progress));
    W.F->Run(0.2);
    EXPECT_EQ(W.E().SceneName(), "Menu");
    EXPECT_TRUE(Core::StartApp);
}

TEST_F(ScriptLoaderTest, PrivacyPolicyOpensTheConfiguredPage) {
    Launch();
    W.F->Frames(2);
    W.Tap(*W.Obj("Loader/CanvasLoader/PanelGDPR/ButtonPrivacyPolicy"));
    EXPECT_EQ(W.F->Browser.Opened(), std::vector<std::string>{"https://tandrel.test/privacy"});
}

}  // namespace
}  // namespace tandrel::testing
