// The page's settings in its key-value storage (built natively too, for its tests).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "hosts/web/web_storage.h"
#include "platform/settings_store.h"

namespace tandrel {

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

}  // namespace tandrel
