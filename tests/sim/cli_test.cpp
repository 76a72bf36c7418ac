// The tandrel-sim program: its arguments, a script file, --data across two runs, and commands
// streamed through a pipe with each dump flushed at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"

namespace tandrel::testing {
namespace {

using nlohmann::json;

// A running tandrel-sim with its standard streams on pipes.
class SimProcess {
public:
    // `env`: variables set (an empty value unsets) for the program alone.
    explicit SimProcess(const std::vector<std::string>& args,
                        const std::vector<std::pair<std::string, std::string>>& env = {}) {
        int in[2];
        int out[2];
        int err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The child's ends become its standard streams, and then the six originals are closed.
            // A write end of its own input left open here would keep the program from ever seeing
            // the end of that input.
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
            // Done after the fork, so the test process keeps its own environment.
            for (const auto& [name, value] : env) {
                if (value.empty()) {
                    unsetenv(name.c_str());
                } else {
                    setenv(name.c_str(), value.c_str(), 1);
                }
            }
            std::vector<char*> argv;
            // argv holds pointers into this string and into the copied arguments, so both must
            // live until execv; the list has to end with a null pointer.
            std::string program = TANDREL_SIM_BINARY;
            argv.push_back(program.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached only when execv fails. _exit leaves out the exit handlers and buffered
            // output copied from the test process, and 127 is the shell's status for a command not
            // found.
            _exit(127);
        }
        // The parent gives up the child's ends: while it held the write ends of the outputs,
        // reading them would not come to an end.
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
    }
    ~SimProcess() {
        CloseInput();
        // Covers a test that stopped before Finish. waited_ keeps a process already collected from
        // being signalled, since its number may belong to another by then; the waitpid leaves no
        // zombie.
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {out_, err_}) {
            if (fd >= 0) close(fd);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    void Write(const std::string& text) const {
        // A short write counts as a failure and is not retried.
        ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseInput() {
        if (in_ >= 0) close(in_);
        // Makes a second call harmless: Finish closes the input and the destructor calls this
        // again.
        in_ = -1;
    }
    // The next line of standard output; empty when none comes (a guard against a hang, not a
    // measurement: the wait is generous).
    std::string ReadLine() {
        while (true) {
            // One read may bring several lines or part of one. What follows the newline stays in
            // the buffer for the next call, or for Finish.
            if (const size_t nl = outBuffer_.find('\n'); nl != std::string::npos) {
                std::string line = outBuffer_.substr(0, nl);
                outBuffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            // Up to 60 s for each piece of output. A timeout and the end of the stream both give
            // an empty string, which json::parse then rejects by throwing.
            if (poll(&p, 1, 60000) <= 0) return {};
            char buffer[4096];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return {};
            outBuffer_.append(buffer, static_cast<size_t>(n));
        }
    }
    // Closes the input, reads both outputs to their end and returns the exit status.
    int Finish(std::string& out, std::string& err) {
        // The end of input is what lets a program reading from the pipe finish.
        CloseInput();
        // Starts with what ReadLine had read but not handed out; err is appended to as it comes
        // in.
        out = outBuffer_;
        outBuffer_.clear();
        // Both streams are watched together. Reading one to its end first could hang, with the
        // program blocked on the other's full pipe.
        std::vector<pollfd> fds{{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        while (fds[0].fd >= 0 || fds[1].fd >= 0) {
            if (poll(fds.data(), fds.size(), 60000) <= 0) break;
            for (size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0) continue;
                char buffer[4096];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    // poll skips negative descriptors, so a finished stream drops out and the loop
                    // ends when both have. The members keep the real numbers for the destructor to
                    // close.
                    fds[i].fd = -1;
                    continue;
                }
                (i == 0 ? out : err).append(buffer, static_cast<size_t>(n));
            }
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        // A program ended by a signal gives -1, which matches none of the statuses expected here.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool waited_ = false;
    std::string outBuffer_;
};

struct Result {
    int Status;
    std::string Out;
    std::string Err;
};

// Writes the whole input before reading anything, then waits for the end. With a script file the
// input is empty and is closed straight away.
Result RunSim(const std::vector<std::string>& args, const std::string& input = {},
              const std::vector<std::pair<std::string, std::string>>& env = {}) {
    SimProcess sim(args, env);
    sim.Write(input);
    Result r{};
    r.Status = sim.Finish(r.Out, r.Err);
    return r;
}

constexpr const char* kFixtures = TANDREL_SIM_FIXTURES;

TEST(SimProgram, CommandsStreamThroughAPipeAndEachDumpArrivesAtOnce) {
    SimProcess sim({"--content", kFixtures, "-"});
    sim.Write("launch Widgets\nframes 3\ndump Label\n");
    const json first = json::parse(sim.ReadLine());
    EXPECT_EQ(first["frame"], 3);
    EXPECT_EQ(first["objects"]["Label"]["text"], "idle");

    // The runner waits for more: the next commands go on with the same game.
    sim.Write("tap ButtonA\n");
    sim.Write("dump Label\n");
    const json second = json::parse(sim.ReadLine());
    // Frame 3 plus the two frames the tap takes.
    EXPECT_EQ(second["frame"], 5);
    EXPECT_EQ(second["objects"]["Label"]["text"], "A");

    std::string out;
    std::string err;
    EXPECT_EQ(sim.Finish(out, err), 0) << err;
    // Both dumps were taken by ReadLine, so nothing else may have been printed.
    EXPECT_EQ(out, "");
}

TEST(SimProgram, ABadLineOnAPipeEndsTheProgramWithStatus2) {
    const Result r = RunSim({"--content", kFixtures, "-"}, "launch Widgets\ndump\nwobble\ndump\n");
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Err, "line 3: \"wobble\": unknown command wobble\n");
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 1);
}

TEST(SimProgram, RunsAScriptFile) {
    TempDir dir;
    dir.Write("tap.sim", "# tap and look\nlaunch Widgets\nframes 1\ntap ButtonA\ndump Label\n");
    const Result r = RunSim({"--content", kFixtures, (dir.Path() / "tap.sim").string()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(json::parse(r.Out)["objects"]["Label"]["text"], "A");
}

TEST(SimProgram, DataFolderKeepsSettingsForTheNextRun) {
    TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    // This process has ended before the next starts, so the value can only come from the data
    // folder.
    ASSERT_EQ(RunSim({"--content", kFixtures, "--data", data, "-"}, "settings int Progress 9\n").Status, 0);
    const Result second = RunSim({"--content", kFixtures, "--data", data, "-"}, "dump\n");
    ASSERT_EQ(second.Status, 0) << second.Err;
    // Compares the whole settings object, so an extra key would fail too.
    EXPECT_EQ(json::parse(second.Out)["settings"], json::parse(R"({"Progress": 9})"));
}

// Two simulators on one data folder, their commands interleaved: one wins a level it started
// when the stored progress was 10, after the other has stored 15. The win keeps 15.
TEST(SimProgram, TwoRunsOnOneDataFolderNeverTakeTheProgressBack) {
    // The content folder lies beside the one holding the program: /b/bin/tandrel-sim leads to
    // /b/content.
    const std::filesystem::path content =
        std::filesystem::path(TANDREL_SIM_BINARY).parent_path().parent_path() / "content";
    if (!std::filesystem::exists(content / "scenes" / "Menu.json") ||
        !std::filesystem::exists(content / "Pictures" / "Picture_0010.json")) {
        GTEST_SKIP() << "no built content with the game's scenes and levels in " << content;
    }
    TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    ASSERT_EQ(RunSim({"--content", content.string(), "--data", data, "-"},
                     "settings int CCPAStatus 1\nsettings int Progress 10\n")
                  .Status,
              0);

    SimProcess slow({"--content", content.string(), "--data", data, "-"});
    slow.Write("screen 1080 1920\nlaunch\nrun 4\ntap ButtonPlay\nrun 3\ndump\n");
    // Also a meeting point: once this line arrives, the slow run has started its level with 10
    // stored, and only then may the other run write 15.
    const json before = json::parse(slow.ReadLine());
    EXPECT_EQ(before["settings"]["Progress"], 10);

    // RunSim returns after the program has ended, so 15 is stored before the slow run is told to
    // solve.
    const Result fast = RunSim({"--content", content.string(), "--data", data, "-"}, "settings int Progress 15\n");
    ASSERT_EQ(fast.Status, 0) << fast.Err;

    slow.Write("solve\nrun 3\ndump\n");
    const json after = json::parse(slow.ReadLine());
    EXPECT_EQ(after["settings"]["Progress"], 15) << "the win of level 11 stored less than the other run had";
    std::string out;
    std::string err;
    EXPECT_EQ(slow.Finish(out, err), 0) << err;
}

TEST(SimProgram, BadArgumentsAreRefusedWithStatus2) {
    struct Case {
        std::vector<std::string> Args;
        const char* Says;
    };
    // An option without its value, as in the last case, gets the same message as an unknown one.
    const Case cases[] = {
        {{"--content", "/no/such/folder", "-"}, "no content folder"},
        {{"--content", kFixtures, "/no/such/script.sim"}, "cannot read the script"},
        {{"--bogus"}, "unexpected argument --bogus"},
        {{"--content", kFixtures, "a.sim", "b.sim"}, "unexpected argument b.sim"},
        {{"--content"}, "unexpected argument --content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Says);
        const Result r = RunSim(c.Args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    }
}

TEST(SimProgram, TheDemoScriptRunsOnTheBuiltContent) {
    const std::filesystem::path content =
        std::filesystem::path(TANDREL_SIM_BINARY).parent_path().parent_path() / "content";
    if (!std::filesystem::exists(content / "scenes" / "Loader.json") ||
        !std::filesystem::exists(content / "scenes" / "Menu.json")) {
        GTEST_SKIP() << "no built content with the game's scenes in " << content;
    }
    const Result r = RunSim({"--content", content.string(), TANDREL_SIM_DEMO});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_FALSE(r.Out.empty());
}

// The system's language as LC_ALL, LC_MESSAGES and LANG give it, the first set one winning.
TEST(SimProgram, TheEnvironmentsLanguageIsTheGamesOnItsFirstStart) {
    const std::filesystem::path content =
        std::filesystem::path(TANDREL_SIM_BINARY).parent_path().parent_path() / "content";
    if (!std::filesystem::exists(content / "scenes" / "Loader.json") ||
        !std::filesystem::exists(content / "Languages" / "de.po")) {
        GTEST_SKIP() << "no built content with the game's scenes and catalogues in " << content;
    }
    struct Case {
        const char* LcAll;
        const char* LcMessages;
        const char* Lang;
        const char* Shown;  // the consent panel's title; nullptr: the English, as it is
    };
    // Each of the first three rows sets one more variable, and the newly set one must win: LANG
    // alone, then LC_MESSAGES over it, then LC_ALL over both. C.UTF-8 names no language, so the
    // English stays.
    const Case cases[] = {
        {"", "", "de_DE.UTF-8", "Willkommen bei Tandrel"},
        {"", "ja_JP.UTF-8", "de_DE.UTF-8", "Tandrelへようこそ"},
        {"pt_PT.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", "Boas-vindas ao Tandrel"},
        {"", "", "C.UTF-8", nullptr},
    };
    for (const Case& c : cases) {
        // The empty entries unset their variables, so the locale of the machine running the tests
        // cannot leak in. No data folder is given, so no stored choice comes into play.
        const Result r = RunSim({"--content", content.string(), "-"}, "launch\nrun 1\ndump PanelGDPR/Title\n",
                                {{"LC_ALL", c.LcAll}, {"LC_MESSAGES", c.LcMessages}, {"LANG", c.Lang}});
        ASSERT_EQ(r.Status, 0) << r.Err;
        const json title = json::parse(r.Out)["objects"]["PanelGDPR/Title"];
        EXPECT_EQ(title["text"], "Welcome to Tandrel") << "the label keeps its English text";
        if (c.Shown == nullptr) {
            // The dump carries "shown" only where a translation replaces the text, so its absence
            // means plain English.
            EXPECT_FALSE(title.contains("shown")) << title.dump();
        } else {
            EXPECT_EQ(title["shown"], c.Shown) << c.Lang;
        }
    }
}

}  // namespace

}  // namespace tandrel::testing
