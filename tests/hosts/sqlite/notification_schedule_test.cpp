/*
 * Checks that channels and reminders written to the SQLite schedule come back from the file in the
 * right order and print in a fixed text form. Tests write through one schedule object, close it
 * and read through another on the same path, so values held just in memory would not pass. The
 * fixture owns the folder and a log shared by each open, and fails the test at the end if any
 * error line was logged. Times are counted from one fixed base date, which keeps the expected
 * dates constant.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "hosts/sqlite/notification_schedule_sqlite.h"
#include "sqlite_test_support.h"

namespace tandrel {
namespace {

using testing::LogLines;
using testing::ScratchFolder;

// Copies the members into a tuple, which EXPECT_EQ can compare as one value. A member added to the
// struct goes unchecked until it is listed here too.
auto Fields(const NotificationChannel& c) {
    return std::tuple(c.Id, c.Name, c.Description, c.Level, c.CanBypassDnd, c.CanShowBadge, c.EnableLights,
                      c.EnableVibration);
}

// Flattens the reminder and its channel in the same way, so one comparison covers both.
auto Fields(const SqliteNotificationSchedule::Scheduled& s) {
    return std::tuple(s.Channel, s.Note.Title, s.Note.Text, s.Note.SmallIcon, s.Note.LargeIcon, s.Note.FireTime);
}

Notification Reminder(const std::string& title, LocalDateTime fire) {
    return {title, "New levels are waiting for you!", "icon_48", "icon_192", fire};
}

class NotificationScheduleTest : public ::testing::Test {
protected:
    // Each call opens the same path, so a call made after the earlier schedule has closed reads
    // what the file kept. ASSERT needs a void function, hence EXPECT here; a null result is still
    // returned to the caller.
    std::unique_ptr<SqliteNotificationSchedule> Open() {
        auto schedule = SqliteNotificationSchedule::Open(folder_ / SqliteNotificationSchedule::kFileName, log_.Fn());
        EXPECT_NE(schedule, nullptr);
        return schedule;
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    void TearDown() override { EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front(); }

    ScratchFolder folder_;
    LogLines log_;
    const LocalDateTime base_{2024, 3, 1, 10, 0, 0};
};

TEST_F(NotificationScheduleTest, ChannelsAreKeptAndARegisteredIdAgainIsReplacedInPlace) {
    const NotificationChannel qvr{"QVR", "QVR Notifications", "QVR Notifications", Importance::High};
    const NotificationChannel other{"other", "Other", "Something else", Importance::Low, true, true, true, true};
    NotificationChannel qvrRenamed = qvr;
    qvrRenamed.Name = "Renamed";
    qvrRenamed.Level = Importance::None;
    {
        auto schedule = Open();
        schedule->RegisterChannel(qvr);
        schedule->RegisterChannel(other);
        // Registers "QVR" a second time, after "other". It must take the new values yet stay first
        // in the list, which rules out a delete followed by an append.
        schedule->RegisterChannel(qvrRenamed);
    }
    const auto channels = Open()->Channels();
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(Fields(channels[0]), Fields(qvrRenamed));
    EXPECT_EQ(Fields(channels[1]), Fields(other));
}

TEST_F(NotificationScheduleTest, ScheduledRemindersAreKeptInFireOrderUntilCancelled) {
    {
        auto schedule = Open();
        schedule->RegisterChannel({"QVR", "QVR Notifications", "QVR Notifications", Importance::High});
        // Sent out of fire order on purpose. Two reminders share the time 14 days ahead and must
        // keep the order they were sent in. The channel "elsewhere" is not registered, and its
        // reminder is kept all the same.
        schedule->Send(Reminder("second", base_.AddDays(14)), "QVR");
        schedule->Send(Reminder("first", base_.AddDays(7)), "QVR");
        schedule->Send(Reminder("second too", base_.AddDays(14)), "elsewhere");
        schedule->Send(Reminder("last", base_.AddDays(56)), "QVR");
    }
    auto schedule = Open();
    // From 1 March, 7 days give 8 March, 14 give 15 March and 56 give 26 April, since 31 March is
    // already 30 days on.
    const std::vector<SqliteNotificationSchedule::Scheduled> expected = {
        {Reminder("first", {2024, 3, 8, 10, 0, 0}), "QVR"},
        {Reminder("second", {2024, 3, 15, 10, 0, 0}), "QVR"},
        {Reminder("second too", {2024, 3, 15, 10, 0, 0}), "elsewhere"},
        {Reminder("last", {2024, 4, 26, 10, 0, 0}), "QVR"},
    };
    const auto scheduled = schedule->ScheduledNotes();
    ASSERT_EQ(scheduled.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Fields(scheduled[i]), Fields(expected[i])) << i;

    schedule->CancelAll();
    schedule->Send(Reminder("after cancel", base_.AddDays(7)), "QVR");
    // Closes and opens again, so the cancellation and the reminder sent after it must both have
    // reached the file.
    schedule.reset();
    schedule = Open();
    ASSERT_EQ(schedule->ScheduledNotes().size(), 1u);
    EXPECT_EQ(schedule->ScheduledNotes()[0].Note.Title, "after cancel");
    EXPECT_EQ(schedule->Channels().size(), 1u);  // cancelling leaves the channels
}

TEST_F(NotificationScheduleTest, ListShowsChannelsAndRemindersWithFireTimesAndNoRawControlCharacters) {
    auto schedule = Open();
    schedule->RegisterChannel({"QVR", "QVR Notifications", "QVR Notifications", Importance::High});
    schedule->Send(Reminder("Tandrel", base_.AddDays(14)), "QVR");
    // Sent last but due first, so it heads the list. The bell must print as \x07 and the newline
    // as \x0a, and quotes get a backslash, which keeps each reminder on one line.
    schedule->Send({"Bell\a \"quoted\"\n", "text", "icon_48", "icon_192", base_.AddDays(7)}, "QVR");

    const std::string channels =
        "Channels: 1\n"
        "  \"QVR\" name \"QVR Notifications\" description \"QVR Notifications\" importance high"
        " bypass-dnd no badge no lights no vibration no\n";
    std::ostringstream out;
    schedule->List(out);
    EXPECT_EQ(out.str(),
              channels +
                  "Scheduled reminders: 2\n"
                  "  2024-03-08T10:00:00 channel \"QVR\" title \"Bell\\x07 \\\"quoted\\\"\\x0a\" text \"text\""
                  " icons \"icon_48\" \"icon_192\"\n"
                  "  2024-03-15T10:00:00 channel \"QVR\" title \"Tandrel\" text \"New levels are waiting for you!\""
                  " icons \"icon_48\" \"icon_192\"\n");

    schedule->CancelAll();
    // With no reminders left, the heading still appears with a count of 0 and the channel part is
    // unchanged.
    std::ostringstream empty;
    schedule->List(empty);
    EXPECT_EQ(empty.str(), channels + "Scheduled reminders: 0\n");
}

}  // namespace
}  // namespace tandrel
