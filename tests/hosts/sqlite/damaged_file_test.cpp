/*
 * Damages store files on disk in many ways, opens them through the SQLite stores and checks what
 * becomes of the bytes. A damaged file must survive under a numbered name beside the original
 * while an empty working store takes its place, with a single error line naming both paths. The
 * usual path is to write a store, close it, damage the file, keep its bytes, open it again and
 * compare. Closing before damaging matters, because a write-ahead log left beside the file could
 * still supply the damaged pages. Paths that cannot hold a store must give a null store and leave
 * the folder listing as it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/sqlite/analytics_outbox_sqlite.h"
#include "hosts/sqlite/notification_schedule_sqlite.h"
#include "hosts/sqlite/settings_store_sqlite.h"
#include "sqlite_test_support.h"

namespace tandrel {
namespace {

namespace fs = std::filesystem;
using testing::LogLines;
using testing::ReadBytes;
using testing::ScratchFolder;
using testing::WriteBytes;

// Gives the name expected for the n-th moved-aside file: settings.db with n = 1 becomes
// settings.db.damaged-1. Its log carries the usual suffix after that, as in
// settings.db.damaged-1-wal.
fs::path Aside(const fs::path& file, int n) { return file.string() + ".damaged-" + std::to_string(n); }

// A store of a few pages, closed cleanly so everything is in the main file.
void WriteSampleStore(const fs::path& file) {
    LogLines log;
    auto store = SqliteSettingsStore::Open(file, log.Fn());
    ASSERT_NE(store, nullptr);
    // Sixty values of 300 bytes are 18000 bytes of text, more than the four 4096-byte pages (16384
    // bytes) required below, so cutting or overwriting one part still leaves other pages intact.
    for (int i = 0; i < 60; ++i)
        store->SetString("key" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
    // The last connection to close copies the log into the main file and deletes it. The two
    // checks below hold only after that.
    store.reset();
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    ASSERT_GT(fs::file_size(file), 4u * 4096u);
}

// Reads the whole file, patches it in memory and writes it back. The size stays the same as long
// as offset plus length lies within the file; a longer patch would make the file grow, and an
// offset past the end throws.
void Overwrite(const fs::path& file, size_t offset, const std::string& bytes) {
    std::string data = ReadBytes(file);
    data.replace(offset, bytes.size(), bytes);
    WriteBytes(file, data);
}

// SQLite keeps the page size as two big-endian bytes at offset 16 of the file header. Bytes 0x10
// 0x00 give 0x10 << 8 | 0x00 = 4096. The casts to unsigned char keep bytes from 0x80 up from
// turning negative. Call it before the header is damaged.
size_t PageSize(const fs::path& file) {
    const std::string data = ReadBytes(file);
    return static_cast<size_t>(static_cast<unsigned char>(data[16])) << 8 | static_cast<unsigned char>(data[17]);
}

// The one error line that reports a moved-aside file names both paths.
void ExpectOneMoveLine(const LogLines& log, const fs::path& file, const fs::path& aside) {
    const std::vector<std::string> errors = log.Errors();
    // Stops this helper before errors[0] is read from an empty list; the calling test itself goes
    // on.
    ASSERT_EQ(errors.size(), 1u);
    // The aside name begins with the store's own path, so a plain search would also match inside
    // it. The trailing space makes the match count only where the original path stands by itself.
    EXPECT_NE(errors[0].find(file.string() + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
}

// A fresh store: empty, writable, and sound on the next open.
void ExpectFreshWorkingStore(SqliteSettingsStore& store, const fs::path& file) {
    EXPECT_TRUE(store.All().empty());
    store.SetInt("after", 11);
    EXPECT_EQ(store.GetInt("after"), 11);
    LogLines again;
    // Opens a second connection while the first store is still open, so the value must have
    // reached the file or its log rather than just the first object's memory.
    auto reopened = SqliteSettingsStore::Open(file, again.Fn());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(again.Errors().empty());
    EXPECT_EQ(reopened->GetInt("after"), 11);
}

// One way to spoil a closed store. Damage gets the path of the main file and changes it in place.
struct DamageCase {
    const char* Name;
    std::function<void(const fs::path&)> Damage;
};

TEST(DamagedStoreFile, IsMovedAsideReportedAndReplacedByAFreshStore) {
    // The offsets follow SQLite's file format. The magic is the first 16 bytes, the page size
    // comes at 16, and the first page's own header starts at 100, right after the file header. The
    // second page starts at one page size. The page size written here is 0x0003 = 3, which is not
    // a power of two and so not valid.
    const std::vector<DamageCase> cases = {
        {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"truncated off a page boundary", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1000); }},
        {"truncated inside the header", [](const fs::path& f) { fs::resize_file(f, 60); }},
        {"header magic overwritten", [](const fs::path& f) { Overwrite(f, 0, std::string(16, 'X')); }},
        {"page size overwritten", [](const fs::path& f) { Overwrite(f, 16, std::string("\x00\x03", 2)); }},
        {"schema page header overwritten", [](const fs::path& f) { Overwrite(f, 100, std::string(12, '\x7f')); }},
        {"table page header overwritten",
         [](const fs::path& f) { Overwrite(f, PageSize(f), std::string(12, '\xee')); }},
        {"last page overwritten",
         [](const fs::path& f) { Overwrite(f, fs::file_size(f) - PageSize(f), std::string(PageSize(f), '\x01')); }},
        {"not a database at all",
         [](const fs::path& f) {
             // Each line is 20 bytes, so the file is 4000 bytes of plain text without the SQLite
             // magic at its start.
             std::string text;
             for (int i = 0; i < 200; ++i) text += "progress=7 music=on\n";
             WriteBytes(f, text);
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new folder for each case keeps the expected aside number at 1.
        ScratchFolder folder;
        const fs::path file = folder / "settings.db";
        WriteSampleStore(file);
        c.Damage(file);
        // Taken after the damage and before the open, since opening moves this file away and puts
        // another in its place.
        const std::string damagedBytes = ReadBytes(file);

        LogLines log;
        auto store = SqliteSettingsStore::Open(file, log.Fn());
        ASSERT_NE(store, nullptr);
        ExpectOneMoveLine(log, file, Aside(file, 1));
        // Compares with == inside EXPECT_TRUE so that a mismatch prints the short message instead
        // of whole binary pages.
        EXPECT_TRUE(ReadBytes(Aside(file, 1)) == damagedBytes) << "moved-aside bytes differ";
        ExpectFreshWorkingStore(*store, file);
    }
}

TEST(DamagedStoreFile, NeverOverwritesAnEarlierMovedAsideFile) {
    ScratchFolder folder;
    const fs::path file = folder / "settings.db";
    // Number 1 is taken by a main file and number 2 by nothing but a log. The first free number is
    // therefore 3: a number counts as used even when just its -wal file exists, or moving a new
    // log aside would overwrite the old one.
    WriteBytes(Aside(file, 1), "moved aside by an earlier run");
    WriteBytes(Aside(file, 2).string() + "-wal", "a log left by an earlier run");

    // The second pass finds number 3 taken by the first pass and has to go on to 4.
    for (const auto& [content, expectedAside] : {std::pair{"first damage", 3}, std::pair{"second damage", 4}}) {
        WriteBytes(file, std::string(content) + std::string(600, '#'));
        LogLines log;
        // The returned store is a temporary, so it is closed again at the end of this statement,
        // before the files are looked at.
        ASSERT_NE(SqliteSettingsStore::Open(file, log.Fn()), nullptr);
        ExpectOneMoveLine(log, file, Aside(file, expectedAside));
        EXPECT_EQ(ReadBytes(Aside(file, expectedAside)), std::string(content) + std::string(600, '#'));
        // Clears whatever side files the fresh store may have left, so the next pass starts with a
        // damaged main file alone. Removing a file that is not there is no error.
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
    }
    EXPECT_EQ(ReadBytes(Aside(file, 1)), "moved aside by an earlier run");
    EXPECT_EQ(ReadBytes(Aside(file, 2).string() + "-wal"), "a log left by an earlier run");
}

TEST(DamagedStoreFile, ItsWriteAheadLogGoesAsideWithItAndIsNotReplayedIntoTheFreshStore) {
    ScratchFolder folder;
    const fs::path file = folder / "settings.db";
    // Closing this sample first puts its sixty keys in the main file. The log written next then
    // holds pages touched by the five recent writes, not the whole store.
    WriteSampleStore(folder / "live.db");
    {
        // A snapshot of a store that is still open: its latest writes are only in the log,
        // as after a killed process.
        LogLines log;
        auto live = SqliteSettingsStore::Open(folder / "live.db", log.Fn());
        ASSERT_NE(live, nullptr);
        for (int i = 0; i < 5; ++i) live->SetInt("recent" + std::to_string(i), i);
        // Both copies are made while the store is open. Closing it would fold the log into the
        // main file and delete it, leaving nothing to copy.
        fs::copy_file(folder / "live.db", file);
        fs::copy_file(folder / "live.db-wal", file.string() + "-wal");
    }
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    // Kept before the open, to show later that the log was moved as it was and not emptied or
    // replayed first.
    const std::string logBytes = ReadBytes(file.string() + "-wal");
    // The pages the log does not hold again are lost.
    fs::resize_file(file, fs::file_size(file) / 2);

    LogLines log;
    auto store = SqliteSettingsStore::Open(file, log.Fn());
    ASSERT_NE(store, nullptr);
    ExpectOneMoveLine(log, file, Aside(file, 1));
    EXPECT_TRUE(ReadBytes(Aside(file, 1).string() + "-wal") == logBytes) << "moved-aside log differs";
    // The empty listing checked in here is what shows that no "recent" key from the old log got
    // into the new file.
    ExpectFreshWorkingStore(*store, file);
}

// A page the log holds a newer copy of is not lost: SQLite reads that copy.
TEST(DamagedStoreFile, AnOverwrittenPageThatTheLogStillHoldsIsNoDamage) {
    ScratchFolder folder;
    const fs::path file = folder / "settings.db";
    {
        LogLines log;
        auto live = SqliteSettingsStore::Open(folder / "live.db", log.Fn());
        ASSERT_NE(live, nullptr);
        // These writes go to a new store whose log has not been folded back, so the log still has
        // a copy of the first page, the one overwritten below.
        for (int i = 0; i < 50; ++i) live->SetInt("old" + std::to_string(i), i);
        fs::copy_file(folder / "live.db", file);
        fs::copy_file(folder / "live.db-wal", file.string() + "-wal");
    }
    Overwrite(file, 0, std::string(16, 'X'));

    LogLines log;
    auto store = SqliteSettingsStore::Open(file, log.Fn());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.Errors().empty());
    // The last key written. The fallback of -1 tells a lost key from a stored value.
    EXPECT_EQ(store->GetInt("old49", -1), 49);
    EXPECT_EQ(testing::IntegrityOf(file), "ok");
}

// Prepare puts an obstacle in the scratch folder and returns a store path that cannot be opened
// because of it.
struct UnwritableCase {
    const char* Name;
    std::function<fs::path(const ScratchFolder&)> Prepare;  // returns the store path
};

TEST(UnwritableStoreFolder, OpenGivesNothingAfterAnErrorLineAndTouchesNothing) {
    const std::vector<UnwritableCase> cases = {
        {"folder is a plain file",
         [](const ScratchFolder& f) {
             WriteBytes(f / "plain", "not a folder");
             return f / "plain" / "settings.db";
         }},
        {"folder below a plain file",
         [](const ScratchFolder& f) {
             WriteBytes(f / "plain", "not a folder");
             return f / "plain" / "deeper" / "settings.db";
         }},
        {"store path is a folder",
         [](const ScratchFolder& f) {
             fs::create_directory(f / "settings.db");
             return f / "settings.db";
         }},
    };
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder folder;
        const fs::path file = c.Prepare(folder);
        std::vector<fs::path> before;
        // Lists paths at every depth, so a file created, renamed or removed by the failed open
        // makes the two lists differ.
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) before.push_back(entry.path());

        LogLines log;
        EXPECT_EQ(SqliteSettingsStore::Open(file, log.Fn()), nullptr);
        const std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

        std::vector<fs::path> after;
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) after.push_back(entry.path());
        EXPECT_EQ(after, before);
    }
}

TEST(UnwritableStoreFolder, ReadOnlyFolderGivesNothingAfterAnErrorLine) {
    // The superuser may write to a folder whatever its permission bits say, so the open would
    // succeed there.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    ScratchFolder folder;
    fs::create_directory(folder / "locked");
    // Read and execute let the folder be listed and entered, but without write permission no entry
    // can be created in it.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    LogLines log;
    EXPECT_EQ(SqliteSettingsStore::Open(folder / "locked" / "settings.db", log.Fn()), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
    // Gives write permission back before the scratch folder is removed, as entries inside a folder
    // cannot be deleted without it. The checks above are EXPECTs, so a failure still reaches this
    // line.
    fs::permissions(folder / "locked", fs::perms::owner_all);
}

// The outbox and the schedule open their files the same way as the settings store.
TEST(DamagedStoreFile, EveryStoreKindRecoversTheSameWay) {
    using OpenFn = std::function<bool(const fs::path&, LogLines&)>;
    // Each function opens its kind of store, writes one record and returns true when the store
    // works. A count of exactly one also shows that the fresh store began empty.
    const std::vector<std::pair<const char*, OpenFn>> kinds = {
        {"settings", [](const fs::path& f, LogLines& l) { return SqliteSettingsStore::Open(f, l.Fn()) != nullptr; }},
        {"analytics",
         [](const fs::path& f, LogLines& l) {
             auto outbox = SqliteAnalyticsOutbox::Open(
                 f, [] { return LocalDateTime{}; }, l.Fn());
             if (!outbox) return false;
             outbox->LogEvent("after");
             return outbox->Events().size() == 1;
         }},
        {"reminders",
         [](const fs::path& f, LogLines& l) {
             auto schedule = SqliteNotificationSchedule::Open(f, l.Fn());
             if (!schedule) return false;
             schedule->Send(Notification{}, "QVR");
             return schedule->ScheduledNotes().size() == 1;
         }},
    };
    for (const auto& [name, open] : kinds) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        const fs::path file = folder / "store.db";
        // 5000 bytes without the SQLite magic are no database for any of the kinds.
        WriteBytes(file, std::string(5000, 'Z'));
        LogLines log;
        EXPECT_TRUE(open(file, log));
        ExpectOneMoveLine(log, file, Aside(file, 1));
        EXPECT_EQ(ReadBytes(Aside(file, 1)), std::string(5000, 'Z'));
    }
}

// A sound database that holds someone else's tables is not ours to write into.
TEST(DamagedStoreFile, ADatabaseWithOtherTablesUnderOurNamesIsMovedAside) {
    ScratchFolder folder;
    const fs::path file = folder / "settings.db";
    {
        // Uses SQLite directly to build a valid file whose settings table has the columns name and
        // payload. Its pages are sound, so it is the table's shape that must be noticed.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE settings(name, payload); INSERT INTO settings VALUES (1, 2);", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the store opens the file, so no other connection holds it while it is
        // moved.
        sqlite3_close(db);
    }
    LogLines log;
    auto store = SqliteSettingsStore::Open(file, log.Fn());
    ASSERT_NE(store, nullptr);
    ExpectOneMoveLine(log, file, Aside(file, 1));
    ExpectFreshWorkingStore(*store, file);
}

}  // namespace
}  // namespace tandrel
