#include "services/ab_tester.h"

#include "engine/engine.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& ABtester::StaticType() {
    static const TypeInfo info = TypeBuilder<ABtester>("ABtester")
                                     .Field("TestName", &ABtester::TestName)
                                     .Field("AB_stats", &ABtester::AB_stats)
                                     .RoutineNamed("CheckStatus", &ABtester::CheckStatus)
                                     .Build();
    return info;
}

void ABtester::OnStart() { StartRoutine("CheckStatus"); }

Routine ABtester::CheckStatus() {
    co_await Seconds(0.5);
    ISettingsStore& settings = GetEngine().Settings();

    if (settings.Has(TestName)) {
        const std::string stored = settings.GetString(TestName);
        for (size_t i = 0; i < AB_stats.size(); ++i) {
            if (AB_stats[i] == stored) {
                PlayerStatus(static_cast<int>(i), false);
                co_return;
            }
        }
        // A group this build no longer runs: the player sits this run out, and the stored
        // key stays as it is in case the group comes back.
        co_return;
    }

    // No "Progress" yet: the menu has not had its first start; decide at a later start.
    if (!settings.Has(keys::Progress)) co_return;
    // Players who had already won a level before the test stay outside it.
    if (settings.GetInt(keys::Progress, 0) != 0) co_return;

    if (AB_stats.empty()) {
        GetEngine().LogError("ABtester: test \"" + TestName + "\" has no groups in AB_stats; no group is assigned");
        co_return;
    }
    const int group = GetEngine().RandomInt(0, static_cast<int>(AB_stats.size()));
    PlayerStatus(group, true);
}

void ABtester::PlayerStatus(int AB_Status, bool FirstTime) {
    if (AB_Status < 0 || static_cast<size_t>(AB_Status) >= AB_stats.size()) {
        GetEngine().LogError("ABtester: test \"" + TestName + "\" has no group " + std::to_string(AB_Status));
        return;
    }
    const std::string& group = AB_stats[static_cast<size_t>(AB_Status)];
    ISettingsStore& settings = GetEngine().Settings();
    if (!settings.Has(TestName)) settings.SetString(TestName, group);
    if (FirstTime) {
        if (IAnalyticsService* analytics = GetEngine().GetPlatform().Analytics) {
            analytics->LogEvent(TestName + "_" + group);
        }
    }
}

}  // namespace tandrel
