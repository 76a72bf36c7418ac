// Sends the level and debug-panel analytics events; `Gameplay` and `Menu` reach it through
// their `AnalyticsObject`.
#pragma once

#include "engine/component.h"

namespace tandrel {

class AnalyticsReporter : public Component {
    TANDREL_COMPONENT(AnalyticsReporter)
public:
    void LevelFinish(int LevelN);
    void LevelFinish10();
    void LevelFinishAll();
    void InfoPanelShow(int LevelN);
    void DebugPanelShow();
};

}  // namespace tandrel
