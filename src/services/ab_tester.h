// Puts each new player into one group of an A/B test, at random and once per installation.
// The group is stored under the test's name and reported once as the event
// TestName + "_" + group. Players who had already won a level when the test arrived stay
// outside it. The test and its groups are scene values, so a new test needs no code.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace tandrel {

class ABtester : public Component {
    TANDREL_COMPONENT(ABtester)
public:
    // The test's name, and the stored key that holds the player's group.
    std::string TestName;
    // The group names; a group is its index here.
    std::vector<std::string> AB_stats;

    // Decides the player's state 0.5 s after the start, from the stored keys.
    Routine CheckStatus();
    // Stores the group unless one is stored already; the first time, reports it.
    void PlayerStatus(int AB_Status, bool FirstTime);

    void OnStart() override;
};

}  // namespace tandrel
