// The settings store on SQLite: one table of integer and string values by key, every write its
// own committed transaction. A store file that fails its integrity check at open is moved
// aside (never overwritten), reported with an error line, and a fresh store is started.
//
// A write the disk refuses (full, read-only, an I/O error) is not lost: the value is kept in
// memory, read back as written, and saved with the next write, at Flush (focus loss, quit)
// or when the store closes, all pending values in one transaction.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "hosts/sqlite/sqlite_database.h"
#include "platform/host.h"
#include "platform/settings_store.h"

namespace tandrel {

class SqliteSettingsStore : public ISettingsStore {
public:
    using LogFn = std::function<void(LogLevel, std::string_view)>;

    // The store file's name in a data folder.
    static constexpr const char* kFileName = "settings.db";

    // Opens or creates the store file (and its folder) and proves it can be written. Returns
    // nullptr when no store can be kept there (the folder or file cannot be written, the disk
    // is full), after one error line naming the file and the reason. A failed write later
    // keeps its value pending; it never throws.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& file, LogFn log);
    // A store that lives in memory for the life of the object.
    static std::unique_ptr<SqliteSettingsStore> OpenInMemory();

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    [[nodiscard]] bool Has(std::string_view key) const override;
    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;
    void Clear() override;
    bool Flush() override;
    [[nodiscard]] bool Unsaved() const override;

    // Called with the reason each time writes start failing after they had worked (or from the
    // first write on), so that the player can be told; not again while they keep failing.
    void OnSaveFailure(std::function<void(const std::string& reason)> notify) { onSaveFailure_ = std::move(notify); }

    // Every stored key with its value, in key order (byte order of the key).
    [[nodiscard]] std::vector<std::pair<std::string, std::variant<int, std::string>>> All() const;

private:
    struct Statements;
    SqliteSettingsStore(sqlite::Database db, std::unique_ptr<Statements> statements, LogFn log);
    void Failed(std::string_view action, std::string_view key, const std::exception& error) const;
    // A value waiting to be saved: nullopt stands for a deletion.
    using PendingValue = std::optional<std::variant<int, std::string>>;
    [[nodiscard]] const PendingValue* FindPending(std::string_view key) const;
    // Saves everything pending in one transaction; true when nothing is left.
    bool Save();

    sqlite::Database db_;
    std::unique_ptr<Statements> statements_;
    LogFn log_;
    std::map<std::string, PendingValue, std::less<>> pending_;
    bool pendingClear_ = false;  // every stored key goes before the pending values are written
    bool failing_ = false;
    std::function<void(const std::string&)> onSaveFailure_;
};

}  // namespace tandrel
