// What the web host's stores share in reading and writing their JSON values.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

#include "hosts/web/web_storage.h"

namespace tandrel {

namespace stored_json {

using nlohmann::json;

// The value as one line of JSON (bad UTF-8 replaced, never thrown over).
std::string Dump(const json& value);

// The stored value under `key`, or nothing: none stored, or one that does not read back (`read`
// says false), which is then reported and kept aside under key + ".damaged". `what` names the
// store in the lines.
std::optional<std::string> ReadStored(IWebStorage& storage, const WebLogFn& log, const std::string& key,
                                      const char* what, const std::function<bool(const std::string&)>& read);

// An integer that fits an int; nothing for any other value.
std::optional<int> IntOf(const json& value);

// Whether `object` has a string field `name`.
bool IsStringField(const json& object, const char* name);

}  // namespace stored_json

}  // namespace tandrel
