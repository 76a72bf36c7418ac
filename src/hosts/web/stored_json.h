// What the web host's stores share in reading and writing their JSON values.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/web/web_storage.h"

namespace tandrel {

namespace stored_json {

using nlohmann::json;

// How many copies of damaged values a key keeps aside: key + ".damaged" the newest, then
// key + ".damaged.2" and so on; the oldest copy goes when one more comes.
inline constexpr int kDamagedCopies = 4;

// The value as one line of JSON (bad UTF-8 replaced, never thrown over).
std::string Dump(const json& value);

// The name of the n-th newest damaged copy of `key` (n from 1).
std::string DamagedKey(const std::string& key, int n);

// Keeps `text` aside as the newest damaged copy of `key`, the older copies moved one place on
// (kDamagedCopies of them at most). Returns the name it is kept under; a refused write is an
// error line.
std::string KeepAside(IWebStorage& storage, const WebLogFn& log, const std::string& key, const std::string& text);

// The stored value under `key`, or nothing: none stored, or one that does not read back (`read`
// says false), which is then reported and kept aside (KeepAside). `what` names the store in
// the lines.
std::optional<std::string> ReadStored(IWebStorage& storage, const WebLogFn& log, const std::string& key,
                                      const char* what, const std::function<bool(const std::string&)>& read);

// An integer that fits an int; nothing for any other value.
std::optional<int> IntOf(const json& value);

// Whether `object` has a string field `name`.
bool IsStringField(const json& object, const char* name);

}  // namespace stored_json

}  // namespace tandrel
