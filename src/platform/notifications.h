// The platform's local notification service.
#pragma once

#include <string>

#include "platform/date_time.h"

namespace tandrel {

enum class Importance { None, Low, Default, High };

// With only its strings filled in, a channel has default importance and its four switches off.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    Importance Level = Importance::Default;
    bool CanBypassDnd = false;
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
};

struct Notification {
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    // Local wall-clock time without a zone; left unset it is LocalDateTime's default,
    // 2000-01-01T00:00:00.
    LocalDateTime FireTime;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The channel is given by id, apart from the notification, so the same Notification can be
    // sent on different channels.
    virtual void Send(const Notification& notification, const std::string& channelId) = 0;
    // Cancels every notification of the app, scheduled and shown.
    virtual void CancelAll() = 0;
};

}  // namespace tandrel
