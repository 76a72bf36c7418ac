// Stores on a disk that refuses writes: a small file system of its own (tmpfs with a size
// limit, mounted for the test) that can be filled up or made read-only. Needs the right to
// mount; skipped where that is not given.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "hosts/headless/headless_host.h"
#include "hosts/sqlite/analytics_outbox_sqlite.h"
#include "hosts/sqlite/notification_schedule_sqlite.h"
#include "hosts/sqlite/settings_store_sqlite.h"
#include "sqlite_test_support.h"

namespace tandrel {
namespace {

namespace fs = std::filesystem;
using testing::LogLines;
using testing::ScratchFolder;

// A tmpfs of `kiloBytes` mounted on a scratch folder for the life of the object.
class SmallDisk {
public:
    // A refused mount is recorded instead of thrown, because lacking the right to mount should
    // skip the test and not fail it. The error text is taken from errno at once, before another
    // call can change it.
    explicit SmallDisk(int kiloBytes) {
        mountPoint_ = folder_ / "disk";
        fs::create_directory(mountPoint_);
        const std::string options = "size=" + std::to_string(kiloBytes) + "k";
        if (::mount("tandrel-test", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            mounted_ = true;
        } else {
            why_ = std::strerror(errno);
        }
    }
    // This body runs before the members are destroyed, so the file system is detached before
    // folder_ removes its directory tree. MNT_DETACH lets the unmount go through even if a file on
    // the disk is still open, for example after an assertion left a test early.
    ~SmallDisk() {
        if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool Mounted() const { return mounted_; }
    [[nodiscard]] const std::string& Why() const { return why_; }
    [[nodiscard]] fs::path operator/(const std::string& name) const { return mountPoint_ / name; }

    // Writes a filler file until the disk refuses another byte.
    void Fill() const {
        // Each block is flushed at once, since a buffered stream would otherwise report the
        // refusal late. A failed flush marks the stream bad, and the next write then ends the
        // loop.
        std::ofstream out(mountPoint_ / "filler", std::ios::binary | std::ios::app);
        const std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
        // The first loop can stop with less than 4096 bytes still free. Single bytes in a second
        // file use up such a rest, so that even a small database write is refused.
        std::ofstream tail(mountPoint_ / "filler-tail", std::ios::binary | std::ios::app);
        while (tail.put('f')) tail.flush();
    }
    void Free() const {
        // Removing a file that does not exist is no error for fs::remove, so this works even if
        // one filler was not created.
        fs::remove(mountPoint_ / "filler");
        fs::remove(mountPoint_ / "filler-tail");
    }
    // Read-only from now on; only while no file on it is open for writing.
    [[nodiscard]] bool MakeReadOnly() const {
        // A remount changes the flags of the existing mount, so the source and file system type
        // are not needed and stay null.
        return ::mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    // Declared first so that mountPoint_ can be built from it, and destroyed last, after the
    // destructor has unmounted the disk.
    ScratchFolder folder_;
    fs::path mountPoint_;
    bool mounted_ = false;
    std::string why_;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test body itself. Inside a loop over cases it ends the whole test, not just the
// current case.
#define REQUIRE_SMALL_DISK(disk) \
    if (!(disk).Mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << (disk).Why()

// The store closes when this function returns, so no file on the disk stays open for writing, as
// MakeReadOnly requires. The function returns void because ASSERT_NE leaves it with a plain
// return.
void WriteStore(const fs::path& file) {
    auto store = SqliteSettingsStore::Open(file, {});
    ASSERT_NE(store, nullptr);
    store->SetInt("Progress", 12);
}

// For each case a disk is set up, optionally given a store from an earlier run, and then made to
// refuse writes. Opening must give null and exactly one error line. That line has to tell a
// refused write from a damaged file, since the earlier progress is still good and must not be
// moved aside.
TEST(UnwritableStoreAtStart, EndsWithOneLineNamingTheFileAndTheReason) {
    struct Case {
        const char* Name;
        bool Existing;                           // a store from an earlier run is there
        std::function<bool(SmallDisk&)> Refuse;  // false: the refusal could not be set up
        const char* Reason;
    };
    // Fill returns nothing, so the comma expression turns it into the success value that Refuse
    // must give. MakeReadOnly can really fail, and its own result is passed on.
    const std::vector<Case> cases{
        {"full disk, first launch", false, [](SmallDisk& d) { return d.Fill(), true; }, "the disk is full"},
        {"full disk, earlier progress", true, [](SmallDisk& d) { return d.Fill(), true; }, "the disk is full"},
        {"read-only file system, earlier progress", true, [](SmallDisk& d) { return d.MakeReadOnly(); }, "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new disk for each case, so neither the filler nor the read-only state of one case
        // reaches the next.
        SmallDisk disk(256);
        REQUIRE_SMALL_DISK(disk);
        const fs::path file = disk / "settings.db";
        if (c.Existing) WriteStore(file);
        // Taken after WriteStore has closed the file and before writes are refused, so the later
        // comparison shows whether the failed open changed a single byte.
        const std::string before = c.Existing ? testing::ReadBytes(file) : "";
        ASSERT_TRUE(c.Refuse(disk));

        LogLines log;
        EXPECT_EQ(SqliteSettingsStore::Open(file, log.Fn()), nullptr);
        const std::vector<std::string> errors = log.Errors();
        // Fatal, because the lines below index errors[0].
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("cannot be written"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.Reason), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find("damaged"), std::string::npos) << "a refused write is no damage: " << errors[0];
        if (c.Existing) {
            EXPECT_EQ(testing::ReadBytes(file), before) << "the earlier store is left as it was";
            // A file with this suffix would mean that the open had treated the earlier store as
            // damaged and set it aside.
            EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
        }
    }
}

// Each kind of write made while the disk is full, and each moment it gets saved once space is
// back. Reads show the value as written all along; the reopened file shows it once saved.
TEST(RefusedWrite, IsKeptAndSavedByTheNextWriteFlushOrClose) {
    using Write = std::function<void(SqliteSettingsStore&)>;
    // WhileFull makes the refused change, SavedBy picks the event that should save it. Check runs
    // twice, first against the open store while the disk is still full, then against the reopened
    // file, so memory and disk must give the same answer.
    struct Case {
        const char* Name;
        Write WhileFull;
        std::function<void(SqliteSettingsStore&)> Check;  // on the store, then on the reopened file
        const char* SavedBy;                              // "write", "flush" or "close"
    };
    const auto progressIs = [](int value) {
        return [value](SqliteSettingsStore& s) { EXPECT_EQ(s.GetInt("Progress", -1), value); };
    };
    const std::vector<Case> cases{
        {"a win, saved by the next write", [](SqliteSettingsStore& s) { s.SetInt("Progress", 13); }, progressIs(13),
         "write"},
        {"a win, saved at focus loss", [](SqliteSettingsStore& s) { s.SetInt("Progress", 13); }, progressIs(13),
         "flush"},
        {"a win, saved at quit", [](SqliteSettingsStore& s) { s.SetInt("Progress", 13); }, progressIs(13), "close"},
        {"two wins in a row", [](SqliteSettingsStore& s) { s.SetInt("Progress", 13), s.SetInt("Progress", 14); },
         progressIs(14), "flush"},
        {"a music toggle", [](SqliteSettingsStore& s) { s.SetInt("MusicEnable", 0); },
         [](SqliteSettingsStore& s) { EXPECT_EQ(s.GetInt("MusicEnable", -1), 0); }, "write"},
        {"a string", [](SqliteSettingsStore& s) { s.SetString("AB_stats", std::string(3000, 'b')); },
         [](SqliteSettingsStore& s) { EXPECT_EQ(s.GetString("AB_stats"), std::string(3000, 'b')); }, "flush"},
        {"a deletion", [](SqliteSettingsStore& s) { s.Delete("Progress"); },
         [](SqliteSettingsStore& s) { EXPECT_FALSE(s.Has("Progress")); }, "close"},
        {"a clear, then a value", [](SqliteSettingsStore& s) { s.Clear(), s.SetInt("na", 1); },
         [](SqliteSettingsStore& s) {
             EXPECT_FALSE(s.Has("Progress"));
             EXPECT_EQ(s.GetInt("na"), 1);
             // The test itself writes "Rate" after WhileFull, so the expected count depends on it:
             // "na" and "Rate" make two entries, "na" alone makes one. Any other count would mean
             // that an entry survived the clear or was lost.
             EXPECT_EQ(s.All().size(), s.Has("Rate") ? 2U : 1U);
         },
         "write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SmallDisk disk(512);
        REQUIRE_SMALL_DISK(disk);
        const fs::path file = disk / "settings.db";
        LogLines log;
        auto store = SqliteSettingsStore::Open(file, log.Fn());
        ASSERT_NE(store, nullptr);
        int failures = 0;
        std::string reason;
        store->OnSaveFailure([&](const std::string& why) { ++failures, reason = why; });
        store->SetInt("Progress", 12);
        // The starting point must be a value that is already on disk, so that what is unsaved
        // later can come only from the full disk.
        ASSERT_FALSE(store->Unsaved());

        disk.Fill();
        c.WhileFull(*store);
        store->SetInt("Rate", 1);  // another write while full: still refused, told only once
        EXPECT_TRUE(store->Unsaved());
        // Flush tries again while there is still no room. It must report failure, and the count
        // below shows that this further try does not notify a second time.
        EXPECT_FALSE(store->Flush());
        // At least two writes and one flush have been refused by now, yet the callback ran once
        // and one error line was logged.
        EXPECT_EQ(failures, 1);
        EXPECT_NE(reason.find("the disk is full"), std::string::npos) << reason;
        EXPECT_EQ(log.Errors().size(), 1U);
        c.Check(*store);

        disk.Free();
        const std::string savedBy = c.SavedBy;
        // "Rate" already holds 1 in memory, so this write changes no value. It must still bring
        // the waiting changes to disk, which the Unsaved check below confirms.
        if (savedBy == "write") store->SetInt("Rate", 1);
        if (savedBy == "flush") {
            EXPECT_TRUE(store->Flush());
        }
        // In the "close" case nothing has retried yet, so there is no saved state to check here.
        // Only the reopened file can show that closing did the work.
        if (savedBy != "close") {
            EXPECT_FALSE(store->Unsaved());
        }
        // Closes the store before the file is opened again. For the "close" cases this is also the
        // step that has to save the waiting changes.
        store.reset();

        LogLines again;
        auto reopened = SqliteSettingsStore::Open(file, again.Fn());
        ASSERT_NE(reopened, nullptr);
        EXPECT_TRUE(again.Errors().empty());
        c.Check(*reopened);
        // "Rate" was first written while the disk was full, after the change of the case, so it
        // shows that later refused writes are kept as well as the first.
        EXPECT_EQ(reopened->GetInt("Rate"), 1);
        EXPECT_EQ(testing::IntegrityOf(file), "ok");
    }
}

// The engine gives the store its chance at every focus loss, and leaving the game is one.
TEST(RefusedWrite, TheEngineSavesItAtFocusLossAndAtQuit) {
    // Both ways out end in the same check: the value refused while the disk was full is no longer
    // unsaved, without the test calling Flush on the store.
    for (const bool byQuit : {false, true}) {
        SCOPED_TRACE(byQuit ? "quit" : "focus loss");
        SmallDisk disk(512);
        REQUIRE_SMALL_DISK(disk);
        const fs::path file = disk / "settings.db";
        auto store = SqliteSettingsStore::Open(file, {});
        ASSERT_NE(store, nullptr);
        HeadlessHost host;
        Platform platform;
        platform.Host = &host;
        // The platform holds plain pointers to the store and the host. Both are declared before
        // the engine, so they outlive it.
        platform.Settings = store.get();
        Engine engine(platform, disk / "no-content");
        // One frame runs before the disk fills, so the engine is already going when the write is
        // refused.
        engine.RunFrame();

        disk.Fill();
        store->SetInt("Progress", 40);
        ASSERT_TRUE(store->Unsaved());
        disk.Free();
        if (byQuit) {
            engine.Quit();
        } else {
            // The focus change is only queued here; the frame that follows has to run for the
            // engine to act on it.
            engine.GetInput().QueueFocus(false);
            engine.RunFrame();
        }
        EXPECT_FALSE(store->Unsaved());
    }
}

// The id matches the "channel_id" that the tests pass to Send.
NotificationChannel Channel() {
    NotificationChannel channel;
    channel.Id = "channel_id";
    return channel;
}

Notification Note(const std::string& title) {
    Notification note;
    note.Title = title;
    return note;
}

// Analytics events and reminder changes made while the disk is full wait in memory like the
// settings, are told once, and are saved once there is room again.
TEST(RefusedWrite, AnalyticsAndRemindersAreKeptAndSavedOnceThereIsRoom) {
    // Both services share one disk and one log, and both callbacks raise the same counter, so the
    // totals below are the sum for the two. With one notice from each, two is the expected number
    // for the callbacks and for the error lines.
    SmallDisk disk(512);
    REQUIRE_SMALL_DISK(disk);
    LogLines log;
    auto outbox = SqliteAnalyticsOutbox::Open(disk / "analytics.db", {}, log.Fn());
    auto schedule = SqliteNotificationSchedule::Open(disk / "reminders.db", log.Fn());
    ASSERT_NE(outbox, nullptr);
    ASSERT_NE(schedule, nullptr);
    int told = 0;
    outbox->OnSaveFailure([&](const std::string&) { ++told; });
    schedule->OnSaveFailure([&](const std::string&) { ++told; });
    // These two go to disk while there is room, so the later reads have to combine stored data
    // with data waiting in memory.
    outbox->LogEvent("before");
    schedule->RegisterChannel(Channel());

    disk.Fill();
    // Three events with levels 1 to 3. Together with "before" they make the four that Events must
    // list while the disk is still full.
    for (int i = 0; i < 3; ++i) outbox->LogEvent("level_end", {{"level", int64_t{i + 1}}});
    schedule->CancelAll();
    // These eight reminders are refused by the disk and then cancelled by the next CancelAll. They
    // must leave no trace, so of the nine sent in all, "kept" alone is expected after reopening.
    for (int i = 0; i < 8; ++i) schedule->Send(Note("t" + std::to_string(i)), "channel_id");
    schedule->CancelAll();  // a rebuild at the next focus loss: only its own reminders wait
    schedule->Send(Note("kept"), "channel_id");
    EXPECT_TRUE(outbox->Unsaved());
    EXPECT_TRUE(schedule->Unsaved());
    EXPECT_FALSE(outbox->Flush());
    EXPECT_FALSE(schedule->Flush());
    // The sequence refused several changes and one flush per service, so a higher count would mean
    // that a service repeats its notice at each try.
    EXPECT_EQ(told, 2) << "each service tells once while its writes keep failing";
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 2U);
    for (const std::string& e : errors) EXPECT_NE(e.find("the disk is full"), std::string::npos) << e;
    EXPECT_EQ(outbox->Events().size(), 4U) << "the events kept in memory are read with the stored ones";

    disk.Free();
    EXPECT_TRUE(outbox->Flush());
    EXPECT_TRUE(schedule->Flush());
    // Both are closed first, so the objects opened below can get their data only from the files.
    outbox.reset();
    schedule.reset();
    auto reopened = SqliteAnalyticsOutbox::Open(disk / "analytics.db", {}, {});
    ASSERT_NE(reopened, nullptr);
    std::vector<std::string> names;
    for (const auto& e : reopened->Events()) names.push_back(e.Name);
    // The order matters as well as the number: the event stored before the disk filled comes
    // first, then the three that waited.
    EXPECT_EQ(names, (std::vector<std::string>{"before", "level_end", "level_end", "level_end"}));
    auto rescheduled = SqliteNotificationSchedule::Open(disk / "reminders.db", {});
    ASSERT_NE(rescheduled, nullptr);
    ASSERT_EQ(rescheduled->ScheduledNotes().size(), 1U);
    EXPECT_EQ(rescheduled->ScheduledNotes()[0].Note.Title, "kept");
    // The channel was registered before the disk filled, and neither CancelAll removed it:
    // cancelling concerns reminders, not channels.
    EXPECT_EQ(rescheduled->Channels().size(), 1U);
}

// An outbox or schedule whose file cannot be made at the start costs only that service: the
// game gets one anyway, its changes wait in memory, and the file is made at a later change.
TEST(UnwritableStoreAtStart, AnalyticsAndRemindersKeepTryingAndNeverStopTheGame) {
    ScratchFolder folder;
    // A folder where the file should be: no store can be made there, whoever runs the test.
    fs::create_directories(folder / "analytics.db" / "in-the-way");
    // The inner folder keeps the outer one from being empty, so it cannot be replaced by a file or
    // removed with a simple delete.
    fs::create_directories(folder / "reminders.db" / "in-the-way");
    LogLines log;
    auto outbox = SqliteAnalyticsOutbox::OpenOrKeepTrying(folder / "analytics.db", {}, log.Fn());
    auto schedule = SqliteNotificationSchedule::OpenOrKeepTrying(folder / "reminders.db", log.Fn());
    ASSERT_NE(outbox, nullptr);
    ASSERT_NE(schedule, nullptr);
    const std::vector<std::string> errors = log.Errors();
    // One line from each service, in the order they were opened: errors[0] belongs to the outbox
    // and errors[1] to the schedule. The size check is fatal because both are indexed next.
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_NE(errors[0].find((folder / "analytics.db").string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find((folder / "reminders.db").string()), std::string::npos) << errors[1];
    bool available = false;
    // The callback writes to a local variable that is read on the next line, so the test relies on
    // it being called before CheckAndFixDependencies returns.
    outbox->CheckAndFixDependencies([&](DependencyStatus s) { available = s == DependencyStatus::Available; });
    EXPECT_TRUE(available) << "the events are kept: collection goes on";
    outbox->SetCollectionEnabled(true);
    outbox->LogEvent("first");
    schedule->RegisterChannel(Channel());
    schedule->Send(Note("soon"), "channel_id");
    EXPECT_TRUE(outbox->Unsaved());
    EXPECT_TRUE(schedule->Unsaved());
    // An event, a channel and a reminder have been refused since the start, and the count is still
    // the two lines from opening.
    EXPECT_EQ(log.Errors().size(), 2U) << "no new error line at each try";

    // With the folders gone the paths are free. The next change to each service has to create its
    // file and save what was waiting along with the new entry; no Flush is called.
    fs::remove_all(folder / "analytics.db");
    fs::remove_all(folder / "reminders.db");
    outbox->LogEvent("second");
    schedule->Send(Note("later"), "channel_id");
    EXPECT_FALSE(outbox->Unsaved());
    EXPECT_FALSE(schedule->Unsaved());
    std::vector<std::string> names;
    for (const auto& e : outbox->Events()) names.push_back(e.Name);
    // "first" was logged while no file could exist, so finding it before "second" shows that the
    // waiting event was kept and its order held.
    EXPECT_EQ(names, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(schedule->ScheduledNotes().size(), 2U);
    // IntegrityOf opens without permission to create a file, so "ok" also proves that the outbox
    // really made a database at this path.
    EXPECT_EQ(testing::IntegrityOf(folder / "analytics.db"), "ok");
}

// Runs `steps` in a child process as a user without root's right to write anything (root
// writes read-only files too, so a read-only store cannot be seen as root), and gives back
// what it wrote to `report`. Empty when the child could not run as such a user.
std::string AsPlainUser(const fs::path& folder, const std::function<void(std::string& report)>& steps) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        // The group has to change first: once the user id is no longer root's, the process may not
        // set its group any more. A process that is not root to begin with runs the steps as it
        // is.
        if (::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0)) {
            steps(report);
        } else {
            report = "cannot become a plain user";
        }
        // The child leaves through _exit, so it does not unwind into the copied test: the parent's
        // ScratchFolder would otherwise be removed by the child too, and gtest would go on running
        // in both processes.
        if (::write(channel[1], report.data(), report.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[1024];
    // Reading stops at the end of the pipe, which comes when the child exits, since the parent has
    // closed its own write end. The parent reads before it waits, because a child with a report
    // larger than the pipe holds would block and never exit.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    (void)folder;
    return report;
}

// A store the player made read-only is refused; once the player makes it writable again the
// next start works, although SQLite had left read-only -wal and -shm files beside it. One that
// stays read-only (owned by someone else) is the file the message names.
TEST(ReadOnlyStore, WorksAgainOnceThePlayerMakesItWritableAndNamesTheFileThatIsNot) {
    ScratchFolder folder;
    // mkdtemp makes a folder that only its owner can enter. The child may run as another user and
    // has to create the database and its side files here.
    fs::permissions(folder.Path(), fs::perms::all);
    const fs::path file = folder / "settings.db";
    const std::string report = AsPlainUser(folder.Path(), [&](std::string& out) {
        {
            // The inner block closes this store before the file is made read-only. In these
            // lambdas, return void(...) records the outcome and leaves the steps in one statement.
            auto store = SqliteSettingsStore::Open(file, {});
            if (!store) return void(out = "no first store");
            store->SetInt("Progress", 7);
        }
        // The child created the file and so owns it, which lets it change the permissions even
        // without root's rights.
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        LogLines refused;
        if (SqliteSettingsStore::Open(file, refused.Fn()) != nullptr) return void(out = "a read-only store opened");
        out += "refused: " + (refused.Errors().empty() ? std::string() : refused.Errors().back()) + "\n";
        fs::permissions(
            file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        // A separate log, so that a failure to reopen is reported with its own error line and not
        // with the refusal from before.
        LogLines again;
        auto store = SqliteSettingsStore::Open(file, again.Fn());
        if (!store) return void(out += "not reopened: " + again.Errors().back() + "\n");
        store->SetInt("Progress", 8);
        // " unsaved" goes in before the line break, so the search for "reopened: 8\n" fails both
        // on a wrong value and on a value that is held only in memory.
        out +=
            "reopened: " + std::to_string(store->GetInt("Progress", -1)) + (store->Unsaved() ? " unsaved" : "") + "\n";
    });
    if (report == "cannot become a plain user") GTEST_SKIP() << report;
    EXPECT_NE(report.find("refused: Settings store " + file.string() + " cannot be written: the file is read-only"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("reopened: 8\n"), std::string::npos) << report;

    // A -shm the player cannot change: the message names it, not the store.
    const fs::path shm = file.string() + "-shm";
    // Written by the test process and not by the child, so under root the side file belongs to
    // root and the child can neither write it nor change its permissions.
    testing::WriteBytes(shm, "");
    fs::permissions(shm, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string stuck = AsPlainUser(folder.Path(), [&](std::string& out) {
        LogLines log;
        if (SqliteSettingsStore::Open(file, log.Fn()) != nullptr) return void(out = "opened");
        out = log.Errors().empty() ? "no error line" : log.Errors().back();
    });
    // Only under root do the two processes run as different users. Otherwise the child owns the
    // -shm file and could change its permissions, so the outcome is not checked.
    if (::geteuid() == 0) {
        // Position 0 means that the message must begin with the path of the -shm file; a line
        // about the settings file itself would not pass.
        EXPECT_EQ(stuck.find("Settings store " + shm.string() + " cannot be written"), 0U) << stuck;
    }
}

// Opens an existing file of zero bytes with each of the three stores. It must count as a new
// store: no error, no entries, no copy set aside as damaged, and a sound database afterwards.
TEST(ZeroByteStore, IsSimplyNewForEveryStore) {
    using OpenFn = std::function<bool(const fs::path&, LogLines&)>;
    const std::vector<std::pair<const char*, OpenFn>> stores{
        {"settings",
         [](const fs::path& f, LogLines& l) {
             auto s = SqliteSettingsStore::Open(f, l.Fn());
             if (!s || !s->All().empty()) return false;
             // An empty listing alone would not show that the tables are usable, so a value is
             // also written and read back.
             s->SetInt("Progress", 1);
             return s->GetInt("Progress") == 1;
         }},
        {"analytics",
         [](const fs::path& f, LogLines& l) {
             auto o = SqliteAnalyticsOutbox::Open(
                 f, [] { return LocalDateTime{}; }, l.Fn());
             return o != nullptr && o->Events().empty();
         }},
        {"reminders",
         [](const fs::path& f, LogLines& l) {
             auto s = SqliteNotificationSchedule::Open(f, l.Fn());
             return s != nullptr && s->ScheduledNotes().empty();
         }},
    };
    for (const auto& [name, open] : stores) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        const fs::path file = folder / "store.db";
        testing::WriteBytes(file, "");
        LogLines log;
        EXPECT_TRUE(open(file, log));
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
        EXPECT_EQ(testing::IntegrityOf(file), "ok");
    }
}

// Opens each file for reading only and compares the folder before and after. Only a sound schedule
// may open; a missing file, plain bytes and a database of another kind must each give null and one
// error line naming the file.
TEST(ReadOnlyOpen, ChangesNothingAndFailsOnAMissingOrDamagedFile) {
    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        bool Opens;
    };
    const std::vector<Case> cases{
        {"missing", [](const fs::path&) {}, false},
        {"not a database", [](const fs::path& f) { testing::WriteBytes(f, std::string(5000, 'x')); }, false},
        {"a settings store, not a schedule", [](const fs::path& f) { WriteStore(f); }, false},
        {"a sound schedule",
         [](const fs::path& f) {
             // The schedule closes at the end of the lambda, so the bytes read afterwards are
             // those of a store that is no longer in use.
             auto s = SqliteNotificationSchedule::Open(f, {});
             s->Send({"T", "x", "", "", {2026, 3, 8, 10, 0, 0}}, "QVR");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchFolder folder;
        const fs::path file = folder / "reminders.db";
        c.Make(file);
        // Noted before the open, so the check further down also catches an open that creates the
        // missing file.
        const bool existed = fs::exists(file);
        const std::string before = existed ? testing::ReadBytes(file) : "";
        LogLines log;
        auto schedule = SqliteNotificationSchedule::Open(file, log.Fn(), sqlite::Access::ReadOnly);
        EXPECT_EQ(schedule != nullptr, c.Opens);
        if (c.Opens) {
            EXPECT_EQ(schedule->ScheduledNotes().size(), 1U);
            EXPECT_TRUE(log.Errors().empty());
        } else {
            ASSERT_EQ(log.Errors().size(), 1U);
            EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];
        }
        // Closing comes before the comparison, so a change made while closing would show as well.
        schedule.reset();
        EXPECT_EQ(fs::exists(file), existed);
        if (existed) {
            EXPECT_EQ(testing::ReadBytes(file), before);
        }
        // SQLite may put its -wal and -shm files beside the database even when it only reads. Any
        // other name, such as a copy set aside as damaged, fails the test.
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "reminders.db" || name == "reminders.db-shm" || name == "reminders.db-wal") << name;
        }
    }
}

}  // namespace
}  // namespace tandrel
