/*
 * Checks the choices made from the command line and environment: the window size, the option list,
 * the default data folder and the pick among candidate folders. Most tests loop over a table of
 * inputs with expected results. The environment reaches the code as a lookup function, so the
 * process's own variables play no part, while the folder pick runs against real files in a
 * temporary folder.
 */
#include "app/desktop/desktop_options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace tandrel {
namespace {

TEST(WindowSize, ParsesWidthByHeightWithinBounds) {
    struct Case {
        std::string Text;
        std::optional<std::pair<int, int>> Size;
    };
    // The lower bound is pinned from both sides: 64 passes and 63 fails. Either case of x
    // separates the numbers, and a sign, a space, a missing number or trailing text refuses the
    // whole string.
    const std::vector<Case> cases{
        {"540x960", std::pair{540, 960}}, {"1080X1920", std::pair{1080, 1920}},
        {"64x64", std::pair{64, 64}},     {"63x100", std::nullopt},
        {"100x16385", std::nullopt},      {"540", std::nullopt},
        {"x960", std::nullopt},           {"540x", std::nullopt},
        {"540x960x2", std::nullopt},      {"-540x960", std::nullopt},
        {"540 x960", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWindowSize(c.Text), c.Size) << '"' << c.Text << '"';
}

TEST(DesktopOptions, ReadsEachOptionAndNamesWhatIsWrong) {
    const Result<DesktopOptions> all = ParseDesktopOptions(
        {"--size", "720x1280", "--content", "/c", "--data", "/d", "--font", "/f.ttf", "--print-zones", "--fullscreen"});
    // Must stop the test on failure, because the lines below dereference the result.
    ASSERT_TRUE(all) << all.error();
    EXPECT_EQ(all->What, DesktopOptions::Action::Play);
    EXPECT_EQ(all->Width, 720);
    EXPECT_EQ(all->Height, 1280);
    EXPECT_EQ(all->ContentDir, std::filesystem::path("/c"));
    EXPECT_EQ(all->DataDir, std::filesystem::path("/d"));
    EXPECT_EQ(all->FontFile, std::filesystem::path("/f.ttf"));
    EXPECT_TRUE(all->PrintZones);
    EXPECT_TRUE(all->FullScreen);

    // An empty list is valid input: the size has defaults, while the content folder stays unset.
    const Result<DesktopOptions> none = ParseDesktopOptions({});
    EXPECT_EQ(none->Width, 540);
    EXPECT_EQ(none->Height, 960);
    EXPECT_FALSE(none->ContentDir);

    const std::vector<std::pair<std::vector<std::string>, DesktopOptions::Action>> actions{
        {{"--help"}, DesktopOptions::Action::Help},
        {{"--version"}, DesktopOptions::Action::Version},
        {{"--data", "/d", "--analytics"}, DesktopOptions::Action::ListAnalytics},
        {{"--reminders"}, DesktopOptions::Action::ListReminders},
    };
    for (const auto& [args, action] : actions) EXPECT_EQ(ParseDesktopOptions(args)->What, action) << args[0];

    // An empty value counts as a missing one, so both forms give the same message. A bare word is
    // refused like an unknown option.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad{
        {{"--size", "big"}, "bad window size \"big\""},        {{"--size"}, "option --size needs a value"},
        {{"--content", ""}, "option --content needs a value"}, {{"--data"}, "option --data needs a value"},
        {{"--colour"}, "unknown option \"--colour\""},         {{"level7"}, "unknown option \"level7\""},
    };
    for (const auto& [args, message] : bad) {
        const Result<DesktopOptions> parsed = ParseDesktopOptions(args);
        ASSERT_FALSE(parsed) << args[0];
        const std::string& error = parsed.error();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the error may go on after the message.
        EXPECT_EQ(error.rfind(message, 0), 0u) << args[0] << ": " << error;
    }
}

TEST(DefaultDataDir, FollowsTheXdgRules) {
    struct Case {
        std::map<std::string, std::string> Env;
        std::optional<std::filesystem::path> Dir;
    };
    // An empty or relative XDG_DATA_HOME is passed over in favour of HOME; with neither variable
    // there is no folder at all.
    const std::vector<Case> cases{
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/tandrel"},
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/tandrel"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/tandrel"},
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/p"}}, "/home/p/.local/share/tandrel"},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Keeps an unset variable (nullopt) apart from one set to an empty string, which the third
        // case depends on.
        const auto env = [&c](const char* name) -> std::optional<std::string> {
            auto it = c.Env.find(name);
            if (it == c.Env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(DefaultDataDir(env), c.Dir);
    }
}

TEST(FirstExistingDir, TakesTheFirstFolderElseTheLastCandidate) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "b");
    dir.Write("file", "not a folder");
    // "a" is missing and "file" is no folder, so "b" wins although the last candidate exists too.
    EXPECT_EQ(FirstExistingDir({dir.Path() / "a", dir.Path() / "file", dir.Path() / "b", dir.Path()}),
              dir.Path() / "b");
    EXPECT_EQ(FirstExistingDir({dir.Path() / "a", dir.Path() / "c"}), dir.Path() / "c");
}

}  // namespace
}  // namespace tandrel
