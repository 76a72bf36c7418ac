// The page's analytics outbox in its key-value storage (built natively too, for its tests).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/web/web_storage.h"
#include "platform/analytics.h"
#include "platform/date_time.h"

namespace tandrel {

// Analytics events, one JSON line each, oldest first, in the desktop outbox's export form:
//   {"time":"2024-03-01T10:00:00","name":"level_end","params":[["level","int",7]]}
//
// The newest lines are under kKey (at most kChunkLines of them); a full chunk is moved whole
// under kKey + "." + its number, the numbers listed oldest first under kKey + ".chunks". An
// event is appended to what is stored under kKey now, so a write costs at most one chunk,
// and events another tab of the page stored stay. At most kMaxChunks full chunks are kept:
// past that the oldest goes, and an event kDroppedEvent (parameter "events": how many went)
// says so. An event the storage refuses is kept pending (at most kMaxPending, the oldest
// dropped and counted the same way) and stored with the next event or at Flush; the first
// refusal since the last good write is an error line and is told (OnRefused). While
// collection is off, events are dropped.
class WebAnalyticsOutbox : public IAnalyticsService {
public:
    static constexpr const char* kKey = "tandrel.analytics";
    static constexpr const char* kDroppedEvent = "outbox_dropped";
    static constexpr size_t kChunkLines = 64;
    static constexpr size_t kMaxChunks = 15;  // with the open chunk, 1024 events: about 80 KB
    static constexpr size_t kMaxPending = 256;
    using LocalClockFn = std::function<LocalDateTime()>;
    WebAnalyticsOutbox(IWebStorage& storage, LocalClockFn clock, WebLogFn log, std::string key = kKey);
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    // Stores the pending events; true when none is left.
    bool Flush();
    [[nodiscard]] size_t Pending() const { return pending_.size(); }
    void OnRefused(WebRefusedFn told) { onRefused_ = std::move(told); }

    // The stored lines, oldest first: the full chunks, then the newest.
    [[nodiscard]] std::string Lines() const;

private:
    [[nodiscard]] std::vector<int> Chunks() const;
    [[nodiscard]] std::string ChunkKey(int n) const { return key_ + "." + std::to_string(n); }
    [[nodiscard]] std::string Line(const std::string& name, const std::vector<AnalyticsParameter>& parameters) const;
    // Stores the pending events; the reason when the storage refuses them.
    Result<void> Store();
    IWebStorage& storage_;
    LocalClockFn clock_;
    WebLogFn log_;
    std::string key_;
    WebRefusedFn onRefused_;
    std::vector<std::pair<std::string, std::string>> pending_;  // name, line
    size_t dropped_ = 0;                                        // events dropped, not yet said in a stored event
    bool enabled_ = true;
    bool full_ = false;  // the last write was refused: said once
};

}  // namespace tandrel
