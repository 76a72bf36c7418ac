// Values by key, as the page's localStorage holds them: what the web host's stores
// (WebSettingsStore, WebAnalyticsOutbox, WebNotificationSchedule) keep their values in.
//
// Each store keeps its value as JSON under one key and writes it whole; a storage write is
// complete when it returns. A stored value that does not read back is reported, moved aside
// under the key plus ".damaged" and replaced by a fresh one. A write the storage refuses (its
// quota is full) is an error line, and the value stored before stays as it was.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/result.h"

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

}  // namespace tandrel
