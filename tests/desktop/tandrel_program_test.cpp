// The `tandrel` program itself: its command line, its listings, and how it ends on bad input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/sqlite/analytics_outbox_sqlite.h"
#include "hosts/sqlite/notification_schedule_sqlite.h"
#include "hosts/sqlite/settings_store_sqlite.h"
#include "support/engine_fixture.h"

// POSIX leaves this declaration to the program; SpawnTandrel copies the variables from it for the
// child.
extern char** environ;

namespace tandrel {
namespace {

// Exit stays -1 when the program could not be started, so it matches none of the codes the tests
// expect.
struct ProgramRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// A file that cannot be opened reads as an empty string, with no error reported.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A newline at the end adds no empty line, so "a\nb\n" gives two lines; blank lines in between are
// kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The program's command line and environment (SDL on its dummy drivers, so no display is
// needed), kept alive for a spawn.
struct ProgramCommand {
    std::vector<std::string> Argv;
    std::vector<std::string> Env;
    std::vector<char*> CArgs;
    std::vector<char*> CEnv;

    explicit ProgramCommand(const std::vector<std::string>& args)
        : Argv{TANDREL_BINARY}, Env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"} {
        Argv.insert(Argv.end(), args.begin(), args.end());
        for (char** e = environ; *e != nullptr; ++e) Env.emplace_back(*e);
        for (auto& a : Argv) CArgs.push_back(a.data());
        CArgs.push_back(nullptr);
        for (auto& e : Env) CEnv.push_back(e.data());
        CEnv.push_back(nullptr);
    }
};

// Starts the program, its standard output and error into these files; -1 when it cannot be
// started.
pid_t SpawnTandrel(const std::vector<std::string>& args, const char* stdoutFile, const char* stderrFile) {
    ProgramCommand command(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, command.CArgs[0], &actions, nullptr, command.CArgs.data(), command.CEnv.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The same with no file of the program's growing past `maxFileBytes`: a write beyond it fails
// with EFBIG (the signal the system would send instead is ignored), as on a disk that is full
// for that file. The tests run as root, so only a limit like this one stops a write.
pid_t SpawnTandrelWithFileLimit(const std::vector<std::string>& args, rlim_t maxFileBytes, const char* stderrFile) {
    ProgramCommand command(args);
    const int err = ::open(stderrFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (err < 0 || null < 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {  // only async-signal-safe calls from here to exec
        const rlimit limit{maxFileBytes, maxFileBytes};
        ::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(127);
        }
        ::execve(command.CArgs[0], command.CArgs.data(), command.CEnv.data());
        ::_exit(127);
    }
    ::close(err);
    ::close(null);
    return pid;
}

// Ends a started program as closing its window does (SDL turns SIGTERM into the same quit
// event) and returns its exit status, or 128 + the signal that ended it.
int StopTandrel(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits (up to `seconds`) until a started game has reached its menu: the reminder channel is
// registered then. `onStart` sees the schedule at that moment.
bool WaitForMenu(const std::filesystem::path& dataDir, double seconds,
                 const std::function<void(const SqliteNotificationSchedule&)>& onStart = {}) {
    const auto scheduleFile = dataDir / SqliteNotificationSchedule::kFileName;
    for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!std::filesystem::exists(scheduleFile)) continue;
        auto schedule = SqliteNotificationSchedule::Open(scheduleFile, nullptr, sqlite::Access::ReadOnly);
        if (schedule != nullptr && !schedule->Channels().empty()) {
            if (onStart) onStart(*schedule);
            return true;
        }
    }
    return false;
}

// The game started on a data folder, waited for until it shows its menu (up to 20 s), then
// closed as its window is: whether the menu came, the exit status and its standard error.
// maxFileBytes: no file of the game's may grow past it (0: no limit).
struct MenuRun {
    bool Started = false;
    int Exit = -1;
    std::string Err;
};
MenuRun RunToMenuAndClose(const std::filesystem::path& dataDir, rlim_t maxFileBytes = 0) {
    testing::TempDir out;
    const auto errFile = out.Path() / "err";
    const std::vector<std::string> args{"--content", TANDREL_BUILD_CONTENT_DIR, "--data", dataDir.string()};
    const pid_t pid = maxFileBytes > 0 ? SpawnTandrelWithFileLimit(args, maxFileBytes, errFile.c_str())
                                       : SpawnTandrel(args, "/dev/null", errFile.c_str());
    MenuRun run;
    if (pid <= 0) return run;
    run.Started = WaitForMenu(dataDir, 20);
    run.Exit = StopTandrel(pid);
    run.Err = ReadAll(errFile);
    return run;
}

// A data folder whose settings store holds these values.
void StoreSettings(const std::filesystem::path& dataDir, const std::map<std::string, int>& values) {
    auto settings = SqliteSettingsStore::Open(dataDir / SqliteSettingsStore::kFileName, nullptr);
    ASSERT_NE(settings, nullptr);
    for (const auto& [key, value] : values) settings->SetInt(key, value);
}

// Runs the program to its end.
ProgramRun RunTandrel(const std::vector<std::string>& args) {
    testing::TempDir out;
    const auto stdoutFile = out.Path() / "out";
    const auto stderrFile = out.Path() / "err";
    ProgramRun run;
    if (const pid_t pid = SpawnTandrel(args, stdoutFile.c_str(), stderrFile.c_str()); pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A death by signal is folded into the exit code the way shells do it: SIGSEGV, 11,
        // becomes 139. A crash therefore cannot pass for the codes 1 and 2 that the tests expect
        // for bad input.
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Read after waitpid, when the child has finished writing.
    run.Out = ReadAll(stdoutFile);
    run.Err = ReadAll(stderrFile);
    return run;
}

// A content folder with a first scene the engine can load: one canvas, nothing else.
void WriteMinimalContent(const testing::TempDir& dir) {
    // With loadable content in place, a failing run can be put down to the one bad input under
    // test.
    dir.Write("content/scenes/Loader.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
}

TEST(TandrelProgram, BadInputEndsWithOneClearMessage) {
    testing::TempDir dir;
    WriteMinimalContent(dir);
    dir.Write("empty-content/readme.txt", "no scenes here");
    dir.Write("broken-content/scenes/Loader.json", "{\"objects\": [ {\"name\": ");
    dir.Write("a-file", "not a folder");
    const std::string content = (dir.Path() / "content").string();
    const std::string data = (dir.Path() / "data").string();

    struct Case {
        std::vector<std::string> Args;
        int Exit;
        std::string Message;
    };
    const std::vector<Case> cases{
        {{"--content", (dir.Path() / "missing").string(), "--data", data}, 1, "does not exist"},
        {{"--content", (dir.Path() / "a-file").string(), "--data", data}, 1, "does not exist"},
        {{"--content", (dir.Path() / "empty-content").string(), "--data", data},
         1,
         "has no readable scenes/Loader.json"},
        {{"--content", content, "--data", (dir.Path() / "a-file" / "data").string()}, 1, "cannot make the data folder"},
        {{"--content", content, "--data", data, "--font", (dir.Path() / "no-font.ttf").string()},
         1,
         "cannot read the font"},
        {{"--size", "tiny"}, 2, "bad window size"},
        {{"--frobnicate"}, 2, "unknown option"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunTandrel(c.Args);
        EXPECT_EQ(run.Exit, c.Exit) << c.Message << "\n" << run.Err;
        // Info lines may come first; then one message of ours, naming the trouble.
        std::vector<std::string> ours;
        for (const std::string& line : Lines(run.Err)) {
            if (line.rfind("info: ", 0) != 0 && line.rfind("Try ", 0) != 0) ours.push_back(line);
        }
        ASSERT_EQ(ours.size(), 1u) << run.Err;
        EXPECT_EQ(ours[0].rfind("tandrel: ", 0), 0u) << ours[0];
        EXPECT_NE(ours[0].find(c.Message), std::string::npos) << ours[0];
        // A refused start is shown in a message box too (here, with no display, only tried):
        // a player who started the game from the desktop's menu sees no terminal.
        const bool told = run.Err.find("info: told the player in a message box") != std::string::npos ||
                          run.Err.find("info: cannot show a message box") != std::string::npos;
        EXPECT_EQ(told, c.Exit == 1) << run.Err;
    }

    // A first scene that does not load: the engine's own error line names the file, then ours.
    const ProgramRun broken = RunTandrel({"--content", (dir.Path() / "broken-content").string(), "--data", data});
    EXPECT_EQ(broken.Exit, 1);
    EXPECT_NE(broken.Err.find("Loader.json"), std::string::npos) << broken.Err;
    std::vector<std::string> brokenLines = Lines(broken.Err);
    // After our message only info lines: the player was shown it in a message box (or could not be).
    while (!brokenLines.empty() && brokenLines.back().rfind("info: ", 0) == 0) brokenLines.pop_back();
    ASSERT_FALSE(brokenLines.empty()) << broken.Err;
    EXPECT_NE(brokenLines.back().find("has no usable scene \"Loader\""), std::string::npos) << broken.Err;
}

TEST(TandrelProgram, VersionAndHelp) {
    const ProgramRun version = RunTandrel({"--version"});
    EXPECT_EQ(version.Exit, 0);
    EXPECT_EQ(version.Out.rfind("tandrel ", 0), 0u) << version.Out;
    const ProgramRun help = RunTandrel({"--help"});
    EXPECT_EQ(help.Exit, 0);
    for (const char* option : {"--size", "--content", "--data", "--analytics", "--reminders", "--version"}) {
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;
    }
}

TEST(TandrelProgram, ListsStoredAnalyticsAsJsonLines) {
    testing::TempDir data;
    // The folder holds no store yet. That counts as an empty listing, not an error, and must not
    // create the file.
    const ProgramRun empty = RunTandrel({"--data", data.Path().string(), "--analytics"});
    EXPECT_EQ(empty.Exit, 0);
    EXPECT_EQ(empty.Out, "");
    EXPECT_FALSE(std::filesystem::exists(data.Path() / SqliteAnalyticsOutbox::kFileName)) << "a listing writes nothing";
    {
        // The inner block closes the outbox before the program opens the same file. The clock is a
        // fixed function, so the stored times do not depend on when the test runs.
        auto outbox = SqliteAnalyticsOutbox::Open(
            data.Path() / SqliteAnalyticsOutbox::kFileName, [] { return LocalDateTime{2026, 3, 1, 10, 0, 0}; },
            nullptr);
        ASSERT_NE(outbox, nullptr);
        outbox->LogEvent("level_end", {{"level", int64_t{7}}});
        outbox->LogEvent("Level_10");
    }
    const ProgramRun listed = RunTandrel({"--data", data.Path().string(), "--analytics"});
    EXPECT_EQ(listed.Exit, 0) << listed.Err;
    const auto lines = Lines(listed.Out);
    ASSERT_EQ(lines.size(), 2u) << listed.Out;
    EXPECT_NE(lines[0].find("\"level_end\""), std::string::npos) << lines[0];
    // Each parameter is listed as name, type and value, so the int64_t 7 logged above appears with
    // the tag "int".
    EXPECT_NE(lines[0].find("[\"level\",\"int\",7]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"Level_10\""), std::string::npos) << lines[1];
}

TEST(TandrelProgram, ListsTheReminderChannelAndFireTimes) {
    testing::TempDir data;
    {
        // Scoped like the outbox above, so the store is closed before the listing reads it.
        auto schedule = SqliteNotificationSchedule::Open(data.Path() / SqliteNotificationSchedule::kFileName, nullptr);
        ASSERT_NE(schedule, nullptr);
        schedule->RegisterChannel({"QVR", "QVR Notifications", "QVR Notifications", Importance::High});
        schedule->Send({"Tandrel", "New levels are waiting for you!", "icon_48", "icon_192", {2026, 3, 8, 10, 0, 0}},
                       "QVR");
        schedule->Send({"Tandrel", "New levels are waiting for you!", "icon_48", "icon_192", {2026, 3, 15, 10, 0, 0}},
                       "QVR");
    }
    const ProgramRun listed = RunTandrel({"--data", data.Path().string(), "--reminders"});
    EXPECT_EQ(listed.Exit, 0) << listed.Err;
    // Single-digit fields come out padded: month 3 and day 8 are listed as 03 and 08, with a T
    // before the time.
    for (const char* expected :
         {"QVR", "2026-03-08T10:00:00", "2026-03-15T10:00:00", "New levels are waiting for you!"}) {
        EXPECT_NE(listed.Out.find(expected), std::string::npos) << expected << " in\n" << listed.Out;
    }
}

// Everything in a folder, with each file's bytes.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    // Keyed by file name, so the order in which the folder is walked does not affect a comparison,
    // and an added or removed file shows up as well as changed bytes.
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        contents[entry.path().filename().string()] = ReadAll(entry.path());
    }
    return contents;
}

TEST(TandrelProgram, AListingReadsItsStoreChangesNothingAndFailsWhenItCannotRead) {
    struct Case {
        const char* Option;
        const char* File;
        std::string Bytes;
        int Exit;
        const char* Message;  // on stderr; empty: nothing there
    };
    const std::string garbage(6000, 'x');
    // SQLite takes a file of zero bytes for an empty database, so that case succeeds with nothing
    // to list. The run of x lacks the SQLite header and must be reported as damaged.
    const std::vector<Case> cases{
        {"--analytics", SqliteAnalyticsOutbox::kFileName, garbage, 1, "is damaged"},
        {"--reminders", SqliteNotificationSchedule::kFileName, garbage, 1, "is damaged"},
        {"--analytics", SqliteAnalyticsOutbox::kFileName, "", 0, ""},
        {"--reminders", SqliteNotificationSchedule::kFileName, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Option) + (c.Bytes.empty() ? " on an empty file" : " on a damaged file"));
        testing::TempDir data;
        data.Write(c.File, c.Bytes);
        // Taken after the store file is written, so the later comparison also catches side files,
        // such as a journal, left by the listing.
        const auto before = FolderContents(data.Path());
        const ProgramRun run = RunTandrel({"--data", data.Path().string(), c.Option});
        EXPECT_EQ(run.Exit, c.Exit) << run.Err;
        EXPECT_EQ(FolderContents(data.Path()), before) << "a listing changes nothing";
        // The empty-file cases end here; the checks below index the first error line, which those
        // runs must not have.
        if (*c.Message == '\0') {
            EXPECT_EQ(run.Err, "");
            continue;
        }
        const auto lines = Lines(run.Err);
        ASSERT_EQ(lines.size(), 1U) << run.Err;
        EXPECT_EQ(lines[0].rfind("tandrel: ", 0), 0U) << lines[0];
        EXPECT_NE(lines[0].find((data.Path() / c.File).string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.Message), std::string::npos) << lines[0];
        EXPECT_EQ(run.Out, "");
    }
}

// A listing of stores the game left at rest reads them as they are: no -wal or -shm files
// are left beside them, nor anything else.
TEST(TandrelProgram, AListingOfStoresAtRestLeavesTheFolderAsItWas) {
    testing::TempDir data;
    {
        auto outbox = SqliteAnalyticsOutbox::Open(data.Path() / SqliteAnalyticsOutbox::kFileName, {}, nullptr);
        auto schedule = SqliteNotificationSchedule::Open(data.Path() / SqliteNotificationSchedule::kFileName, nullptr);
        ASSERT_NE(outbox, nullptr);
        ASSERT_NE(schedule, nullptr);
        outbox->LogEvent("level_end", {{"level", int64_t{3}}});
        schedule->Send(Notification{"title", "text", "icon_48", "icon_192", LocalDateTime{2026, 1, 6, 18, 0, 0}}, "id");
    }
    const auto before = FolderContents(data.Path());
    ASSERT_EQ(before.size(), 2U) << "the stores closed cleanly";
    for (const char* option : {"--analytics", "--reminders"}) {
        SCOPED_TRACE(option);
        const ProgramRun run = RunTandrel({"--data", data.Path().string(), option});
        EXPECT_EQ(run.Exit, 0) << run.Err;
        EXPECT_NE(run.Out.find(std::string(option) == "--analytics" ? "level_end" : "title"), std::string::npos)
            << run.Out;
        const auto after = FolderContents(data.Path());
        std::string names;
        for (const auto& [name, bytes] : after) names += name + " ";
        EXPECT_EQ(after.size(), before.size()) << "files after the listing: " << names;
        EXPECT_TRUE(after == before) << "the listing changed a file: " << names;
    }
}

TEST(TandrelProgram, AFullDiskAtStartEndsWithOneMessageNamingTheStoreAndTheReason) {
    testing::TempDir dir;
    WriteMinimalContent(dir);
    const auto disk = dir.Path() / "disk";
    std::filesystem::create_directory(disk);
    // Mounting needs privileges that an ordinary user lacks, so the test is skipped where it is
    // refused.
    if (::mount("tandrel-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    {
        // Flushing after each byte makes a full disk show at once: the flush fails, the next put
        // fails and the loop ends. Buffered bytes could otherwise leave some space unfilled. The
        // block closes the file before the program runs.
        std::ofstream filler(disk / "filler", std::ios::binary);
        while (filler.put('f')) filler.flush();
    }
    // The unmount follows directly, ahead of the checks, because a failed ASSERT returns from the
    // test and would leave the disk mounted.
    const ProgramRun run = RunTandrel({"--content", (dir.Path() / "content").string(), "--data", disk.string()});
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(run.Exit, 1) << run.Err;
    std::vector<std::string> ours;
    for (const std::string& line : Lines(run.Err)) {
        // Unlike the bad-input test, this one does not filter out "Try " lines, so a usage hint
        // here would count as a second message.
        if (line.rfind("info: ", 0) != 0) ours.push_back(line);
    }
    ASSERT_EQ(ours.size(), 1U) << run.Err;
    EXPECT_NE(ours[0].find((disk / "settings.db").string()), std::string::npos) << ours[0];
    EXPECT_NE(ours[0].find("the disk is full"), std::string::npos) << ours[0];
}

// Two copies of the game on one data folder would each store the progress they know: the
// second one started is told that the game is already running and leaves the stores alone.
TEST(TandrelProgram, ASecondCopyOnTheSameDataFolderSaysTheGameIsRunningAndTouchesNoStore) {
    testing::TempDir data;
    ASSERT_NO_FATAL_FAILURE(StoreSettings(data.Path(), {{"CCPAStatus", 1}, {"Progress", 5}}));
    const pid_t first = SpawnTandrel({"--content", TANDREL_BUILD_CONTENT_DIR, "--data", data.Path().string()},
                                     "/dev/null", "/dev/null");
    ASSERT_GT(first, 0);
    const bool started = WaitForMenu(data.Path(), 20);

    const ProgramRun second = RunTandrel({"--content", TANDREL_BUILD_CONTENT_DIR, "--data", data.Path().string()});
    StopTandrel(first);
    ASSERT_TRUE(started) << "the first copy never reached its menu";
    EXPECT_EQ(second.Exit, 0) << second.Err;
    EXPECT_NE(second.Err.find("Tandrel is already running"), std::string::npos) << second.Err;
    EXPECT_EQ(second.Err.find("store"), std::string::npos) << "the second copy opened no store:\n" << second.Err;
    EXPECT_EQ(second.Err.find("renderer"), std::string::npos) << "the second copy opened no window:\n" << second.Err;

    // Once the first copy has gone, the folder is free again.
    auto settings = SqliteSettingsStore::Open(data.Path() / SqliteSettingsStore::kFileName, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetInt("Progress", -1), 5);
}

// A save the disk refuses all through a run, and again at quit: the player is told before the
// window goes, the run ends with status 1, and what was stored before the run is all there.
// The store is made of 64 KB pages and the files of the run may not grow past 96 KB: the log of
// changes (-wal) holds the one page that the store's check at its opening writes, and the
// next page the game writes crosses the limit; the 32 KB index beside it (-shm) and the stores
// of the services, with their 4 KB pages, fit under it.
TEST(TandrelProgram, ASaveRefusedAtQuitIsToldEndsWithStatusOneAndLosesNothingStored) {
    testing::TempDir data;
    const auto file = data.Path() / SqliteSettingsStore::kFileName;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db,
                                    "PRAGMA page_size=65536; PRAGMA journal_mode=WAL;"
                                    " CREATE TABLE pages(a); DROP TABLE pages;",
                                    nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    // Consent given and a level won before; no Sound yet, which the menu stores at its start.
    ASSERT_NO_FATAL_FAILURE(StoreSettings(data.Path(), {{"CCPAStatus", 1}, {"Progress", 5}}));

    const MenuRun run = RunToMenuAndClose(data.Path(), 96 * 1024);
    const std::string& err = run.Err;
    ASSERT_TRUE(run.Started) << "the game never reached its menu:\n" << err;
    EXPECT_EQ(run.Exit, 1) << err;

    // An error line says what was lost and why (the reason the refused save gave); then the
    // player is shown it in a message box (here, with no display, only tried).
    const std::string lost = "error: the progress of this session could not be saved: ";
    const std::string refused = "error: Settings store: cannot save \"Sound\": ";
    std::string reason;
    std::string afterQuit;
    bool quitLine = false;
    for (const std::string& line : Lines(err)) {
        if (line.rfind(refused, 0) == 0) reason = line.substr(refused.size());
        if (line.rfind(lost, 0) == 0) {
            EXPECT_FALSE(reason.empty()) << "the refused save was told first:\n" << err;
            EXPECT_EQ(line.substr(lost.size()), reason) << err;
            quitLine = true;
        }
        if (quitLine) afterQuit += line + "\n";
    }
    EXPECT_TRUE(quitLine) << err;
    EXPECT_TRUE(afterQuit.find("info: told the player in a message box") != std::string::npos ||
                afterQuit.find("info: cannot show a message box") != std::string::npos)
        << "the player was not told after the last save failed:\n"
        << err;

    auto settings = SqliteSettingsStore::Open(file, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetInt("Progress", -1), 5);
    EXPECT_EQ(settings->GetInt("CCPAStatus", -1), 1);
    EXPECT_FALSE(settings->Has("Sound")) << "the refused write is not stored";
}

// An analytics outbox that cannot be kept costs the analytics only: one line naming the file,
// and the game starts and plays on (its reminders are planned as ever).
TEST(TandrelProgram, AnUnusableAnalyticsOutboxNeverStopsTheGame) {
    testing::TempDir data;
    ASSERT_NO_FATAL_FAILURE(StoreSettings(data.Path(), {{"CCPAStatus", 1}}));
    // A folder where the file should be: no outbox can be made there, whoever runs the test.
    std::filesystem::create_directories(data.Path() / SqliteAnalyticsOutbox::kFileName / "in-the-way");
    const MenuRun run = RunToMenuAndClose(data.Path());
    const std::string& err = run.Err;
    EXPECT_TRUE(run.Started) << "the game never reached its menu:\n" << err;
    EXPECT_EQ(run.Exit, 0) << err;
    const std::string file = (data.Path() / SqliteAnalyticsOutbox::kFileName).string();
    EXPECT_NE(err.find("error: Analytics outbox " + file), std::string::npos) << err;
}

// Closing the window (SDL turns SIGTERM into the same quit event) leaves the game as its Quit
// button does: a focus loss first, so the reminders are planned from this visit.
TEST(TandrelProgram, LeavingTheGameRebuildsTheReminderSchedule) {
    testing::TempDir data;
    ASSERT_NO_FATAL_FAILURE(
        StoreSettings(data.Path(), {{"CCPAStatus", 1}}));  // consent given: the game goes straight to the menu
    const pid_t pid = SpawnTandrel({"--content", TANDREL_BUILD_CONTENT_DIR, "--data", data.Path().string()},
                                   "/dev/null", "/dev/null");
    ASSERT_GT(pid, 0);

    // The menu has started once the reminder channel is registered; nothing is planned yet.
    const bool started = WaitForMenu(data.Path(), 10, [](const SqliteNotificationSchedule& schedule) {
        EXPECT_TRUE(schedule.ScheduledNotes().empty());
    });
    const int exit = StopTandrel(pid);
    ASSERT_TRUE(started) << "the menu never started";
    EXPECT_EQ(exit, 0);

    const auto scheduleFile = data.Path() / SqliteNotificationSchedule::kFileName;
    auto schedule = SqliteNotificationSchedule::Open(scheduleFile, nullptr, sqlite::Access::ReadOnly);
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule->ScheduledNotes().size(), 8U);
}

}  // namespace
}  // namespace tandrel
