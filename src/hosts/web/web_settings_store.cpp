/*
 * Keeps one JSON object of int and text settings in step between this tab's memory and a storage
 * key that other tabs write too. Getters answer from values_ alone. Each setter changes values_,
 * notes the change in pending_ and calls Write, which reads the key again, lays the pending
 * changes over what it finds and stores the result. A refused write leaves pending_ and cleared_
 * as they are, so the next change or Flush tries them again. Refresh does the same merge without
 * storing it.
 */
#include "hosts/web/web_settings_store.h"

#include <utility>

#include "hosts/web/stored_json.h"
#include "platform/whole_number.h"

namespace tandrel {

using stored_json::Dump;
using stored_json::IntOf;
using stored_json::json;
using stored_json::ReadStored;

namespace {

// The int a value reads as: an int, or a whole number stored as text.
std::optional<int> IntValue(const WebSettingsStore::Value& v) {
    if (v.IsInt) return v.Int;
    return ParseWholeNumber(v.String);
}

}  // namespace

WebSettingsStore::WebSettingsStore(IWebStorage& storage, WebLogFn log, std::string key)
    : storage_(storage), log_(std::move(log)), key_(std::move(key)) {
    const auto isObject = [](const std::string& text) { return json::parse(text, nullptr, false).is_object(); };
    // A value is replaced by {} only when one can be read back here; a failed or empty lookup
    // writes nothing.
    if (ReadStored(storage_, log_, key_, "the settings", isObject)) {
        if (std::optional<Values> read = ReadNow("the settings")) values_ = std::move(*read);
        if (const auto p = values_.find(kProgressKey); p != values_.end()) ownProgress_ = IntValue(p->second);
    } else if (storage_.Get(key_).value_or(std::nullopt)) {
        // The damaged value, kept aside, is replaced by the fresh settings.
        if (Result<void> fresh = storage_.Set(key_, "{}"); !fresh && log_) {
            log_(LogLevel::Error,
                 "the settings in localStorage \"" + key_ + "\" could not be started afresh: " + fresh.error());
        }
    }
}

// Nothing stored gives an empty map, while a failed read or damaged text gives nullopt. Callers
// rely on the difference: the first means the settings are gone, the second that values_ is still
// the best known state.
std::optional<WebSettingsStore::Values> WebSettingsStore::ReadNow(const char* what) {
    Result<std::optional<std::string>> stored = storage_.Get(key_);
    if (!stored) return std::nullopt;
    if (!stored->has_value()) return Values{};
    // With exceptions off, broken text parses to a discarded value, which is not an object and so
    // takes the damaged path.
    const json parsed = json::parse(**stored, nullptr, false);
    if (!parsed.is_object()) {
        // Damaged since this tab read it: kept aside before the next write goes over it.
        const std::string aside = stored_json::KeepAside(storage_, log_, key_, **stored);
        if (log_)
            log_(LogLevel::Error,
                 std::string(what) + " in localStorage \"" + key_ + "\" are damaged: kept as \"" + aside + "\"");
        return std::nullopt;
    }
    Values read;
    json odd = json::object();
    std::string names;
    for (const auto& [name, value] : parsed.items()) {
        if (const std::optional<int> i = IntOf(value)) {
            read[name] = {true, *i, {}};
        } else if (value.is_string()) {
            read[name] = {false, 0, value.get<std::string>()};
        } else {
            odd[name] = value;
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        }
    }
    if (odd.empty()) return read;
    const std::string aside = stored_json::KeepAside(storage_, log_, key_, Dump(odd));
    if (log_) {
        log_(LogLevel::Error, std::string(what) + " in localStorage \"" + key_ +
                                  "\" hold values of no kind they take (" + names + "): kept as \"" + aside +
                                  "\", every other key kept");
    }
    // The odd keys leave the stored settings; the good ones stay as they were.
    json good = json::object();
    // Copied from the parsed JSON, so the next read does not meet the odd values and set them
    // aside again.
    for (const auto& [name, value] : parsed.items()) {
        if (!odd.contains(name)) good[name] = value;
    }
    if (Result<void> written = storage_.Set(key_, Dump(good)); !written && log_) {
        log_(LogLevel::Error, "the settings without their odd values could not be stored: " + written.error());
    }
    return read;
}

bool WebSettingsStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

// Text that holds a whole number counts as an int, but GetString does not turn an int into text:
// it gives the fallback.
int WebSettingsStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    return IntValue(it->second).value_or(fallback);
}

std::string WebSettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    return it != values_.end() && !it->second.IsInt ? it->second.String : std::string(fallback);
}

void WebSettingsStore::SetInt(std::string_view key, int value) { Change(key, Value{true, value, {}}); }

void WebSettingsStore::SetString(std::string_view key, std::string_view value) {
    Change(key, Value{false, 0, std::string(value)});
}

void WebSettingsStore::Delete(std::string_view key) { Change(key, std::nullopt); }

void WebSettingsStore::Change(std::string_view key, std::optional<Value> value) {
    if (value) {
        values_[std::string(key)] = *value;
    } else if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    // A nullopt is kept as a deletion, so the merge also removes the key from what another tab
    // stored. A later change to the same key replaces the earlier one.
    pending_[std::string(key)] = std::move(value);
    Write();
}

// Changes still pending are older than the clear and go with it. cleared_ makes the merge start
// from nothing until a write succeeds; later changes go on top.
void WebSettingsStore::Clear() {
    values_.clear();
    pending_.clear();
    cleared_ = true;
    Write();
}

bool WebSettingsStore::Flush() { return !Unsaved() || Write(); }

void WebSettingsStore::Refresh() {
    std::optional<Values> stored = ReadNow("the settings another tab stored");
    if (!stored) return;
    values_ = WithPending(std::move(*stored));
}

// Leaves pending_ untouched, so the merge can be repeated after a refusal.
WebSettingsStore::Values WebSettingsStore::WithPending(Values stored) const {
    Values merged = cleared_ ? Values{} : std::move(stored);
    for (const auto& [name, change] : pending_) {
        if (!change) {
            merged.erase(name);
            continue;
        }
        const auto there = merged.find(name);
        if (name == kProgressKey && !cleared_ && there != merged.end()) {
            // Raised by another tab since this one read it: the higher progress stays.
            const std::optional<int> theirs = IntValue(there->second);
            const std::optional<int> ours = IntValue(*change);
            // With 5 last written here and 9 now stored, setting 6 leaves 9. If this tab wrote the
            // 9 itself, ownProgress_ is 9 and the lower 6 goes through.
            if (theirs && ours && *theirs > *ours && theirs != ownProgress_) continue;
        }
        merged[name] = *change;
    }
    return merged;
}

bool WebSettingsStore::Write() {
    // What another tab stored since is the ground this tab's changes go on.
    std::optional<Values> stored = ReadNow("the settings another tab stored");
    // When the key cannot be read, values_ is the ground; it already holds the pending changes, so
    // laying them on again is harmless.
    Values merged = WithPending(stored ? std::move(*stored) : values_);
    json all = json::object();
    for (const auto& [name, value] : merged) {
        if (value.IsInt) {
            all[name] = value.Int;
        } else {
            all[name] = value.String;
        }
    }
    if (Result<void> written = storage_.Set(key_, Dump(all)); !written) {
        // Told once per run of refusals; refused_ falls back to false at the next good write.
        if (!refused_) {
            if (log_) {
                log_(LogLevel::Error, "the settings could not be stored in localStorage \"" + key_ +
                                          "\": " + written.error() + "; kept to be stored at the next change");
            }
            if (onRefused_) onRefused_(written.error());
        }
        refused_ = true;
        values_ = std::move(merged);
        return false;
    }
    refused_ = false;
    values_ = std::move(merged);
    // Must come before pending_ is emptied. It records the number this tab asked for, even when
    // another tab's higher one was stored, so that one still counts as foreign next time.
    if (const auto own = pending_.find(kProgressKey); own != pending_.end()) {
        ownProgress_ = own->second ? IntValue(*own->second) : std::nullopt;
    } else if (cleared_) {
        ownProgress_.reset();
    }
    pending_.clear();
    cleared_ = false;
    return true;
}

}  // namespace tandrel
