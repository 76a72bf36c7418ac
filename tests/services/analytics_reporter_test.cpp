/*
 * Calls the reporter's methods on the "Services" object and compares each resulting event's name
 * and parameters with a table. Every case gets a fresh fixture, so the single event in the list
 * belongs to the call under test. Parameters are compared as text that includes their type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/analytics_reporter.h"
#include "services_fixture.h"

namespace tandrel {
namespace {

using testing::Describe;
using testing::ServicesFixture;

// The game reaches the reporter by method name (scene bindings and other folders), so the
// catalogue is checked through those names.
TEST(AnalyticsReporterCatalogue, EachCallSendsItsEventWithExactNameAndTypedParameters) {
    struct Case {
        const char* Method;
        Arg Argument;
        const char* Event;
        std::vector<std::string> Parameters;
    };
    // LevelFinish passes its number on unchanged, while InfoPanelShow takes an index from zero and
    // reports it plus one: 0 becomes 1 and 41 becomes 42. The empty argument stands for methods
    // that take none.
    const std::vector<Case> cases{
        {"LevelFinish", 1, "level_end", {"level=int:1"}},
        {"LevelFinish", 748, "level_end", {"level=int:748"}},
        {"LevelFinish10", {}, "Level_10", {}},
        {"LevelFinishAll", {}, "Game_Complete", {}},
        {"InfoPanelShow", 0, "Info_Show", {"level=int:1"}},
        {"InfoPanelShow", 41, "Info_Show", {"level=int:42"}},
        {"DebugPanelShow", {}, "DEBUG_PANEL_SHOW", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Method);
        ServicesFixture f;
        f.Load("Services");
        auto* reporter = f.Find<AnalyticsReporter>("Services");
        ASSERT_NE(reporter, nullptr);
        ASSERT_TRUE(reporter->Call(c.Method, c.Argument));
        ASSERT_EQ(f.Analytics.Events().size(), 1U);
        EXPECT_EQ(f.Analytics.Events()[0].Name, c.Event);
        EXPECT_EQ(Describe(f.Analytics.Events()[0].Parameters), c.Parameters);
    }
}

TEST(AnalyticsReporterCatalogue, InfoPanelShowAtTheTopOfTheIntRangeDoesNotWrap) {
    ServicesFixture f;
    f.Load("Services");
    // The largest 32-bit int plus one is 2147483648, which fits only if the addition is done in a
    // wider type. Added as int it would overflow, which is undefined behaviour.
    f.Find<AnalyticsReporter>("Services")->InfoPanelShow(2147483647);
    ASSERT_EQ(f.Analytics.Events().size(), 1U);
    EXPECT_EQ(Describe(f.Analytics.Events()[0].Parameters), std::vector<std::string>{"level=int:2147483648"});
}

}  // namespace
}  // namespace tandrel
