// A bad line stops the run with status 2 and names its line; nothing after it runs.
#include <gtest/gtest.h>

#include "sim/sim_fixtures.h"

namespace tandrel::testing {
namespace {

// Line is also looked for word for word in the message, so it has to be written just as the runner
// quotes it.
struct BadCase {
    const char* Line;
    const char* Says;  // a part of the message
};

void ExpectStopsAtLine(SimHarness& sim, const std::string& prefix, int prefixLines, const BadCase& c) {
    SCOPED_TRACE(c.Line);
    const int status = sim.Run(prefix + c.Line + "\ndump");
    EXPECT_EQ(status, SimRunner::kExitBadLine);
    const std::string expected = "line " + std::to_string(prefixLines + 1) + ": \"" + c.Line + "\": ";
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(sim.Errors().rfind(expected, 0), 0u) << sim.Errors();
    EXPECT_NE(sim.Errors().find(c.Says), std::string::npos) << sim.Errors();
    // The first newline must also be the last character, which makes the message a single line.
    EXPECT_EQ(sim.Errors().find('\n'), sim.Errors().size() - 1) << "one line: " << sim.Errors();
    EXPECT_TRUE(sim.Lines().empty()) << "the dump after the bad line ran";
    // The run has stopped for good.
    EXPECT_EQ(sim.Run("dump"), SimRunner::kExitBadLine);
    EXPECT_TRUE(sim.Lines().empty());
}

TEST(SimErrors, BadLinesInALaunchedGame) {
    // The expected texts are fragments, so the rest of a message can change freely. Some cases are
    // easy to misread: nan parses as a floating-point value but must be refused as a number,
    // 99999999999 is refused like text because it is too large, and "launch Widgets" is bad only
    // because the prefix has already launched it.
    const BadCase cases[] = {
        {"jump 3", "unknown command jump"},
        {"run", "usage: run SECONDS"},
        {"run soon", "SECONDS must be a number"},
        {"run -1", "SECONDS must be from 0"},
        {"run nan", "SECONDS must be a number"},
        {"frames 2.5", "N must be an integer"},
        {"frames -1", "N must be from 0"},
        {"tap ButtonNope", "no object matches ButtonNope"},
        {"tap /Nope/ButtonA", "no object matches /Nope/ButtonA"},
        {"tap tag:Nothing", "no object matches tag:Nothing"},
        {"tap Panel//Item", "empty name"},
        {"tap-at 10", "usage: tap-at X Y"},
        {"drag ButtonA 10 x 1", "DY must be a number"},
        {"drag ButtonA 10 10", "usage: drag TARGET DX DY SECONDS"},
        {"pinch 1 2 3 4", "usage: pinch"},
        {"pinch 1 2 -3 4 1", "not below 0"},
        {"touch press 0 1 1", "usage: touch"},
        {"touch down 0 1", "usage: touch"},
        {"touch down -1 1 1", "ID must be a finger"},
        {"key sideways", "usage: key back|enter|page-up|page-down|home|end"},
        {"wheel 1 2", "wheel X Y NOTCHES"},
        {"focus sideways", "usage: focus"},
        {"ads ready popup yes", "unknown ad kind popup"},
        {"ads ready banner maybe", "usage: ads"},
        {"ads rewarded skip", "usage: ads"},
        {"call Label Text Shout hi", "Text has no method named Shout"},
        {"call Label NoType SetText hi", "unknown component type NoType"},
        {"call Label Button Click", "/Canvas/Label has no Button"},
        {"call Nobody Text SetText hi", "no object matches Nobody"},
        {"call Label Text SetText", "needs an argument"},
        {"call ButtonA Button Click now", "takes no argument"},
        {"settings int Progress many", "N must be an integer"},
        {"settings int Progress 99999999999", "N must be an integer"},
        {"settings remove X", "usage: settings"},
        {"settings string Rate", "usage: settings string KEY TEXT"},
        {"screen 0 100", "1 to 16384"},
        {"clock 2026-13-01T00:00:00", "not a date-time"},
        {"seed -1", "N must be an integer"},
        {"launch Widgets", "already launched"},
        {"dump #NoSuchType", "unknown component type NoSuchType"},
        {"dump tag:", "empty tag"},
        {"solve", "no unfound zone"},
        {"solve 0", "N must be 1 or more"},
        {"monkey 1", "usage: monkey SECONDS SEED"},
    };
    for (const BadCase& c : cases) {
        // A bad line stops its runner for good, so each case needs a new one.
        SimHarness sim(FixtureOptions());
        ExpectStopsAtLine(sim, "launch Widgets\nframes 1\n", 2, c);
    }
}

TEST(SimErrors, BadLinesBeforeLaunch) {
    const BadCase cases[] = {
        {"run 1", "run needs a launched game: launch first"},
        {"tap ButtonA", "launch first"},
        {"key back", "launch first"},
        {"call Label Text SetText hi", "launch first"},
        {"launch Nowhere", "the scene Nowhere could not be loaded"},
        {"launch Broken", "NoSuchType"},  // the loader's own reason
        {"launch ../Widgets", "could not be loaded"},
    };
    for (const BadCase& c : cases) {
        SimHarness sim(FixtureOptions());
        ExpectStopsAtLine(sim, "", 0, c);
    }
}

TEST(SimErrors, LineNumbersCountCommentsAndBlankLines) {
    SimHarness sim(FixtureOptions());
    ExpectStopsAtLine(sim, "# a comment\n\nlaunch Widgets\n   # an indented comment\n\t\n", 5,
                      {"bogus", "unknown command"});
}

TEST(SimErrors, LinesBeforeTheBadOneHaveRun) {
    SimHarness sim(FixtureOptions());
    // The script is not checked as a whole beforehand: the launch, the frames and the dump take
    // effect, and their output is kept when the last line fails.
    EXPECT_EQ(sim.Run("launch Widgets\nframes 4\ndump\nnope"), SimRunner::kExitBadLine);
    ASSERT_EQ(sim.Dumps().size(), 1u);
    EXPECT_EQ(sim.Dumps()[0]["frame"], 4);
}

}  // namespace
}  // namespace tandrel::testing
