/*
 * Writes analytics events into a SQLite file in a scratch folder and reads them back, often
 * through a new connection, to show that the file and not the object holds the state. Events are
 * checked both as typed values and as exported JSON lines. The fixture supplies a clock that steps
 * a minute at each reading, so event times are known in advance, and after each test it requires
 * that no error was logged. The last tests cover several connections on one file and the cap on
 * stored events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/sqlite/analytics_outbox_sqlite.h"
#include "sqlite_test_support.h"

namespace tandrel {
namespace {

using testing::LogLines;
using testing::ScratchFolder;

// An outbox file in a scratch folder, on a clock that moves a minute per event.
class AnalyticsOutboxTest : public ::testing::Test {
protected:
    // The clock starts at 9:59 and moves before it answers, so the first event is stamped 10:00
    // and the next 10:01. It belongs to the fixture, so a reopened outbox carries on from the last
    // time. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::unique_ptr<SqliteAnalyticsOutbox> Open() {
        auto outbox = SqliteAnalyticsOutbox::Open(
            folder_ / SqliteAnalyticsOutbox::kFileName, [this] { return (now_ = now_.AddSeconds(60)); }, log_.Fn());
        EXPECT_NE(outbox, nullptr);
        return outbox;
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    void TearDown() override { EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front(); }

    ScratchFolder folder_;
    LogLines log_;
    LocalDateTime now_{2024, 3, 1, 9, 59, 0};
};

std::vector<AnalyticsParameter> EveryKindOfParameter() {
    using namespace std::string_literals;
    // Values chosen to show a lost type or lost precision: the ends of the integer range, the
    // smallest positive double, a whole number held as a double, digits held as text. The s suffix
    // makes real strings instead of char pointers. NaN is absent because it does not equal itself,
    // so the comparison by value would fail; it has a test of its own.
    return {
        {"int_min", std::numeric_limits<int64_t>::min()},
        {"int_max", std::numeric_limits<int64_t>::max()},
        {"zero", int64_t{0}},
        {"tenth", 0.1},
        {"huge", -2.5e300},
        {"tiny", 5e-324},
        {"whole_double", 3.0},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"empty", ""s},
        {"digits", "12"s},
        {"tricky", "quote\" back\\slash\nnew line 'sql'); --"s},
        {"unicode", "\xe0\xb8\x97\xe0\xb8\x94 \xd0\x98"s},
    };
}

TEST_F(AnalyticsOutboxTest, EventsComeBackInOrderWithTheirTimesAndTypedParameters) {
    const std::vector<AnalyticsParameter> params = EveryKindOfParameter();
    {
        auto outbox = Open();
        outbox->LogEvent("level_end", {{"level", int64_t{7}}});
        outbox->LogEvent("no_params");
        outbox->LogEvent("everything", params);
    }
    auto outbox = Open();  // read back from the file by a new connection
    const auto events = outbox->Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Time, "2024-03-01T10:00:00");
    EXPECT_EQ(events[0].Name, "level_end");
    ASSERT_EQ(events[0].Parameters.size(), 1u);
    // Comparing the variants checks the alternative as well as the number, so 7 stored as a double
    // would fail.
    EXPECT_EQ(events[0].Parameters[0].Value, (decltype(AnalyticsParameter::Value){int64_t{7}}));
    EXPECT_EQ(events[1].Time, "2024-03-01T10:01:00");
    EXPECT_EQ(events[1].Name, "no_params");
    EXPECT_TRUE(events[1].Parameters.empty());
    EXPECT_EQ(events[2].Name, "everything");
    ASSERT_EQ(events[2].Parameters.size(), params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        SCOPED_TRACE(params[i].Name);
        EXPECT_EQ(events[2].Parameters[i].Name, params[i].Name);
        // Same alternative and same value: a whole double stays a double, digits stay text.
        EXPECT_EQ(events[2].Parameters[i].Value, params[i].Value);
    }
}

TEST_F(AnalyticsOutboxTest, ExportWritesOneJsonObjectPerEventWithTypedParameters) {
    auto outbox = Open();
    outbox->LogEvent("level_end", {{"level", int64_t{748}}});
    outbox->LogEvent(
        "ad_impression",
        {{"ad_format", std::string("Banner")}, {"value", 0.0025}, {"big", std::numeric_limits<int64_t>::max()}});
    // Newlines in the name and the value must be escaped on export. Written raw, they would split
    // this event and give more than the four lines expected below.
    outbox->LogEvent("multi\nline", {{"text", std::string("a\nb")}});
    outbox->LogEvent("started");

    std::ostringstream out;
    outbox->ExportJsonLines(out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    ASSERT_EQ(lines.size(), 4u) << out.str();
    // Compared as raw text, which fixes the key order and the spacing too; the middle lines are
    // parsed and checked by field. A parameter is a list of name, type and value.
    EXPECT_EQ(lines[0], R"({"time":"2024-03-01T10:00:00","name":"level_end","params":[["level","int",748]]})");
    const auto impression = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(impression["name"], "ad_impression");
    EXPECT_EQ(impression["params"][0], nlohmann::json::parse(R"(["ad_format","string","Banner"])"));
    EXPECT_EQ(impression["params"][1][1], "double");
    EXPECT_DOUBLE_EQ(impression["params"][1][2].get<double>(), 0.0025);
    // The largest int64 has no exact double, so it survives only if it is written and read as an
    // integer.
    EXPECT_EQ(impression["params"][2][2].get<int64_t>(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"][0][2], "a\nb");
    EXPECT_EQ(lines[3], R"({"time":"2024-03-01T10:03:00","name":"started","params":[]})");
}

TEST_F(AnalyticsOutboxTest, ValuesJsonCannotCarryStillGiveAParsableLine) {
    auto outbox = Open();
    // The literal is split because a hex escape takes every hex digit after it, and the b would be
    // read as part of \xfe.
    outbox->LogEvent("odd", {{"nan", std::numeric_limits<double>::quiet_NaN()},
                             {"bad_utf8", std::string("a\xff\xfe"
                                                      "b")}});

    // Kept as given in the outbox itself.
    const auto events = outbox->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(std::isnan(std::get<double>(events[0].Parameters[0].Value)));
    EXPECT_EQ(std::get<std::string>(events[0].Parameters[1].Value),
              "a\xff\xfe"
              "b");

    std::ostringstream out;
    outbox->ExportJsonLines(out);
    const auto line = nlohmann::json::parse(out.str());
    // JSON has no NaN, so the value becomes null while the type beside it still says double.
    EXPECT_EQ(line["params"][0], nlohmann::json::parse(R"(["nan","double",null])"));
    // Each of the two invalid bytes is replaced by U+FFFD, which is EF BF BD in UTF-8, so two
    // marks stand between a and b.
    EXPECT_EQ(line["params"][1][2],
              "a\xef\xbf\xbd\xef\xbf\xbd"
              "b");
}

TEST_F(AnalyticsOutboxTest, EventsSentWhileCollectionIsOffAreDroppedAndTheSwitchIsKept) {
    {
        auto outbox = Open();
        EXPECT_TRUE(outbox->CollectionEnabled());
        outbox->LogEvent("kept_1");
        outbox->SetCollectionEnabled(false);
        outbox->LogEvent("dropped_1", {{"level", int64_t{1}}});
    }
    {
        auto outbox = Open();
        // The first outbox is closed by now, so the switch must have come from the file. An event
        // logged before it is turned on again is dropped as well.
        EXPECT_FALSE(outbox->CollectionEnabled());
        outbox->LogEvent("dropped_2");
        outbox->SetCollectionEnabled(true);
        outbox->LogEvent("kept_2");
    }
    auto outbox = Open();
    EXPECT_TRUE(outbox->CollectionEnabled());
    std::vector<std::string> names;
    for (const auto& event : outbox->Events()) names.push_back(event.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"kept_1", "kept_2"}));
}

TEST_F(AnalyticsOutboxTest, DependencyCheckCompletesOnceBeforeReturning) {
    auto outbox = Open();
    std::vector<DependencyStatus> results;
    outbox->CheckAndFixDependencies([&](DependencyStatus status) { results.push_back(status); });
    // Read straight after the call, so the continuation must have run before it returned, and a
    // single entry shows that it ran once.
    EXPECT_EQ(results, std::vector<DependencyStatus>{DependencyStatus::Available});
    outbox->CheckAndFixDependencies({});  // no continuation: nothing to call
}

// Two copies of the game on one data folder each append their own events: none is lost or
// overwritten, whatever the order in which they come.
TEST_F(AnalyticsOutboxTest, TwoWritersOnOneFileKeepEveryEvent) {
    auto first = Open();
    auto second = Open();
    for (int i = 0; i < 4; ++i) {
        first->LogEvent("first", {{"n", int64_t{i}}});
        second->LogEvent("second", {{"n", int64_t{i}}});
    }
    first.reset();
    // Opened while the second writer is still connected. The event logged after this must be seen
    // too, which makes 2 × 4 + 1 = 9.
    auto reader = Open();
    second->LogEvent("second", {{"n", int64_t{4}}});
    const auto events = reader->Events();
    ASSERT_EQ(events.size(), 9U);
    std::vector<std::string> order;
    order.reserve(events.size());
    for (const auto& e : events) order.push_back(e.Name + std::to_string(std::get<int64_t>(e.Parameters[0].Value)));
    // The order is that in which the events were written, across both connections, and not grouped
    // by writer.
    EXPECT_EQ(order, (std::vector<std::string>{"first0", "second0", "first1", "second1", "first2", "second2", "first3",
                                               "second3", "second4"}));
}

// Past its cap the outbox lets the oldest events go, and says how many in one event of its own.
TEST_F(AnalyticsOutboxTest, PastItsCapTheOldestEventsGoAndTheDropIsCounted) {
    // A cap of five events and no clock of its own, as this test does not look at times.
    auto outbox = SqliteAnalyticsOutbox::Open(folder_ / SqliteAnalyticsOutbox::kFileName, {}, log_.Fn(),
                                              sqlite::Access::ReadWrite, 5);
    ASSERT_NE(outbox, nullptr);
    for (int i = 1; i <= 5; ++i) outbox->LogEvent("e" + std::to_string(i));
    const auto names = [&] {
        std::vector<std::string> all;
        for (const auto& e : outbox->Events()) {
            all.push_back(e.Name == SqliteAnalyticsOutbox::kEventDropped
                              ? "dropped " + std::to_string(std::get<int64_t>(e.Parameters.at(0).Value))
                              : e.Name);
        }
        return all;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5"})) << "up to the cap, nothing goes";
    outbox->LogEvent("e6");
    // The record of the drop takes a place as well. Adding e6 and the record to five events makes
    // seven, so the two oldest, e1 and e2, go and the record says 2.
    EXPECT_EQ(names(), (std::vector<std::string>{"e3", "e4", "e5", "e6", "dropped 2"}));
    outbox->LogEvent("e7");
    // An earlier record counts as an ordinary event and stays until it is the oldest. This time e3
    // and e4 go, and the new record counts those two alone, not a running total of four.
    EXPECT_EQ(names(), (std::vector<std::string>{"e5", "e6", "dropped 2", "e7", "dropped 2"}));
}

}  // namespace
}  // namespace tandrel
