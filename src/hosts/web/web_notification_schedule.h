// The page's reminder schedule in its key-value storage (built natively too, for its tests).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hosts/web/web_storage.h"
#include "platform/notifications.h"

namespace tandrel {

// The reminder channels and the scheduled reminders, kept as the desktop keeps them (a page
// cannot raise notifications while it is closed): one JSON object
//   {"channels":[{"id":..,"name":..,"description":..,"importance":"high",...}],
//    "scheduled":[{"channel":..,"title":..,"text":..,"small_icon":..,"large_icon":..,
//                  "fire":"2024-03-01T10:00:00"}]}
// Registering a channel id again replaces its record in its place; CancelAll empties the
// schedule and keeps the channels. A refused write keeps the change pending: stored with the
// next change or at Flush; the first refusal since the last good write is an error line and is
// told (OnRefused).
class WebNotificationSchedule : public INotificationService {
public:
    static constexpr const char* kKey = "tandrel.reminders";
    WebNotificationSchedule(IWebStorage& storage, WebLogFn log, std::string key = kKey);
    void RegisterChannel(const NotificationChannel& channel) override;
    void Send(const Notification& notification, const std::string& channelId) override;
    void CancelAll() override;
    // Stores a pending change; true when none is left.
    bool Flush() { return !unsaved_ || Write(); }
    [[nodiscard]] bool Unsaved() const { return unsaved_; }
    void OnRefused(WebRefusedFn told) { onRefused_ = std::move(told); }

    struct Scheduled {
        Notification Note;
        std::string Channel;
    };
    [[nodiscard]] const std::vector<NotificationChannel>& Channels() const { return channels_; }
    [[nodiscard]] const std::vector<Scheduled>& ScheduledNotes() const { return scheduled_; }

private:
    bool Write();
    IWebStorage& storage_;
    WebLogFn log_;
    std::string key_;
    WebRefusedFn onRefused_;
    bool unsaved_ = false;
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
};

}  // namespace tandrel
