#include "hosts/sqlite/sqlite_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace tandrel::sqlite {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;
// SQLite's own side files of a database in write-ahead-log or rollback-journal mode.
constexpr const char* kLogSuffixes[] = {"-wal", "-journal"};
constexpr const char* kSharedMemorySuffix = "-shm";

[[noreturn]] void Throw(sqlite3* db, int rc) { throw Error(rc & 0xff, DescribeFailure(db, rc)); }

fs::path WithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames without ever replacing what is at `to`: the kernel checks and renames in one step
// where the file system supports it.
std::error_code MoveNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    const int err = errno;
    if (err != EINVAL && err != ENOSYS) return {err, std::generic_category()};
    if (Exists(to)) return std::make_error_code(std::errc::file_exists);
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec;
}

// Whether a failure means the file is not a sound store of ours, as opposed to the machine
// refusing us (permissions, I/O, a full disk, a lock held too long).
bool MeansDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR; }

enum class Verdict { Sound, Damaged, Failed };

struct Attempt {
    Verdict Outcome = Verdict::Failed;
    std::string Reason;
    int Code = SQLITE_OK;
    Database Db;
};

}  // namespace

namespace {

// What keeps the store's file from being written, seen from the file system: its folder on a
// read-only file system, a folder or file without write permission. Empty when none of these.
std::string WhyNotWritable(sqlite3* db) {
    const char* name = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
    if (name == nullptr || *name == '\0') return {};
    const fs::path file(name);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    struct statvfs volume {};
    if (::statvfs(folder.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
        return "the file system is read-only";
    }
    if (::access(folder.c_str(), W_OK) != 0 && errno == EACCES) return "the folder cannot be written";
    if (::access(file.c_str(), W_OK) != 0 && errno == EACCES) return "the file is read-only";
    return {};
}

}  // namespace

bool IsWriteRefusal(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

std::string DescribeFailure(sqlite3* db, int rc) {
    const std::string own = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The system's error number is only fresh after a failure of the file layer.
    const int system = db != nullptr && IsWriteRefusal(rc) ? sqlite3_system_errno(db) : 0;
    std::string plain;
    if ((rc & 0xff) == SQLITE_FULL || system == ENOSPC) {
        plain = "the disk is full";
    } else if (const std::string why = WhyNotWritable(db); !why.empty() && IsWriteRefusal(rc)) {
        plain = why;
    } else if (system == EDQUOT) {
        plain = "the disk quota is used up";
    } else if (system == EROFS) {
        plain = "the file system is read-only";
    } else if ((rc & 0xff) == SQLITE_READONLY) {
        plain = "the file is read-only";
    } else if (system == EACCES || system == EPERM) {
        plain = "permission denied";
    } else if (system != 0) {
        plain = std::strerror(system);
    }
    return plain.empty() ? own : plain + " (" + own + ")";
}

// ---- Statement -------------------------------------------------------------------------------

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    const int rc =
        sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        Throw(db, rc);
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), db_(std::exchange(other.db_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the bytes, so the caller's view may end at once.
    const int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) Throw(db_, rc);
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) Throw(db_, rc);
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    const int rc = sqlite3_bind_double(stmt_, index, value);
    if (rc != SQLITE_OK) Throw(db_, rc);
    return *this;
}

Statement& Statement::BindNull(int index) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) Throw(db_, rc);
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Throw(db_, rc);
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() noexcept {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }
int64_t Statement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// ---- Database --------------------------------------------------------------------------------

Database Database::OpenInMemory() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) Throw(raw, rc);
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

Database::~Database() { Close(); }

Database::Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

void Database::Close() noexcept {
    // close_v2 waits for statements still alive elsewhere to be finalized, so the order in
    // which a store destroys its members does not matter.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::Exec(const char* sql) const {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Throw(db_, rc);
}

Statement Database::Prepare(std::string_view sql) const { return Statement(db_, sql); }

void Database::InTransaction(const std::function<void()>& body) const {
    Exec("BEGIN IMMEDIATE");
    try {
        body();
        Exec("COMMIT");
    } catch (...) {
        // A failed COMMIT may already have rolled back; then this fails harmlessly.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// ---- Opening a store file --------------------------------------------------------------------

fs::path FreeDamagedName(const fs::path& file) {
    for (int n = 1;; ++n) {
        fs::path candidate(file.string() + ".damaged-" + std::to_string(n));
        bool taken = Exists(candidate) || Exists(WithSuffix(candidate, kSharedMemorySuffix));
        for (const char* suffix : kLogSuffixes) taken = taken || Exists(WithSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
}

namespace {

// "file:PATH?immutable=1", with the characters a URI gives a meaning to escaped.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

Attempt TryOpen(const fs::path& file, const std::function<void(Database&)>& setup, Access access) {
    Attempt attempt;
    const bool readOnly = access == Access::ReadOnly;
    sqlite3* raw = nullptr;
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = file.string();
    // A store at rest (no game has it open, nothing left in a log) is read as the file it is:
    // SQLite would otherwise make a -wal and a -shm beside it for a reader too, and leave them.
    // With a log there, a game has it open or was stopped: the log is read, as it must be.
    if (readOnly && !Exists(WithSuffix(file, kLogSuffixes[0])) && !Exists(WithSuffix(file, kSharedMemorySuffix))) {
        name = ImmutableUri(file);
        flags |= SQLITE_OPEN_URI;
    }
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    attempt.Db = Database::FromHandle(raw);
    if (rc != SQLITE_OK) {
        attempt.Code = rc;
        attempt.Reason = DescribeFailure(raw, rc);
        return attempt;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    try {
        Statement check(raw, "PRAGMA integrity_check(8)");
        std::string problems;
        while (check.Step()) {
            const std::string line = check.ColumnText(0);
            if (line == "ok") continue;
            problems += problems.empty() ? line : "; " + line;
        }
        if (!problems.empty()) {
            attempt.Outcome = Verdict::Damaged;
            attempt.Reason = "integrity check: " + problems;
            return attempt;
        }
        if (!readOnly) {
            // One synced write-ahead log append per commit: a write that returned survives a
            // killed process and a lost power supply alike.
            attempt.Db.Exec("PRAGMA journal_mode=WAL");
            attempt.Db.Exec("PRAGMA synchronous=FULL");
        }
        setup(attempt.Db);
        if (!readOnly) {
            // A first commit now: a file the game could read but never write would lose every
            // win of the session without a word.
            attempt.Db.InTransaction([&] {
                Statement version(raw, "PRAGMA user_version");
                const int64_t current = version.Step() ? version.ColumnInt(0) : 0;
                version = Statement();
                const std::string write = "PRAGMA user_version = " + std::to_string(current);
                attempt.Db.Exec(write.c_str());
            });
        }
        attempt.Outcome = Verdict::Sound;
    } catch (const Error& e) {
        attempt.Outcome = MeansDamage(e.Code) ? Verdict::Damaged : Verdict::Failed;
        attempt.Code = e.Code;
        attempt.Reason = e.what();
    }
    return attempt;
}

// Moves the damaged file and its log files aside under one free name. Returns an error text,
// empty on success.
std::string MoveAside(const fs::path& file, fs::path& aside) {
    for (int tries = 0; tries < 100; ++tries) {
        aside = FreeDamagedName(file);
        const std::error_code ec = MoveNoReplace(file, aside);
        if (ec == std::errc::file_exists) continue;  // taken in the meantime: pick the next name
        if (ec) return ec.message();
        // A log file left next to a fresh database would be replayed into it: it goes with
        // the file it belongs to.
        for (const char* suffix : kLogSuffixes) {
            const fs::path log = WithSuffix(file, suffix);
            if (!Exists(log)) continue;
            if (const std::error_code logEc = MoveNoReplace(log, WithSuffix(aside, suffix)))
                return "cannot move " + log.string() + ": " + logEc.message();
        }
        std::error_code ignored;
        fs::remove(WithSuffix(file, kSharedMemorySuffix), ignored);  // rebuilt by SQLite on open
        return {};
    }
    return "no free name to move it to";
}

// SQLite makes a store's -wal and -shm files with the mode of the store itself. A store the
// player had made read-only leaves them read-only behind it, and once the player makes the
// store writable again they still refuse every write. They get the store's mode back (the
// -wal may hold committed writes, so nothing is removed). Returns the file that stays
// unwritable, with the reason, or an empty text.
std::string FreeStaleCompanions(const fs::path& file) {
    struct stat store {};
    if (::stat(file.c_str(), &store) != 0 || ::access(file.c_str(), W_OK) != 0) return {};
    for (const char* suffix : {kLogSuffixes[0], kSharedMemorySuffix}) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!Exists(companion) || ::access(companion.c_str(), W_OK) == 0) continue;
        if (::chmod(companion.c_str(), store.st_mode & 07777) != 0 || ::access(companion.c_str(), W_OK) != 0) {
            const int error = errno;
            return companion.string() + " cannot be written: the file is read-only (" + std::strerror(error) + ")";
        }
    }
    return {};
}

}  // namespace

Database Database::FromHandle(sqlite3* db) { return Database(db); }

std::optional<Database> OpenStoreFile(const fs::path& file, std::string_view what,
                                      const std::function<void(Database&)>& setup, const LogFn& log, Access access) {
    auto error = [&](const std::string& text) {
        if (log) log(LogLevel::Error, text);
    };
    const std::string head = std::string(what) + " " + file.string();

    if (access == Access::ReadOnly) {
        if (!Exists(file)) {
            error(head + " cannot be read: it does not exist");
            return std::nullopt;
        }
        Attempt attempt = TryOpen(file, setup, access);
        if (attempt.Outcome == Verdict::Damaged) {
            error(head + " is damaged (" + attempt.Reason + "); left as it is");
            return std::nullopt;
        }
        if (attempt.Outcome != Verdict::Sound) {
            error(head + " cannot be read: " + attempt.Reason);
            return std::nullopt;
        }
        return std::move(attempt.Db);
    }

    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            error(head + " cannot be opened: cannot create the folder " + folder.string() + ": " + ec.message());
            return std::nullopt;
        }
    }

    if (const std::string stale = FreeStaleCompanions(file); !stale.empty()) {
        error(std::string(what) + " " + stale);
        return std::nullopt;
    }
    Attempt attempt = TryOpen(file, setup, access);
    if (attempt.Outcome == Verdict::Damaged) {
        if (attempt.Db) sqlite3_db_config(attempt.Db.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        attempt.Db = Database();  // closed before its file moves
        fs::path aside;
        if (const std::string failure = MoveAside(file, aside); !failure.empty()) {
            error(head + " is damaged (" + attempt.Reason + ") and cannot be moved aside to " + aside.string() + ": " +
                  failure);
            return std::nullopt;
        }
        error(head + " is damaged (" + attempt.Reason + "); moved it aside to " + aside.string() +
              " and started a fresh one");
        attempt = TryOpen(file, setup, access);
    }
    if (attempt.Outcome != Verdict::Sound) {
        error(head + (IsWriteRefusal(attempt.Code) ? " cannot be written: " : " cannot be opened: ") + attempt.Reason);
        return std::nullopt;
    }
    return std::move(attempt.Db);
}

}  // namespace tandrel::sqlite
