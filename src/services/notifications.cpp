#include "services/notifications.h"

#include <array>
#include <string_view>

#include "engine/engine.h"
#include "state/core.h"

namespace tandrel {

// The channel and reminder texts are fixed in the component, not set by the scene.
const TypeInfo& Notifications::StaticType() {
    static const TypeInfo info = TypeBuilder<Notifications>("Notifications")
                                     .Method("SendNot", &Notifications::SendNot)
                                     .Method("NotificationReload", &Notifications::NotificationReload)
                                     .Build();
    return info;
}

namespace {

constexpr std::array<std::string_view, 6> kCulturesWithoutReminders{"ar", "ar_AA", "ar_AR", "ar_EG", "th", "th_TH"};
constexpr std::array<int, 8> kReminderDays{7, 14, 21, 28, 35, 42, 49, 56};
constexpr const char* kSmallIcon = "icon_48";
constexpr const char* kLargeIcon = "icon_192";

}  // namespace

bool Notifications::NotifEnabled() const {
    const std::string culture = GetEngine().Host().CultureName();
    for (std::string_view name : kCulturesWithoutReminders) {
        if (culture == name) return false;
    }
    return true;
}

void Notifications::OnCreate() {
    if (!NotifEnabled() || Core::OS == "IOS") {
        GetEngine().RemoveComponent(*this);
        return;
    }
    // A focus loss can arrive in the very frame the component would start, before OnStart:
    // count from creation then rather than from a default date long past.
    GetFocusAppTime = GetEngine().Host().LocalNow();
}

void Notifications::OnStart() {
    NChannel = NotificationChannel{};
    NChannel.Id = ChanelID;
    NChannel.Name = ChanelName;
    NChannel.Description = ChanelDescription;
    NChannel.Level = Importance::High;
    if (INotificationService* service = GetEngine().GetPlatform().Notifications) service->RegisterChannel(NChannel);
    GetFocusAppTime = GetEngine().Host().LocalNow();
}

void Notifications::OnFocus(bool gained) {
    if (gained) {
        GetFocusAppTime = GetEngine().Host().LocalNow();
    } else {
        NotificationReload();
    }
}

void Notifications::NotificationReload() {
    INotificationService* service = GetEngine().GetPlatform().Notifications;
    if (service == nullptr) return;
    service->CancelAll();
    if (GetEngine().Settings().GetInt(keys::Progress, 0) > Core::AllLevelCount) return;
    for (int days : kReminderDays) SendNot(days);
}

void Notifications::SendNot(int Days) {
    INotificationService* service = GetEngine().GetPlatform().Notifications;
    if (service == nullptr) return;
    // A game left open for more than a week, or a clock moved forward, would put the reminder
    // in the past: then the reminders count from now, the moment the player leaves.
    const LocalDateTime now = GetEngine().Host().LocalNow();
    if (GetFocusAppTime.AddDays(Days).SecondsSinceEpoch() < now.SecondsSinceEpoch()) GetFocusAppTime = now;
    Notification note;
    note.Title = PushTitle;
    note.Text = GetEngine().Shown(PushText);  // in the player's language
    note.SmallIcon = kSmallIcon;
    note.LargeIcon = kLargeIcon;
    note.FireTime = GetFocusAppTime.AddDays(Days);
    service->Send(note, ChanelID);
}

}  // namespace tandrel
