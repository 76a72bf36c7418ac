// The tool's command line: --help, -h and help [COMMAND] answer on standard output, and what a
// command's help lists is what the command takes.
#include <gtest/gtest.h>

#include <sstream>

#include "levels_test_support.h"

namespace tandrel::levels {
namespace {

using testing::RunLevelsTool;

// Both tests below loop over this list, so a new command is covered only once it is added here.
const char* const kCommands[] = {"generate", "build", "check", "sheet"};

TEST(CommandLine, HelpIsAnAnswerNotAnError) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
        const auto run = RunLevelsTool(args);
        EXPECT_EQ(run.Status, 0) << args[0];
        EXPECT_EQ(run.Err, "") << args[0];
        EXPECT_TRUE(run.Out.starts_with("usage: tandrel-levels generate")) << run.Out;
        // The line break, the indent and the space after the name tie the match to an entry in the
        // list of commands; a mention of the word inside a sentence doesn't satisfy it.
        for (const char* command : kCommands)
            EXPECT_NE(run.Out.find("\n  " + std::string(command) + " "), std::string::npos) << command << ":\n"
                                                                                            << run.Out;
    }
    // The last form asks for help after other arguments: -h wins even though the command is
    // incomplete.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"help", "build"}, {"build", "--help"}, {"build", "--original", "a.jpg", "-h"}}) {
        const auto run = RunLevelsTool(args);
        EXPECT_EQ(run.Status, 0) << args[0];
        EXPECT_TRUE(run.Out.starts_with("usage: tandrel-levels build --original FILE")) << run.Out;
        EXPECT_EQ(run.Out.find("tandrel-levels check"), std::string::npos) << "only the command's own usage";
    }
    const auto unknown = RunLevelsTool({"help", "paint"});
    EXPECT_EQ(unknown.Status, 2);
    EXPECT_NE(unknown.Err.find("no command \"paint\""), std::string::npos) << unknown.Err;
}

// The options a command's help describes: its lines that start with "  --".
std::vector<std::string> OptionsInHelp(const std::string& help) {
    std::vector<std::string> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        // The name runs from column 2 to the next space: in "  --levels 0-1" the space is at 10,
        // so 10 - 2 = 8 characters give "--levels". With no space after it, the rest of the line
        // is taken. --help is left out because it succeeds without a value, while the test below
        // expects each option to fail.
        if (line.starts_with("  --") && !line.starts_with("  --help"))
            options.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return options;
}

TEST(CommandLine, EveryOptionTheHelpListsIsTakenAndNoOther) {
    for (const char* command : kCommands) {
        const auto help = RunLevelsTool({command, "--help"});
        ASSERT_EQ(help.Status, 0) << command;
        // The usage is all that comes before the first blank line.
        const std::string usage = help.Out.substr(0, help.Out.find("\n\n"));
        const std::vector<std::string> options = OptionsInHelp(help.Out);
        // Keeps the loop below from passing on an empty list if the help's layout changes.
        EXPECT_GE(options.size(), 2u) << command << ":\n" << help.Out;
        const bool takesFolder = help.Out.find("\n  DIR ") != std::string::npos;
        for (const std::string& option : options) {
            // The space after the option stops it from matching as the beginning of a longer one.
            EXPECT_NE(usage.find(option + " "), std::string::npos) << command << " " << option << " is not in:\n"
                                                                   << usage;
            // Without its value: the option is known, and says what it wants.
            std::vector<std::string> args{command, option};
            // The folder goes between command and option, so the option stays last and its value
            // is what's missing.
            if (takesFolder) args.insert(args.begin() + 1, "/a/folder");
            const auto run = RunLevelsTool(args);
            EXPECT_EQ(run.Status, 2) << command << " " << option;
            // Status 2 alone could come from an unknown option too, so the message must name this
            // one and must not call it unknown.
            EXPECT_NE(run.Err.find(option + " "), std::string::npos) << command << " " << option << ": " << run.Err;
            EXPECT_EQ(run.Err.find("unknown argument"), std::string::npos)
                << command << " " << option << ": " << run.Err;
        }
        // The opposite case: an option no help lists has to be refused by name, even with a value
        // after it.
        const auto other = RunLevelsTool({command, "--bogus", "1"});
        EXPECT_EQ(other.Status, 2) << command;
        EXPECT_NE(other.Err.find("unknown argument \"--bogus\""), std::string::npos) << other.Err;
    }
}

}  // namespace
}  // namespace tandrel::levels
