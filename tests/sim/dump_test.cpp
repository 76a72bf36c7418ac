// The dump line: its keys, the game state, the settings, the log and the recorded services.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "sim/sim_fixtures.h"
#include "state/core.h"

namespace tandrel::testing {
namespace {

using nlohmann::json;

// The harness parses its own dumps into nlohmann::json, which sorts its keys, so this test goes
// back to the raw line and parses it with ordered_json, which keeps the order in which the keys
// were written.
TEST(SimDump, KeysComeInTheirFixedOrder) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Widgets\nframes 1\ndump Label"), 0) << sim.Errors();
    const auto dump = nlohmann::ordered_json::parse(sim.Lines().back());
    std::vector<std::string> keys;
    for (const auto& [key, value] : dump.items()) keys.push_back(key);
    const std::vector<std::string> expected{"t",         "frame", "scene",         "quit",    "core", "settings", "log",
                                            "analytics", "ads",   "notifications", "browser", "perf", "objects"};
    EXPECT_EQ(keys, expected);
}

TEST(SimDump, CoreListsEveryFieldByNameWithColoursAsArrays) {
    SimHarness sim(FixtureOptions());
    // The comma operator runs the dump first, throws its status away, and only then reads the line
    // it has just printed.
    const auto fresh = nlohmann::ordered_json::parse((sim.Run("dump"), sim.Lines().back()))["core"];
    std::vector<std::string> fields;
    for (const auto& [key, value] : fresh.items()) fields.push_back(key);
    const std::vector<std::string> expected{"StartApp",
                                            "OS",
                                            "AllLevelCount",
                                            "AllEmojiCount",
                                            "NoAds",
                                            "Win",
                                            "SoundsEnable",
                                            "StartDiffCount",
                                            "DiffCount",
                                            "CurrentPictureNumber",
                                            "LastPictureNumber",
                                            "MusicPlayProgress",
                                            "MusicVolume",
                                            "AdsPenaltyCounter",
                                            "TroubleCounter",
                                            "TroubleCounterSart",
                                            "MaxZoom",
                                            "MinZoom",
                                            "BubblesCount",
                                            "AchivesTimer",
                                            "AchivesTimerSumm",
                                            "CurtainAdShow",
                                            "CurtainInProgress",
                                            "ZoomTimer",
                                            "ScreenWidth",
                                            "ScreenHeight",
                                            "BKG_color",
                                            "ICO_color",
                                            "BackgroundColor",
                                            "ButtonColor",
                                            "ButtonIconColor",
                                            "Text1"};
    EXPECT_EQ(fields, expected);
    // Widening 0.2f to double gives about 0.200000003, which is not equal to 0.2. The check
    // therefore fails if the float is written to JSON by a plain conversion.
    EXPECT_EQ(fresh["MusicVolume"], 0.2);  // a float, written as the number it was set to
    EXPECT_EQ(fresh["TroubleCounterSart"], 30);
    EXPECT_EQ(fresh["OS"], "");

    // The Core fields are static, so the test sets them directly, with no command and no frame in
    // between, and the next dump must read the current values.
    Core::CurrentPictureNumber = 7;
    Core::Win = true;
    Core::BKG_color = {0.1f, 0.25f, 1, 0.5f};
    const json changed = sim.Dump()["core"];
    EXPECT_EQ(changed["CurrentPictureNumber"], 7);
    EXPECT_EQ(changed["Win"], true);
    // Only 0.1 tests the float writing here, because 0.25, 1 and 0.5 are exact in binary. Whether
    // 1 is written as 1 or 1.0 makes no difference, as nlohmann compares numbers by value.
    EXPECT_EQ(changed["BKG_color"], json::parse("[0.1, 0.25, 1, 0.5]"));
}

// Core is static and outlives any one harness, so 4 and true would still be there for the second
// one if nothing put them back. The inner block ends the first harness before the second is built,
// so the two are not alive together.
TEST(SimDump, ANewRunnerStartsFromAFreshGameState) {
    {
        SimHarness first(FixtureOptions());
        Core::DiffCount = 4;
        Core::StartApp = true;
    }
    SimHarness second(FixtureOptions());
    const json core = second.Dump()["core"];
    EXPECT_EQ(core["DiffCount"], 0);
    EXPECT_EQ(core["StartApp"], false);
}

TEST(SimDump, SettingsShowIntegersAndStringsInKeyOrder) {
    SimHarness sim(FixtureOptions());
    // None of these commands needs a launched game. The text of Rate runs to the end of its line,
    // with its spaces, comma and apostrophe, and na is set and deleted again so that it must leave
    // no trace in the dump.
    ASSERT_EQ(sim.Run("settings int Progress 12\n"
                      "settings string Rate He liked my game, I'm happy!\n"
                      "settings int Music 0\n"
                      "settings int na 1\n"
                      "settings delete na\n"
                      "dump\n"
                      "settings clear\n"
                      "dump"),
              0)
        << sim.Errors();
    ASSERT_EQ(sim.Lines().size(), 2u);
    // Comparing two json objects would not show the order, so the serialized text is compared. The
    // keys were set as Progress, Rate, Music and must come out as Music, Progress, Rate.
    EXPECT_EQ(nlohmann::ordered_json::parse(sim.Lines()[0])["settings"].dump(),
              R"({"Music":0,"Progress":12,"Rate":"He liked my game, I'm happy!"})");
    // Cleared settings are an empty object, not null and not a missing key.
    EXPECT_EQ(sim.Dumps()[1]["settings"], json::object());
}

TEST(SimDump, RecordedServicesAndTheLogAreListed) {
    SimHarness sim(FixtureOptions());
    // Three frames at 30 per second put the game time at 3 / 30 = 0.1 s, which is the "t" expected
    // of the ad calls below.
    ASSERT_EQ(sim.Run("clock 2026-05-04T09:30:00\nlaunch Widgets\nframes 3"), 0) << sim.Errors();
    SimRunner& runner = sim.Runner();
    runner.Game()->LogInfo("Привет");
    runner.Game()->LogError("broken");
    // The C++ type of each value picks the type name in the dump: int64_t gives "int", double
    // gives "double" and std::string gives "string". Parameters are listed as arrays, so they keep
    // the order given here.
    runner.Analytics().LogEvent("level_end",
                                {{"level", int64_t{3}}, {"value", 0.0025}, {"ad_source", std::string("Headless")}});
    runner.Analytics().LogEvent("bare");
    auto manager = runner.Ads().BuildManager("headless-main");
    // Show is called through this pointer next, so a null manager has to end the test here.
    ASSERT_NE(manager, nullptr);
    manager->Show(AdType::Interstitial);
    runner.Notifications().RegisterChannel(
        {"reminders", "Reminders", "Weekly", Importance::High, false, true, false, true});
    // The fire time is counted from the host's clock, not the real one: the 4th plus 7 days is the
    // 11th. The 0.1 s the frames have added does not show, because the time is written in whole
    // seconds.
    runner.Notifications().Send({"Title", "Text", "icon_48", "icon_192", runner.Host().LocalNow().AddDays(7)},
                                "reminders");
    runner.Browser().Open("https://example.org/privacy");

    const json dump = sim.Dump();
    EXPECT_EQ(dump["log"], json::parse(R"([["info", "Привет"], ["error", "broken"]])"));
    EXPECT_EQ(dump["analytics"], json::parse(R"([
        {"name": "level_end", "params": [["level", "int", 3], ["value", "double", 0.0025], ["ad_source", "string", "Headless"]]},
        {"name": "bare", "params": []}])"));
    // No frame runs between building the manager and showing the ad, so both calls carry the same
    // time.
    EXPECT_EQ(dump["ads"], json::parse(R"([{"t": 0.1, "call": "init"}, {"t": 0.1, "call": "interstitial"}])"));
    EXPECT_EQ(dump["notifications"]["scheduled"],
              json::parse(R"([{"channel": "reminders", "title": "Title", "text": "Text",
        "small_icon": "icon_48", "large_icon": "icon_192", "fire": "2026-05-11T09:30:00"}])"));
    // Indexing a const json array past its end is undefined, so the size is asserted before
    // element 0 is read.
    ASSERT_EQ(dump["notifications"]["channels"].size(), 1u);
    EXPECT_EQ(dump["notifications"]["channels"][0]["id"], "reminders");
    EXPECT_EQ(dump["notifications"]["channels"][0]["importance"], "high");
    EXPECT_EQ(dump["browser"], json::parse(R"(["https://example.org/privacy"])"));
}

TEST(SimDump, PerfCountsTheFramesSinceThePreviousDump) {
    SimHarness sim(FixtureOptions());
    // Each dump starts the count again: 5 frames before the first, 2 between the first and second,
    // and none before the third.
    ASSERT_EQ(sim.Run("launch Widgets\nframes 5\ndump\nframes 2\ndump\ndump"), 0) << sim.Errors();
    ASSERT_EQ(sim.Dumps().size(), 3u);
    const json& first = sim.Dumps()[0]["perf"];
    EXPECT_EQ(first["frames"], 5);
    EXPECT_EQ(sim.Dumps()[1]["perf"]["frames"], 2);
    EXPECT_EQ(sim.Dumps()[2]["perf"]["frames"], 0);
    EXPECT_EQ(sim.Dumps()[2]["perf"]["frame_ms_total"], 0);
    // Real frame times vary from run to run, so only their relation can be checked: a sum of times
    // is at least as large as the largest of them.
    EXPECT_GE(first["frame_ms_total"].get<double>(), first["frame_ms_max"].get<double>());
    EXPECT_GT(first["rss_kb"].get<int64_t>(), 0);
}

TEST(SimDump, BeforeLaunchEveryObjectIsMissing) {
    SimHarness sim(FixtureOptions());
    // Unlike tap or call, dump does not need a launched game, and a target that matches nothing
    // does not stop the script.
    const json dump = sim.Dump("ButtonA tag:Dot");
    EXPECT_EQ(dump["t"], 0);
    EXPECT_EQ(dump["frame"], 0);
    EXPECT_EQ(dump["scene"], "");
    EXPECT_EQ(dump["quit"], false);
    // A name stands for one object and gives null when there is none, while a tag stands for a
    // list and gives an empty array. The key is the target as it was typed, prefix included.
    EXPECT_EQ(dump["objects"], json::parse(R"({"ButtonA": null, "tag:Dot": []})"));
}

TEST(SimDump, TextThatIsNotUtf8StillGivesAJsonLine) {
    SimHarness sim(FixtureOptions());
    ASSERT_EQ(sim.Run("launch Widgets\nframes 1"), 0) << sim.Errors();
    // The byte 0xFF cannot occur in UTF-8, and nlohmann's default serializer throws on such text.
    // The space after the escape matters too: without it the b of "byte" would be read as one more
    // hex digit.
    sim.Runner().Game()->LogInfo("bad \xff byte");
    const json dump = sim.Dump("Label");
    // Dump returns a null value when its command fails, and the lookup below needs an object.
    ASSERT_TRUE(dump.is_object());
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, which takes the place of
    // the one bad byte while the text around it stays.
    EXPECT_EQ(dump["log"][0][1], "bad \xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace tandrel::testing
