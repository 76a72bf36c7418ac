/*
 * Reads stored JSON text and puts damaged text out of the way. ReadStored fetches a value and lets
 * the caller's `read` judge it; when that says no, KeepAside copies the text under a damaged name.
 * The key itself is left as it was, so a caller that wants a fresh value there must write one.
 */
#include "hosts/web/stored_json.h"

#include <cstdint>
#include <limits>

namespace tandrel {

namespace stored_json {

// An indent of -1 gives no line breaks, and a newline inside a string is escaped, so the result
// can be one entry in a text split at newlines.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string DamagedKey(const std::string& key, int n) {
    return n <= 1 ? key + ".damaged" : key + ".damaged." + std::to_string(n);
}

std::string KeepAside(IWebStorage& storage, const WebLogFn& log, const std::string& key, const std::string& text) {
    // The older copies move one place on, the oldest first, so that none is written over.
    for (int n = kDamagedCopies - 1; n >= 1; --n) {
        // With four copies allowed, n runs 3, 2, 1: copy 3 goes over copy 4, then 2 to 3 and 1 to
        // 2, before `text` takes the first name.
        Result<std::optional<std::string>> older = storage.Get(DamagedKey(key, n));
        if (!older || !older->has_value()) continue;
        if (Result<void> moved = storage.Set(DamagedKey(key, n + 1), **older); !moved && log) {
            log(LogLevel::Error,
                "an older damaged value could not be moved to \"" + DamagedKey(key, n + 1) + "\": " + moved.error());
        }
    }
    std::string aside = DamagedKey(key, 1);
    if (Result<void> kept = storage.Set(aside, text); !kept && log) {
        log(LogLevel::Error, "the damaged value could not be kept as \"" + aside + "\": " + kept.error());
    }
    return aside;
}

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
    if (log) {
        log(LogLevel::Error, std::string(what) + " in localStorage \"" + key + "\" are damaged: kept as \"" +
                                 DamagedKey(key, 1) + "\", starting with fresh ones");
    }
    KeepAside(storage, log, key, text);
    return std::nullopt;
}

std::optional<int> IntOf(const json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    // Unsigned values are compared as uint64_t first: read as int64_t, 18446744073709551615 would
    // turn into -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    const auto i = value.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
}

// False too when `object` is not a JSON object, as find then gives end().
bool IsStringField(const json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string();
}

}  // namespace stored_json

}  // namespace tandrel
