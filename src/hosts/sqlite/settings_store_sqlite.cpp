/*
 * Keeps integer and text settings in one SQLite table, and keeps in memory whatever the disk has
 * not yet accepted. Setters, Delete and Clear first record the change in pending_ or pendingClear_
 * and then call Save, which writes all that is waiting in one transaction and forgets it once that
 * has committed. Reads follow the same layers: a pending value first, then a pending clear, which
 * hides every stored row, and the table last. SQLite errors in reads and saves end here as log
 * lines and fallback or false results.
 */
#include "hosts/sqlite/settings_store_sqlite.h"

#include <sqlite3.h>

#include <limits>

#include "platform/whole_number.h"

namespace tandrel {

namespace {

// The value column has no declared type, so an integer stays an integer and a string that
// looks like a number stays a string.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value NOT NULL CHECK (typeof(value) IN ('integer', 'text'))"
    ") WITHOUT ROWID";

bool FitsInt(int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

// Prepared once for the connection and reused by every call. The settings table must already exist
// when this is built, because SQLite resolves table names while preparing.
struct SqliteSettingsStore::Statements {
    explicit Statements(const sqlite::Database& db)
        : Get(db.Prepare("SELECT value FROM settings WHERE key = ?1")),
          Set(db.Prepare("INSERT INTO settings(key, value) VALUES (?1, ?2)"
                         " ON CONFLICT(key) DO UPDATE SET value = excluded.value")),
          Delete(db.Prepare("DELETE FROM settings WHERE key = ?1")),
          Clear(db.Prepare("DELETE FROM settings")),
          All(db.Prepare("SELECT key, value FROM settings ORDER BY key")) {}

    sqlite::Statement Get;
    sqlite::Statement Set;
    sqlite::Statement Delete;
    sqlite::Statement Clear;
    sqlite::Statement All;
};

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::filesystem::path& file, LogFn log) {
    std::unique_ptr<Statements> statements;
    // The setup callback can run twice: once on a file found damaged, then again on the fresh one.
    // The assignment then replaces the first set of statements, so the ones kept belong to the
    // connection returned.
    auto db = sqlite::OpenStoreFile(
        file, "Settings store",
        [&](sqlite::Database& opened) {
            opened.Exec(kSchema);
            statements = std::make_unique<Statements>(opened);
        },
        log);
    if (!db) return nullptr;
    return std::unique_ptr<SqliteSettingsStore>(
        new SqliteSettingsStore(std::move(*db), std::move(statements), std::move(log)));
}

// No log function is passed, so failures here write no lines; they show only in the results and
// through OnSaveFailure.
std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::OpenInMemory() {
    auto db = sqlite::Database::OpenInMemory();
    db.Exec(kSchema);
    auto statements = std::make_unique<Statements>(db);
    return std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore(std::move(db), std::move(statements), {}));
}

SqliteSettingsStore::SqliteSettingsStore(sqlite::Database db, std::unique_ptr<Statements> statements, LogFn log)
    : db_(std::move(db)), statements_(std::move(statements)), log_(std::move(log)) {}

// A last try for what is still unsaved; statements are finalized before the connection closes.
SqliteSettingsStore::~SqliteSettingsStore() {
    if (statements_) Save();
    statements_.reset();
}

// An empty key drops the quoted part: "cannot read "volume": reason" with a key, "cannot list:
// reason" without.
void SqliteSettingsStore::Failed(std::string_view action, std::string_view key, const std::exception& error) const {
    if (!log_) return;
    std::string line = "Settings store: cannot ";
    line += action;
    if (!key.empty()) {
        line += " \"";
        line += key;
        line += "\"";
    }
    line += ": ";
    line += error.what();
    log_(LogLevel::Error, line);
}

// Two kinds of nothing: nullptr means no change is waiting and the table decides, while a pointer
// to an empty value means a deletion is waiting. The pointer is good only until that entry leaves
// pending_.
const SqliteSettingsStore::PendingValue* SqliteSettingsStore::FindPending(std::string_view key) const {
    const auto it = pending_.find(key);
    return it == pending_.end() ? nullptr : &it->second;
}

bool SqliteSettingsStore::Save() {
    if (pending_.empty() && !pendingClear_) return true;
    try {
        db_.InTransaction([&] {
            // The clear runs first because Clear empties pending_, so the values there now were
            // set after it. Clear followed by SetInt("b", 2) must end with b = 2 as the only row.
            if (pendingClear_) {
                sqlite::StatementUse clear(statements_->Clear);
                clear->Run();
            }
            for (const auto& [key, value] : pending_) {
                if (!value) {
                    sqlite::StatementUse del(statements_->Delete);
                    del->Bind(1, key).Run();
                } else if (const int* number = std::get_if<int>(&*value)) {
                    sqlite::StatementUse set(statements_->Set);
                    set->Bind(1, key).Bind(2, static_cast<int64_t>(*number)).Run();
                } else {
                    sqlite::StatementUse set(statements_->Set);
                    set->Bind(1, key).Bind(2, std::get<std::string>(*value)).Run();
                }
            }
        });
    } catch (const sqlite::Error& e) {
        // Only the first failure in a row is reported; a successful save resets failing_, so a
        // later failure is reported again.
        if (!failing_) {
            failing_ = true;
            // The key is named only when it is the sole change waiting; otherwise the failure
            // concerns the whole batch.
            Failed("save", pending_.size() == 1 && !pendingClear_ ? std::string_view(pending_.begin()->first) : "", e);
            if (log_) log_(LogLevel::Info, "Settings store: keeping the unsaved values to save them at the next write");
            if (onSaveFailure_) onSaveFailure_(e.what());
        }
        // The transaction was rolled back and pending_ is untouched, so the next Save repeats the
        // whole batch.
        return false;
    }
    // Reached only after the commit; forgetting the values any earlier would lose them on a failed
    // write.
    pending_.clear();
    pendingClear_ = false;
    if (failing_) {
        failing_ = false;
        if (log_) log_(LogLevel::Info, "Settings store: the values kept unsaved are saved now");
    }
    return true;
}

bool SqliteSettingsStore::Flush() { return Save(); }

bool SqliteSettingsStore::Unsaved() const { return !pending_.empty() || pendingClear_; }

bool SqliteSettingsStore::Has(std::string_view key) const {
    if (const PendingValue* value = FindPending(key)) return value->has_value();
    if (pendingClear_) return false;
    try {
        sqlite::StatementUse get(statements_->Get);
        get->Bind(1, key);
        return get->Step();
    } catch (const sqlite::Error& e) {
        Failed("read", key, e);
        return false;
    }
}

int SqliteSettingsStore::GetInt(std::string_view key, int fallback) const {
    // A whole number kept as text (written by hand, or by an older build) is still that
    // number: a progress of "50" is level 50, not a new game.
    if (const PendingValue* value = FindPending(key)) {
        if (!*value) return fallback;
        if (const int* number = std::get_if<int>(&**value)) return *number;
        return ParseWholeNumber(std::get<std::string>(**value)).value_or(fallback);
    }
    if (pendingClear_) return fallback;
    try {
        sqlite::StatementUse get(statements_->Get);
        get->Bind(1, key);
        if (!get->Step()) return fallback;
        if (get->ColumnType(0) == SQLITE_TEXT) return ParseWholeNumber(get->ColumnText(0)).value_or(fallback);
        // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so the CHECK on the type
        // may not have applied to this row.
        if (get->ColumnType(0) != SQLITE_INTEGER) return fallback;
        const int64_t value = get->ColumnInt(0);
        // A stored 3000000000 gives the fallback instead of a wrapped number.
        return FitsInt(value) ? static_cast<int>(value) : fallback;
    } catch (const sqlite::Error& e) {
        Failed("read", key, e);
        return fallback;
    }
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    if (const PendingValue* value = FindPending(key)) {
        // A pending integer gives the fallback, just as a stored one does below; numbers are not
        // turned into text.
        const std::string* text = *value ? std::get_if<std::string>(&**value) : nullptr;
        return text != nullptr ? *text : std::string(fallback);
    }
    if (pendingClear_) return std::string(fallback);
    try {
        sqlite::StatementUse get(statements_->Get);
        get->Bind(1, key);
        if (!get->Step() || get->ColumnType(0) != SQLITE_TEXT) return std::string(fallback);
        return get->ColumnText(0);
    } catch (const sqlite::Error& e) {
        Failed("read", key, e);
        return std::string(fallback);
    }
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
    pending_.insert_or_assign(std::string(key), PendingValue(value));
    Save();
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    pending_.insert_or_assign(std::string(key), PendingValue(std::string(value)));
    Save();
}

void SqliteSettingsStore::Delete(std::string_view key) {
    // The empty entry must stay until saved: merely erasing the key from pending_ would let the
    // stored row show again.
    pending_.insert_or_assign(std::string(key), PendingValue());
    Save();
}

void SqliteSettingsStore::Clear() {
    // Earlier pending changes are dropped, since the clear would wipe them anyway.
    pending_.clear();
    pendingClear_ = true;
    Save();
}

// Builds the list as it would look after a successful save: stored rows first, pending changes
// laid over them. If reading fails midway, the rows already read are still returned.
std::vector<std::pair<std::string, std::variant<int, std::string>>> SqliteSettingsStore::All() const {
    std::map<std::string, std::variant<int, std::string>> all;
    if (!pendingClear_) {
        try {
            sqlite::StatementUse query(statements_->All);
            while (query->Step()) {
                std::string key = query->ColumnText(0);
                if (query->ColumnType(1) == SQLITE_TEXT) {
                    all.emplace(std::move(key), query->ColumnText(1));
                } else if (const int64_t value = query->ColumnInt(1); FitsInt(value)) {
                    all.emplace(std::move(key), static_cast<int>(value));
                }
            }
        } catch (const sqlite::Error& e) {
            Failed("list", "", e);
        }
    }
    for (const auto& [key, value] : pending_) {
        if (value) {
            all.insert_or_assign(key, *value);
        } else {
            all.erase(key);
        }
    }
    return {all.begin(), all.end()};
}

}  // namespace tandrel
