// The thin SQLite layer under our stores: a connection, prepared statements with bound
// parameters, one-transaction helpers, and the opening of a store file that checks the file
// is sound and moves a damaged one aside before starting a fresh one. Values from outside
// only ever reach SQL through Bind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/host.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tandrel::sqlite {

using LogFn = std::function<void(LogLevel, std::string_view)>;

// A failed SQLite call; Code is the primary result code (SQLITE_CORRUPT, SQLITE_IOERR, ...).
// The message says what went wrong in plain words first ("the disk is full", "the file is
// read-only"), then SQLite's own text.
class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), Code(code) {}
    int Code;
};

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQL's ?1.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, double value);
    Statement& BindNull(int index);

    // Advances to the next row: true while there is one. Throws Error on failure.
    bool Step();
    // Steps to the end, for statements that return no rows.
    void Run();
    // Makes the statement ready for its next use and drops its bindings.
    void Reset() noexcept;

    [[nodiscard]] int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_TEXT, ...
    [[nodiscard]] int64_t ColumnInt(int column) const;
    [[nodiscard]] double ColumnDouble(int column) const;
    [[nodiscard]] std::string ColumnText(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    sqlite3* db_ = nullptr;
};

// Resets a cached statement when the scope that used it ends, also when it ends by a throw,
// so the statement never holds a read transaction open.
class StatementUse {
public:
    explicit StatementUse(Statement& statement) : statement_(statement) {}
    ~StatementUse() { statement_.Reset(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    Statement* operator->() { return &statement_; }

private:
    Statement& statement_;
};

class Database {
public:
    // A database that lives in memory for the life of the object.
    static Database OpenInMemory();
    // Takes ownership of a handle from sqlite3_open_v2 (also of one whose open failed).
    static Database FromHandle(sqlite3* db);

    Database() = default;
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    [[nodiscard]] sqlite3* Handle() const { return db_; }
    [[nodiscard]] explicit operator bool() const { return db_ != nullptr; }

    // Runs SQL text of our own (schema, pragmas); never text from outside.
    void Exec(const char* sql) const;
    [[nodiscard]] Statement Prepare(std::string_view sql) const;

    // Runs `body` in one write transaction: committed when it returns, rolled back when it
    // throws (and the throw passes on).
    void InTransaction(const std::function<void()>& body) const;

private:
    explicit Database(sqlite3* db) : db_(db) {}
    void Close() noexcept;
    sqlite3* db_ = nullptr;
};

// How a store file is opened: for the game (created when missing, damaged files moved aside,
// a first write made to prove the file can be written), or to be read by a listing, which
// changes nothing on disk and fails when the file is missing or damaged.
enum class Access { ReadWrite, ReadOnly };

// Opens (or creates) the store file `file`, creating its folder if needed, in write-ahead-log
// mode with every commit synced to disk. `setup` creates the tables and prepares the
// statements; it runs on the opened database and may throw Error.
//
// A file of zero bytes is a store that was never written (a first launch killed before its
// first commit): it is simply new. A file that is not a database, fails its integrity check,
// or whose tables do not fit `setup` is moved aside to a free name next to it
// ("<file>.damaged-N", with its log file), one error line names both paths, and a fresh store
// is started in its place. Once open, one
// write is committed, so that a store the game cannot keep (a read-only file or folder, a
// full disk) is known at once. When no store can be made, it logs one error line naming the
// file and the reason and returns nullopt. `what` names the store in log lines.
//
// With Access::ReadOnly nothing is created, moved or written: a missing, damaged or
// unreadable file is one error line and nullopt.
std::optional<Database> OpenStoreFile(const std::filesystem::path& file, std::string_view what,
                                      const std::function<void(Database&)>& setup, const LogFn& log,
                                      Access access = Access::ReadWrite);

// Plain words for a failed call on `db` with result code `rc`: "the disk is full", "the file
// is read-only", ... followed by SQLite's own message.
std::string DescribeFailure(sqlite3* db, int rc);

// Whether a failure code means the machine refused a write (full disk, read-only file, I/O
// error), as opposed to a damaged file or a bug.
bool IsWriteRefusal(int code);

// Where OpenStoreFile moves a damaged `file`: the first "<file>.damaged-N" (N from 1) for
// which neither that name nor its log files exist.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file);

}  // namespace tandrel::sqlite
