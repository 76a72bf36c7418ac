// The web host's parts that need no browser, built for the page and natively (tests/hosts/web):
// the settings, the analytics outbox and the reminder schedule over a key-value storage (the
// page's localStorage), the pacing of game frames on the page's animation frames, and the
// pinch that Ctrl+wheel makes.
//
// Each store keeps its value as JSON under one key and writes it whole; a storage write is
// complete when it returns. A stored value that does not read back is reported, moved aside
// under the key plus ".damaged" and replaced by a fresh one. A write the storage refuses (its
// quota is full) is an error line, and the value stored before stays as it was.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "platform/analytics.h"
#include "platform/date_time.h"
#include "platform/host.h"
#include "platform/notifications.h"
#include "platform/result.h"
#include "platform/settings_store.h"

namespace tandrel {

using WebLogFn = std::function<void(LogLevel, std::string_view)>;

// Values by key, as the page's localStorage holds them.
class IWebStorage {
public:
    virtual ~IWebStorage() = default;
    // The value under a key, nullopt when there is none, a failure when it cannot be read.
    virtual Result<std::optional<std::string>> Get(const std::string& key) = 0;
    // A failure when the write is refused; the value stored before then stays.
    virtual Result<void> Set(const std::string& key, const std::string& value) = 0;
};

// Settings: one JSON object of integers and strings.
class WebSettingsStore : public ISettingsStore {
public:
    static constexpr const char* kKey = "tandrel.settings";
    WebSettingsStore(IWebStorage& storage, WebLogFn log, std::string key = kKey);
    [[nodiscard]] bool Has(std::string_view key) const override;
    [[nodiscard]] int GetInt(std::string_view key, int fallback) const override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;
    void Clear() override;

private:
    void Write();
    struct Value {
        bool IsInt = false;
        int Int = 0;
        std::string String;
    };
    IWebStorage& storage_;
    WebLogFn log_;
    std::string key_;
    std::map<std::string, Value, std::less<>> values_;
};

// Analytics events, one JSON line each, oldest first, in the desktop outbox's export form:
//   {"time":"2024-03-01T10:00:00","name":"level_end","params":[["level","int",7]]}
// Every event is kept, as the desktop's outbox keeps them all, for as long as the storage takes
// them: an event the quota refuses is not kept (one error line until a write succeeds again),
// and those before it stay. While collection is off, events are dropped.
class WebAnalyticsOutbox : public IAnalyticsService {
public:
    static constexpr const char* kKey = "tandrel.analytics";
    using LocalClockFn = std::function<LocalDateTime()>;
    WebAnalyticsOutbox(IWebStorage& storage, LocalClockFn clock, WebLogFn log, std::string key = kKey);
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    // The stored lines, oldest first.
    [[nodiscard]] const std::string& Lines() const { return lines_; }

private:
    IWebStorage& storage_;
    LocalClockFn clock_;
    WebLogFn log_;
    std::string key_;
    std::string lines_;
    bool enabled_ = true;
    bool full_ = false;  // the last write was refused: said once
};

// The reminder channels and the scheduled reminders, kept as the desktop keeps them (a page
// cannot raise notifications while it is closed): one JSON object
//   {"channels":[{"id":..,"name":..,"description":..,"importance":"high",...}],
//    "scheduled":[{"channel":..,"title":..,"text":..,"small_icon":..,"large_icon":..,
//                  "fire":"2024-03-01T10:00:00"}]}
// Registering a channel id again replaces its record in its place; CancelAll empties the
// schedule and keeps the channels. A refused write keeps the change for the next write.
class WebNotificationSchedule : public INotificationService {
public:
    static constexpr const char* kKey = "tandrel.reminders";
    WebNotificationSchedule(IWebStorage& storage, WebLogFn log, std::string key = kKey);
    void RegisterChannel(const NotificationChannel& channel) override;
    void Send(const Notification& notification, const std::string& channelId) override;
    void CancelAll() override;

    struct Scheduled {
        Notification Note;
        std::string Channel;
    };
    [[nodiscard]] const std::vector<NotificationChannel>& Channels() const { return channels_; }
    [[nodiscard]] const std::vector<Scheduled>& ScheduledNotes() const { return scheduled_; }

private:
    void Write();
    IWebStorage& storage_;
    WebLogFn log_;
    std::string key_;
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
};

// Game frames on the page's animation frames, which come at the display's rate: a frame is due
// once a period of the game's frame rate has passed since the last one was due (a little early
// counts as on time), and advances the game clock by the time since the last one (at most a
// third of a second: a page in the background gets no frames, and comes back where it was).
class FramePacer {
public:
    [[nodiscard]] bool Due(double now, int framesPerSecond) const;
    // A game frame runs now: the seconds it advances the clock by.
    double Advance(double now, int framesPerSecond);

private:
    double last_ = -1;
    double due_ = -1;
};

// Whether a key press's key value (the browser's KeyboardEvent.key) types one character into a
// text field: one printable Unicode character ("a", "Ж", " "), not a named key ("Shift",
// "ArrowLeft", "Dead", "Backspace").
bool IsTypedCharacter(std::string_view key);

// Ctrl+wheel as a pinch, as on the desktop: two made-up fingers go down about the cursor at the
// first turn, spread or close by a factor per notch in the frames after, and lift once the
// wheel has rested for a while.
class WheelPinch {
public:
    static constexpr float kStartDistance = 200;
    static constexpr float kStepFactor = 1.15f;
    static constexpr double kRestSeconds = 0.25;
    static constexpr int kFingerA = 100;
    static constexpr int kFingerB = 101;

    // A Ctrl+wheel turn by `notches` (up is positive) at `at`: the fingers' events to send now.
    std::vector<PointerEvent> Turn(Vec2 at, float notches, double now);
    // After each frame's events: the fingers' moves or lifts.
    std::vector<PointerEvent> EndEvents(double now);
    [[nodiscard]] bool Active() const { return active_; }
    [[nodiscard]] float Distance() const { return distance_; }

private:
    [[nodiscard]] std::vector<PointerEvent> Fingers(PointerEvent::Kind kind) const;
    bool active_ = false;
    bool wentDown_ = false;
    Vec2 centre_;
    float distance_ = kStartDistance;
    float pendingSteps_ = 0;
    double lastTurn_ = 0;
};

}  // namespace tandrel
