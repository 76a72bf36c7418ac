// Values by key, as the page's localStorage holds them: what the web host's stores
// (WebSettingsStore, WebAnalyticsOutbox, WebNotificationSchedule) keep their values in.
//
// Each store keeps its value as JSON under its own keys; a storage write is complete when it
// returns. Another tab of the same page may write the same keys between two of ours, so a
// store reads what is stored before it writes and merges its own changes into it. A stored
// value that does not read back is reported and kept aside (stored_json::KeepAside), never
// lost. A write the storage refuses (its quota is full) is an error line, the value stored
// before stays as it was, and the change is kept to be stored later.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/result.h"

namespace tandrel {

using WebLogFn = std::function<void(LogLevel, std::string_view)>;
// Told the reason when a store's write is refused, so that the page can say so.
using WebRefusedFn = std::function<void(const std::string& reason)>;

// Values by key, as the page's localStorage holds them.
class IWebStorage {
public:
    virtual ~IWebStorage() = default;
    // The value under a key, nullopt when there is none, a failure when it cannot be read.
    virtual Result<std::optional<std::string>> Get(const std::string& key) = 0;
    // A failure when the write is refused; the value stored before then stays.
    virtual Result<void> Set(const std::string& key, const std::string& value) = 0;
    // Removes a key (none there is no failure).
    virtual Result<void> Remove(const std::string& key) = 0;
};

}  // namespace tandrel
