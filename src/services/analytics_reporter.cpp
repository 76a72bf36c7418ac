/*
 * Turns each game event into one call to the analytics service, through Send for a bare name or
 * SendLevel for a name with a level number. Where the platform has no analytics service, both drop
 * the event silently, so callers need no check of their own.
 */
#include "services/analytics_reporter.h"

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "platform/analytics.h"

namespace tandrel {

const TypeInfo& AnalyticsReporter::StaticType() {
    static const TypeInfo info = TypeBuilder<AnalyticsReporter>("AnalyticsReporter")
                                     .Method("LevelFinish", &AnalyticsReporter::LevelFinish)
                                     .Method("LevelFinish10", &AnalyticsReporter::LevelFinish10)
                                     .Method("LevelFinishAll", &AnalyticsReporter::LevelFinishAll)
                                     .Method("InfoPanelShow", &AnalyticsReporter::InfoPanelShow)
                                     .Method("DebugPanelShow", &AnalyticsReporter::DebugPanelShow)
                                     .Build();
    return info;
}

void AnalyticsReporter::Send(const char* name) {
    if (IAnalyticsService* analytics = GetEngine().GetPlatform().Analytics) analytics->LogEvent(name);
}

void AnalyticsReporter::SendLevel(const char* name, int64_t level) {
    IAnalyticsService* analytics = GetEngine().GetPlatform().Analytics;
    if (analytics == nullptr) return;
    // The level always travels as an integer, never as text.
    const std::vector<AnalyticsParameter> parameters{{analytics_names::kParameterLevel, level}};
    analytics->LogEvent(name, parameters);
}

// The level goes out unchanged, unlike in InfoPanelShow, so the caller must pass a number that
// already counts from 1.
void AnalyticsReporter::LevelFinish(int LevelN) { SendLevel(analytics_names::kEventLevelEnd, LevelN); }

void AnalyticsReporter::LevelFinish10() { Send("Level_10"); }

void AnalyticsReporter::LevelFinishAll() { Send("Game_Complete"); }

// Pictures count from 0 and levels from 1, so picture 0 is sent as level 1. Widening before the
// addition keeps even the largest int from overflowing.
void AnalyticsReporter::InfoPanelShow(int LevelN) { SendLevel("Info_Show", static_cast<int64_t>(LevelN) + 1); }

void AnalyticsReporter::DebugPanelShow() { Send("DEBUG_PANEL_SHOW"); }

}  // namespace tandrel
