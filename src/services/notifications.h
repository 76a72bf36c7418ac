// Keeps eight weekly reminders scheduled with the platform's notification service while the
// player is away. Every focus loss cancels the whole set and schedules it again, counted from
// the last focus gain, so a player who comes back within a week never sees one. None for
// players who have won every level; none at all on iOS and for the culture names listed in
// NotifEnabled (the component removes itself when it is created).
#pragma once

#include <string>

#include "engine/component.h"
#include "platform/date_time.h"
#include "platform/notifications.h"

namespace tandrel {

class Notifications : public Component {
    TANDREL_COMPONENT(Notifications)
public:
    NotificationChannel NChannel;
    // The base reminders are counted from: the start, then every focus gain.
    LocalDateTime GetFocusAppTime;
    std::string ChanelID = "QVR";
    std::string ChanelName = "QVR Notifications";
    std::string ChanelDescription = "QVR Notifications";
    std::string PushTitle = "Tandrel";
    std::string PushText = "New levels are waiting for you!";

    // One reminder `Days` calendar days after GetFocusAppTime, on channel ChanelID.
    void SendNot(int Days);
    // Cancels every reminder of the app and, unless every level is won, schedules the eight.
    void NotificationReload();
    // False for the culture names that get no reminders; compared exactly, never parsed.
    [[nodiscard]] bool NotifEnabled() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFocus(bool gained) override;
};

}  // namespace tandrel
