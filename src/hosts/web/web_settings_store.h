// The page's settings in its key-value storage (built natively too, for its tests).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/web/web_storage.h"
#include "platform/settings_store.h"

namespace tandrel {

// Settings: one JSON object of integers and strings under one key.
//
// Reading keeps every good key: a value of another kind (a fraction, true, null, a number
// beyond an int, an object or a list) is set aside alone, as a JSON object of the odd keys
// kept as a damaged copy (stored_json::KeepAside), with one error line naming the keys. Only a
// value that is no JSON object at all starts the settings afresh. A whole number stored as
// text ("50") reads as that number (GetInt), and as its text (GetString).
//
// Another tab of the page may store the settings between two writes of this one: each write
// reads what is stored now and puts only this tab's changes into it, so the other tab's
// changes stay; and a "Progress" the other tab raised is never lowered by this tab's write (the
// higher of the two is kept, also when Refresh has shown it to this tab, whose game may still
// hold its own lower one). Lowering the progress this tab itself stored (the debug panel's
// level) and Clear (its reset) are kept. Refresh takes the stored settings in when the page
// hears they changed. A refused write keeps its changes pending, tried again with the next write and at
// Flush; the first refusal since the last good write is told (OnRefused).
class WebSettingsStore : public ISettingsStore {
public:
    static constexpr const char* kKey = "tandrel.settings";
    static constexpr const char* kProgressKey = "Progress";
    WebSettingsStore(IWebStorage& storage, WebLogFn log, std::string key = kKey);
    [[nodiscard]] bool Has(std::string_view key) const override;
    [[nodiscard]] int GetInt(std::string_view key, int fallback) const override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;
    void Clear() override;
    bool Flush() override;
    [[nodiscard]] bool Unsaved() const override { return cleared_ || !pending_.empty(); }

    // Takes in what is stored now (another tab wrote it), this tab's unsaved changes over it.
    void Refresh();
    void OnRefused(WebRefusedFn told) { onRefused_ = std::move(told); }

    struct Value {
        bool IsInt = false;
        int Int = 0;
        std::string String;
        bool operator==(const Value&) const = default;
    };
    using Values = std::map<std::string, Value, std::less<>>;

private:
    // The stored settings now, their odd keys set aside (`what` names the reading in its line);
    // nothing when they cannot be read.
    std::optional<Values> ReadNow(const char* what);
    bool Write();
    void Change(std::string_view key, std::optional<Value> value);
    [[nodiscard]] Values WithPending(Values stored) const;
    IWebStorage& storage_;
    WebLogFn log_;
    std::string key_;
    WebRefusedFn onRefused_;
    Values values_;  // what this tab reads: the stored settings with its pending changes
    // The progress as this tab's game knows it: read at the start or stored by this tab itself.
    // A stored progress other than that one came from another tab and is not lowered.
    std::optional<int> ownProgress_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: deleted
    bool cleared_ = false;
    bool refused_ = false;  // the last write was refused: told once
};

}  // namespace tandrel
