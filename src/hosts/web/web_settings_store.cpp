#include "hosts/web/web_settings_store.h"

#include <utility>
#include <variant>

#include "hosts/web/stored_json.h"

namespace tandrel {

using stored_json::Dump;
using stored_json::IntOf;
using stored_json::json;
using stored_json::ReadStored;

WebSettingsStore::WebSettingsStore(IWebStorage& storage, WebLogFn log, std::string key)
    : storage_(storage), log_(std::move(log)), key_(std::move(key)) {
    std::map<std::string, Value, std::less<>> read;
    const auto parse = [&](const std::string& text) {
        const json parsed = json::parse(text, nullptr, false);
        if (!parsed.is_object()) return false;
        for (const auto& [name, value] : parsed.items()) {
            if (const std::optional<int> i = IntOf(value)) {
                read[name] = {true, *i, {}};
            } else if (value.is_string()) {
                read[name] = {false, 0, value.get<std::string>()};
            } else {
                return false;
            }
        }
        return true;
    };
    const std::optional<std::string> stored = ReadStored(storage_, log_, key_, "the settings", parse);
    if (stored) {
        values_ = std::move(read);
    } else if (storage_.Get(key_).value_or(std::nullopt)) {
        Write();  // the damaged value is replaced by the fresh settings
    }
}

bool WebSettingsStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

int WebSettingsStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.IsInt ? it->second.Int : fallback;
}

std::string WebSettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    return it != values_.end() && !it->second.IsInt ? it->second.String : std::string(fallback);
}

void WebSettingsStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = {true, value, {}};
    Write();
}

void WebSettingsStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = {false, 0, std::string(value)};
    Write();
}

void WebSettingsStore::Delete(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    Write();
}

void WebSettingsStore::Clear() {
    values_.clear();
    Write();
}

void WebSettingsStore::Write() {
    json all = json::object();
    for (const auto& [name, value] : values_) {
        if (value.IsInt) {
            all[name] = value.Int;
        } else {
            all[name] = value.String;
        }
    }
    if (Result<void> written = storage_.Set(key_, Dump(all)); !written && log_) {
        log_(LogLevel::Error, "the settings could not be stored in localStorage \"" + key_ + "\": " + written.error() +
                                  "; kept to be stored at the next change");
    }
}

}  // namespace tandrel
