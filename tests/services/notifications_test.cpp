/*
 * Checks the weekly reminders the game leaves behind when it loses focus. A test builds a fresh
 * fixture, sets the host's culture, clock and Core::OS, loads the Services scene, and then queues
 * focus changes that take effect in the next frame. What the component did is read back from
 * f.Notifications, which keeps the channels, the scheduled notes and a running count of cancels.
 * The order matters: the fixture's constructor resets Core, so Core::OS is set after it, and both
 * the system and the culture must stand before the scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "services/notifications.h"
#include "services_fixture.h"

namespace tandrel {
namespace {

using testing::ServicesFixture;

// The change is only queued here, and the frame delivers it; without that frame the checks would
// still read the schedule from before.
void Focus(ServicesFixture& f, bool gained) {
    f.E->GetInput().QueueFocus(gained);
    f.Frames(1);
}

// Keeps the order in which the notes are held, so comparing with a list checks their sequence as
// well as their times.
std::vector<std::string> FireTimes(const ServicesFixture& f) {
    std::vector<std::string> times;
    for (const auto& s : f.Notifications.ScheduledNotes()) times.push_back(s.Note.FireTime.Format());
    return times;
}

// A run launched at `launch` in the given culture, its services scene loaded and started.
void Launch(ServicesFixture& f, const std::string& culture = "en_US", LocalDateTime launch = {2026, 3, 1, 9, 59, 58}) {
    // Both are set before the load because start-up depends on them: the culture decides whether
    // the component exists, and the launch time is the base of the schedule until a focus gain
    // replaces it.
    f.Host.SetCulture(culture);
    f.Host.SetLaunchTime(launch);
    f.Load("Services");
    f.Frames(1);
}

TEST(NotificationsSchedule, EightWeeklyRemindersCountedFromTheLastFocusGain) {
    ServicesFixture f;
    Core::OS = "Android";
    Launch(f);
    Focus(f, false);  // an early loss, counted from the start (09:59:58)
    ASSERT_EQ(f.Notifications.ScheduledNotes().size(), 8U);
    EXPECT_EQ(f.Notifications.ScheduledNotes().front().Note.FireTime.Format(), "2026-03-08T09:59:58");

    // Frames already run have moved the engine's clock, so only the rest of the two seconds is
    // run: 09:59:58 plus 2 s.
    f.Run(2.0 - f.E->Time());  // the clock reads 10:00:00
    Focus(f, true);
    // Five minutes of play between the gain and the loss: the fire times below must still read
    // 10:00:00, not 10:05:00.
    f.Run(5 * 60);
    // The early loss has already cancelled once, so only the difference counts.
    const int cancelsBefore = f.Notifications.Cancels();
    Focus(f, false);

    EXPECT_EQ(f.Notifications.Cancels(), cancelsBefore + 1);
    // Steps of seven calendar days from 1 March, across the month's end: 29 March is followed by 5
    // April, and the eighth is 56 days after the gain.
    EXPECT_EQ(FireTimes(f),
              (std::vector<std::string>{"2026-03-08T10:00:00", "2026-03-15T10:00:00", "2026-03-22T10:00:00",
                                        "2026-03-29T10:00:00", "2026-04-05T10:00:00", "2026-04-12T10:00:00",
                                        "2026-04-19T10:00:00", "2026-04-26T10:00:00"}));
    for (const auto& s : f.Notifications.ScheduledNotes()) {
        EXPECT_EQ(s.Channel, "QVR");
        EXPECT_EQ(s.Note.Title, "Tandrel");
        EXPECT_EQ(s.Note.Text, "New levels are waiting for you!");
        EXPECT_EQ(s.Note.SmallIcon, "icon_48");
        EXPECT_EQ(s.Note.LargeIcon, "icon_192");
    }
}

TEST(NotificationsSchedule, TheReminderIsInThePlayersLanguage) {
    ServicesFixture f;
    Core::OS = "Android";
    Launch(f);
    // Changed after the component has started, so a text fixed at start-up would fail here.
    ASSERT_TRUE(f.E->SetLanguage("de"));
    Focus(f, false);
    ASSERT_EQ(f.Notifications.ScheduledNotes().size(), 8U);
    for (const auto& s : f.Notifications.ScheduledNotes()) EXPECT_EQ(s.Note.Text, "Neue Level warten auf dich!");
}

TEST(NotificationsSchedule, ChannelIsRegisteredOnceAtStartWithHighImportance) {
    ServicesFixture f;
    Launch(f);
    ASSERT_EQ(f.Notifications.Channels().size(), 1U);
    const NotificationChannel& channel = f.Notifications.Channels()[0];
    EXPECT_EQ(channel.Id, "QVR");
    EXPECT_EQ(channel.Name, "QVR Notifications");
    EXPECT_EQ(channel.Description, "QVR Notifications");
    EXPECT_EQ(channel.Level, Importance::High);
    // Joined with "or", so one flag switched on is enough to fail.
    EXPECT_FALSE(channel.CanBypassDnd || channel.CanShowBadge || channel.EnableLights || channel.EnableVibration);
    EXPECT_TRUE(f.Notifications.ScheduledNotes().empty());  // nothing while the app has focus
}

TEST(NotificationsSchedule, RepeatedFocusLossesLeaveExactlyEight) {
    ServicesFixture f;
    Launch(f);
    // No gain comes between the losses. Each one must clear the eight before it, or four losses
    // would leave 32 notes.
    for (int i = 0; i < 4; ++i) Focus(f, false);
    EXPECT_EQ(f.Notifications.ScheduledNotes().size(), 8U);
    EXPECT_EQ(f.Notifications.Cancels(), 4);
}

TEST(NotificationsSchedule, ProgressAboveTheLastLevelCancelsWithoutRescheduling) {
    struct Case {
        const char* Label;
        int Progress;  // -1: no key
        size_t Expected;
    };
    // The limit lies between 747, which still gets reminders, and 748, which gets none; a missing
    // key counts as progress not yet finished.
    const std::vector<Case> cases{
        {"no progress key", -1, 8},
        {"first level", 0, 8},
        {"last level reached", 747, 8},
        {"every level won", 748, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        ServicesFixture f;
        if (c.Progress >= 0) f.Settings.SetInt("Progress", c.Progress);
        Launch(f);
        // Shows that the cancel comes even when nothing is scheduled afterwards: without it the
        // last case would end with 1 note and the others with 9.
        f.Notifications.Send({"stale", "", "", "", {}}, "QVR");  // one left from an earlier run
        Focus(f, false);
        EXPECT_EQ(f.Notifications.Cancels(), 1);
        EXPECT_EQ(f.Notifications.ScheduledNotes().size(), c.Expected);
    }
}

TEST(NotificationsSwitchedOff, TheListedCulturesAndIosGetNoChannelAndNoReminders) {
    struct Case {
        const char* Culture;
        const char* Os;
        bool Reminders;
    };
    const std::vector<Case> cases{
        {"ar", "Android", false},
        {"ar_AA", "Android", false},
        {"ar_AR", "Android", false},
        {"ar_EG", "Android", false},
        {"th", "Android", false},
        {"th_TH", "Android", false},
        {"en_US", "IOS", false},
        // Compared exactly: other spellings and other Arabic or Thai cultures keep reminders.
        {"ar_SA", "Android", true},
        {"AR", "Android", true},
        {"ar-EG", "Android", true},
        {"th_th", "Android", true},
        {"", "Android", true},
        {"en_US", "Android", true},
        {"en_US", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Culture) + " / " + c.Os);
        ServicesFixture f;
        Core::OS = c.Os;
        Launch(f, c.Culture);
        Focus(f, false);
        // Null means that the component was not made at all, not just that it stayed silent; the
        // channel, note and cancel counts must then be zero too.
        auto* component = f.Find<Notifications>("Services");
        EXPECT_EQ(component != nullptr, c.Reminders);
        EXPECT_EQ(f.Notifications.Channels().size(), c.Reminders ? 1U : 0U);
        EXPECT_EQ(f.Notifications.ScheduledNotes().size(), c.Reminders ? 8U : 0U);
        EXPECT_EQ(f.Notifications.Cancels(), c.Reminders ? 1 : 0);
        EXPECT_FALSE(f.AnyErrorLine());
    }
}

}  // namespace
}  // namespace tandrel

namespace tandrel {
namespace {

using testing::ServicesFixture;

// The first fire time after a focus gain at 10:00:00 on 1 March and a loss `away` seconds of
// local time later (the clock moved by hand, or the game left open).
TEST(NotificationsSchedule, AReminderIsNeverScheduledInThePast) {
    struct Case {
        const char* Label;
        int64_t ClockMoved;  // seconds, at once, between the gain and the loss
        const char* FirstFire;
    };
    // The gain's first reminder is due on 8 March at 10:00:00. Moving the clock 604800 s reaches
    // exactly that moment, which is kept; one second more makes it past, so the count starts at
    // the loss and gives 15 March 10:00:01. Thirty days lead to 31 March, and a week later is 7
    // April. A clock moved back leaves the gain as the base.
    const std::vector<Case> cases{
        {"five minutes away", 5 * 60, "2026-03-08T10:00:00"},
        {"exactly a week away: due now, not past", 7 * 86400, "2026-03-08T10:00:00"},
        {"a week and a second: from the loss", 7 * 86400 + 1, "2026-03-15T10:00:01"},
        {"a month away: from the loss", 30 * 86400, "2026-04-07T10:00:00"},
        {"clock moved back", -86400, "2026-03-08T10:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        ServicesFixture f;
        f.Host.SetLaunchTime({2026, 3, 1, 10, 0, 0});
        f.Load("Services");
        f.Frames(1);
        f.E->GetInput().QueueFocus(true);
        f.Frames(1);
        // The clock jumps with no frame in between, so the gain keeps its time of 10:00:00.
        f.Host.MoveClock(c.ClockMoved);
        const LocalDateTime now = f.Host.LocalNow();
        f.E->GetInput().QueueFocus(false);
        f.Frames(1);
        const auto notes = f.Notifications.ScheduledNotes();
        ASSERT_EQ(notes.size(), 8U);
        EXPECT_EQ(notes.front().Note.FireTime.Format(), LocalDateTime::Parse(c.FirstFire)->Format());
        // The later seven follow the first by whole weeks, whichever base the first was counted
        // from.
        for (size_t i = 1; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].Note.FireTime.Format(),
                      notes[0].Note.FireTime.AddDays(7 * static_cast<int>(i)).Format());
        }
        // Equality is allowed, as in the case of exactly a week.
        for (const auto& s : notes) EXPECT_GE(s.Note.FireTime.SecondsSinceEpoch(), now.SecondsSinceEpoch());
    }
}

// Leaving the game (its Quit button, closing the window) is a focus loss first on every host,
// so the schedule left behind counts from the last time the player had the game in front.
TEST(NotificationsSchedule, QuittingRebuildsTheScheduleOnce) {
    struct Case {
        const char* Label;
        bool LostFocusBefore;
        int Cancels;
    };
    // Both cases end at one cancel: in the first the quit itself brings the loss, in the second
    // the earlier loss has done the work and the quit adds nothing.
    const std::vector<Case> cases{
        {"quit while playing", false, 1},
        {"quit after the window lost focus", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        ServicesFixture f;
        f.Host.SetLaunchTime({2026, 3, 1, 10, 0, 0});
        f.Load("Services");
        f.Frames(1);
        if (c.LostFocusBefore) {
            f.E->GetInput().QueueFocus(false);
            f.Frames(1);
        }
        f.E->Quit();
        f.E->Quit();  // the window closed as well
        EXPECT_TRUE(f.Host.QuitRequested());
        EXPECT_EQ(f.Notifications.Cancels(), c.Cancels);
        ASSERT_EQ(f.Notifications.ScheduledNotes().size(), 8U);
        // No focus gain was queued, so the week is counted from the launch time.
        EXPECT_EQ(f.Notifications.ScheduledNotes().front().Note.FireTime.Format(), "2026-03-08T10:00:00");
    }
}

}  // namespace
}  // namespace tandrel
