// The page's analytics outbox in its key-value storage (built natively too, for its tests).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hosts/web/web_storage.h"
#include "platform/analytics.h"
#include "platform/date_time.h"

namespace tandrel {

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

}  // namespace tandrel
