// The settings store on SQLite: one table of integer and string values by key, every write its
// own committed transaction. A store file that fails its integrity check at open is moved
// aside (never overwritten), reported with an error line, and a fresh store is started.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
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

    // Opens or creates the store file (and its folder). Returns nullptr only when no store can
    // be made at all (the folder cannot be written), after an error line. A failed write later
    // is an error line too; it never throws.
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

    // Every stored key with its value, in key order (byte order of the key).
    [[nodiscard]] std::vector<std::pair<std::string, std::variant<int, std::string>>> All() const;

private:
    struct Statements;
    SqliteSettingsStore(sqlite::Database db, std::unique_ptr<Statements> statements, LogFn log);
    void Failed(std::string_view action, std::string_view key, const std::exception& error) const;

    sqlite::Database db_;
    std::unique_ptr<Statements> statements_;
    LogFn log_;
};

}  // namespace tandrel
