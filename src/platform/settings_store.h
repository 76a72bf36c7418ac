// The persistent settings store: integer and string values under string keys.
#pragma once

#include <string>
#include <string_view>

namespace tandrel {

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    [[nodiscard]] virtual bool Has(std::string_view key) const = 0;
    // The stored integer, or `fallback` when the key is missing or holds a string that is not
    // a whole number (platform/whole_number.h): a number kept as the text "50" reads as 50.
    [[nodiscard]] virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    // The stored string, or `fallback` when the key is missing or holds an integer.
    [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void Clear() = 0;

    // Writes that could not be made yet (a full disk, a file gone read-only) are kept and
    // tried again at the next write and here; the game calls this when it loses focus and
    // when it quits. True when nothing is left unsaved.
    virtual bool Flush() { return true; }
    // Whether some written value is not on disk yet.
    [[nodiscard]] virtual bool Unsaved() const { return false; }
};

}  // namespace tandrel
