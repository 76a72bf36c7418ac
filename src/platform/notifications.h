// The platform's local notification service.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"

namespace tandrel {

enum class Importance { None, Low, Default, High };

// How the stores, their listings and the simulator's dump spell an importance: "none", "low",
// "default", "high".
constexpr const char* ImportanceName(Importance importance) {
    switch (importance) {
        case Importance::None:
            return "none";
        case Importance::Low:
            return "low";
        case Importance::Default:
            return "default";
        case Importance::High:
            return "high";
    }
    return "default";
}

// The importance ImportanceName spells so; nothing for any other text.
constexpr std::optional<Importance> ImportanceFromName(std::string_view name) {
    for (const Importance importance : {Importance::None, Importance::Low, Importance::Default, Importance::High}) {
        if (name == ImportanceName(importance)) return importance;
    }
    return std::nullopt;
}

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
