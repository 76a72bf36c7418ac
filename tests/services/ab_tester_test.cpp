/*
 * Runs the "Services" scene on the headless engine and checks which test group ends up in the
 * settings under "FirstTest" and which analytics events go out. StartAndDecide loads a scene and
 * runs just enough frames for the decision, after which the tests read the stored settings and the
 * recorded events. What has to be known at the decision, such as "Progress", a stored group or the
 * random seed, is put in before the scene loads. A further start of the app is played by a new
 * fixture that is given stored settings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/ab_tester.h"
#include "services_fixture.h"

namespace tandrel {
namespace {

using testing::ServicesFixture;

// The decision is taken 0.5 s after the start: 16 frames after loading at 30 frames a second.
constexpr int kFramesUntilDecided = 16;

void StartAndDecide(ServicesFixture& f, const std::string& scene = "Services") {
    f.Load(scene);
    f.Frames(kFramesUntilDecided);
}

TEST(ABtesterNewPlayer, GetsOneStoredGroupAndOneEventNamedAfterIt) {
    ServicesFixture f;
    f.Settings.SetInt("Progress", 0);
    f.Load("Services");
    // Stopping one frame short pins the moment of the decision: a group stored on frame 15 or
    // earlier fails the check below, and one stored later than frame 16 fails the assertion after
    // the next frame.
    f.Frames(kFramesUntilDecided - 1);
    EXPECT_FALSE(f.Settings.Has("FirstTest"));  // just before the half second
    f.Frames(1);

    ASSERT_TRUE(f.Settings.Has("FirstTest"));
    const std::string group = f.Settings.GetString("FirstTest", "");
    EXPECT_TRUE(group == "A" || group == "B") << group;
    f.Run(2);
    EXPECT_EQ(f.EventNames(), std::vector<std::string>{"FirstTest_" + group});
    EXPECT_TRUE(f.Analytics.Events()[0].Parameters.empty());

    // The next start of the app: the group is known, nothing is sent again.
    ServicesFixture next;
    // Only the settings pass to the next start. The new fixture has its own empty event list, so
    // an event found there could only come from this second start.
    next.Settings = f.Settings;
    StartAndDecide(next);
    next.Run(1);
    EXPECT_TRUE(next.Analytics.Events().empty());
    EXPECT_EQ(next.Settings.GetString("FirstTest", ""), group);
}

TEST(ABtesterNewPlayer, BothGroupsAreDrawn) {
    std::set<std::string> seen;
    // The loop ends as soon as two different values were seen. A run that stored nothing adds the
    // empty string, which makes the comparison with A and B fail.
    for (uint64_t seed = 1; seed <= 12 && seen.size() < 2; ++seed) {
        ServicesFixture f;
        f.Host.SeedRandom(seed);
        f.Settings.SetInt("Progress", 0);
        StartAndDecide(f);
        seen.insert(f.Settings.GetString("FirstTest", ""));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
}

// Everyone but a new player: nothing is stored and nothing is sent, at this start and the next.
TEST(ABtesterOthers, StoredStateDecidesAndNothingIsWrittenOrSent) {
    struct Case {
        const char* Label;
        std::optional<int> Progress;
        std::optional<std::string> Stored;
    };
    const std::vector<Case> cases{
        {"already won a level", 12, std::nullopt},
        {"menu has not started yet", std::nullopt, std::nullopt},
        {"in a known group", 0, "B"},
        {"in a group no longer run", 0, "C"},
        {"in a group no longer run, later levels", 30, "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        testing::MapSettingsStore stored;
        // An empty optional leaves the key out altogether, so a missing "Progress" is a different
        // case from a stored 0.
        if (c.Progress) stored.SetInt("Progress", *c.Progress);
        if (c.Stored) stored.SetString("FirstTest", *c.Stored);
        for (int start = 0; start < 2; ++start) {
            ServicesFixture f;
            f.Settings = stored;
            StartAndDecide(f);
            f.Run(1);
            EXPECT_TRUE(f.Analytics.Events().empty());
            EXPECT_EQ(f.Settings.Has("FirstTest"), c.Stored.has_value());
            if (c.Stored) {
                EXPECT_EQ(f.Settings.GetString("FirstTest", ""), *c.Stored);
            }
            EXPECT_FALSE(f.AnyErrorLine());
        }
    }
}

TEST(ABtesterMisconfigured, NoGroupsAssignsNothingAndSaysWhy) {
    ServicesFixture f;
    // Progress 0 with no stored group makes this a new player, so the scene's lack of groups is
    // what prevents the assignment.
    f.Settings.SetInt("Progress", 0);
    StartAndDecide(f, "AbNoGroups");
    EXPECT_FALSE(f.Settings.Has("FirstTest"));
    EXPECT_TRUE(f.Analytics.Events().empty());
    EXPECT_TRUE(f.LogHas("no groups in AB_stats"));
}

}  // namespace
}  // namespace tandrel
