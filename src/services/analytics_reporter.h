// Sends the level and debug-panel analytics events; `Gameplay` and `Menu` reach it through
// their `AnalyticsObject`. It keeps no state: each event goes to the service at once.
#pragma once

#include <cstdint>

#include "engine/component.h"

namespace tandrel {

class AnalyticsReporter : public Component {
    TANDREL_COMPONENT(AnalyticsReporter)
public:
    // The level-end event; `LevelN` is already the level as the player sees it.
    void LevelFinish(int LevelN);
    // "Level_10": progress has just reached the eleventh level.
    void LevelFinish10();
    // "Game_Complete": every level has been won; the caller sends it once per installation.
    void LevelFinishAll();
    // "Info_Show" for the picture number `LevelN`, sent as the level the player sees.
    void InfoPanelShow(int LevelN);
    // "DEBUG_PANEL_SHOW": the hidden debug panel has been opened.
    void DebugPanelShow();

private:
    void Send(const char* name);
    void SendLevel(const char* name, int64_t level);
};

}  // namespace tandrel
