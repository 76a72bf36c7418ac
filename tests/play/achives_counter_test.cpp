// The seconds counter behind the pace of a level.
#include <gtest/gtest.h>

#include "play/achives_counter.h"
#include "state/core.h"

#include "play_aids_fixture.h"

namespace tandrel {
namespace {

TEST_F(PlayAids, SecondsCounterCountsWholeSeconds) {
    Core::AchivesTimer = 7;
    Core::AchivesTimerSumm = 9;
    f.E->CreateRoot("Counter").AddComponent<AchivesCounter>();
    f.Frames(1);
    EXPECT_EQ(Core::AchivesTimer, 0);
    EXPECT_EQ(Core::AchivesTimerSumm, 0);
    f.Run(0.95);
    EXPECT_EQ(Core::AchivesTimer, 0);
    f.Run(0.1);
    EXPECT_EQ(Core::AchivesTimer, 1);
    f.Run(3);
    EXPECT_EQ(Core::AchivesTimer, 4);
}

}  // namespace
}  // namespace tandrel
