// The page's localStorage, under the stores of the web host (hosts/web/web_storage.h).
#pragma once

#include <optional>
#include <string>

#include "hosts/web/web_storage.h"
#include "platform/result.h"

namespace tandrel {

// A read or a write that the browser refuses (storage switched off, the quota full) is a
// failure with its reason.
class WebLocalStorage : public IWebStorage {
public:
    Result<std::optional<std::string>> Get(const std::string& key) override;
    Result<void> Set(const std::string& key, const std::string& value) override;
    Result<void> Remove(const std::string& key) override;
};

}  // namespace tandrel
