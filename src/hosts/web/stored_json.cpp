#include "hosts/web/stored_json.h"

#include <cstdint>
#include <limits>

namespace tandrel {

namespace stored_json {

std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::optional<std::string> ReadStored(IWebStorage& storage, const WebLogFn& log, const std::string& key,
                                      const char* what, const std::function<bool(const std::string&)>& read) {
    Result<std::optional<std::string>> stored = storage.Get(key);
    if (!stored) {
        if (log)
            log(LogLevel::Error, std::string(what) + " in localStorage \"" + key +
                                     "\" cannot be read: " + stored.error() + "; starting with fresh ones");
        return std::nullopt;
    }
    if (!stored->has_value()) return std::nullopt;
    const std::string& text = **stored;
    if (read(text)) return text;
    const std::string aside = key + ".damaged";
    if (log) {
        log(LogLevel::Error, std::string(what) + " in localStorage \"" + key + "\" are damaged: kept as \"" + aside +
                                 "\", starting with fresh ones");
    }
    if (Result<void> kept = storage.Set(aside, text); !kept && log) {
        log(LogLevel::Error, "the damaged value could not be kept as \"" + aside + "\": " + kept.error());
    }
    return std::nullopt;
}

std::optional<int> IntOf(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    const auto i = value.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

bool IsStringField(const json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string();
}

}  // namespace stored_json

}  // namespace tandrel
