/*
 * Checks when reminders fire, what the notification centre keeps scheduled and how its state
 * reaches the file. The NotificationFireTime cases pass a fixed "now" to the static functions,
 * while the fixture's cases use a centre that follows the simulated device clock. Poll shows what
 * is due and moves a repeating reminder ahead, so a test moves the clock first and polls
 * afterwards. A centre that is not attached to the runtime writes a change straight away; an
 * attached one gathers changes until the next frame or until Detach.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "analytics/ApplicationInitializer.h"
#include "analytics/NotificationManager.h"
#include "engine/core/GameObject.h"
#include "platform/AnalyticsEventLog.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace Gigglewick::Testing {
namespace {

using Clock = std::chrono::system_clock;

/// A local date and time (what the phone's clock shows).
Clock::time_point Local(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so June 2026 is stored as 126 and 5.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date. A fixed
    // 0 would shift summer times by an hour in many zones.
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}

TEST(NotificationFireTime, ForAnHour) {
    struct Case {
        const char* what;
        Clock::time_point now;
        int hour;
        Clock::time_point fires;
    };
    // The cases pin down where today turns into tomorrow: 18:57:59 is 121 s before the hour and
    // still fires today, while 18:58:00 is 120 s before it and waits a day. The later rows check
    // that the added day carries over into the next month and year.
    const Case cases[] = {
        {"hours before", Local(2026, 6, 10, 10, 0), 19, Local(2026, 6, 10, 19, 0)},
        {"18:57 still today", Local(2026, 6, 10, 18, 57, 59), 19, Local(2026, 6, 10, 19, 0)},
        {"18:58 goes to tomorrow", Local(2026, 6, 10, 18, 58), 19, Local(2026, 6, 11, 19, 0)},
        {"17:59 is an hour early", Local(2026, 6, 10, 17, 59), 19, Local(2026, 6, 10, 19, 0)},
        {"the hour itself", Local(2026, 6, 10, 19, 0), 19, Local(2026, 6, 11, 19, 0)},
        {"hour 0 just after midnight", Local(2026, 6, 10, 0, 0), 0, Local(2026, 6, 11, 0, 0)},
        {"hour 0 at noon", Local(2026, 6, 10, 12, 30), 0, Local(2026, 6, 11, 0, 0)},
        {"hour 0 on new year's eve", Local(2026, 12, 31, 23, 59), 0, Local(2027, 1, 1, 0, 0)},
        {"end of a month", Local(2026, 4, 30, 20, 0), 8, Local(2026, 5, 1, 8, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotificationManager::FireTimeForHour(c.hour, c.now), c.fires) << c.what;
    }
}

TEST(NotificationFireTime, ForADate) {
    Engine::Testing::TestWorld world;  // records the log
    const auto now = Local(2026, 6, 10, 12, 0, 30);
    struct Case {
        const char* what;
        Clock::time_point asked;
        Clock::time_point fires;
    };
    // Seconds are cut off: 12:05:45 fires at 12:05:00. A time 90 s ahead, or one already past, is
    // replaced by an hour from now, and 12:00:30 plus an hour is cut to 13:00:00 as well.
    const Case cases[] = {
        {"well ahead: its minute", Local(2026, 6, 10, 12, 5, 45), Local(2026, 6, 10, 12, 5)},
        {"under 2 minutes ahead: an hour from now", Local(2026, 6, 10, 12, 2, 0),
         Local(2026, 6, 10, 13, 0)},
        {"already past: an hour from now", Local(2026, 6, 9, 8, 0), Local(2026, 6, 10, 13, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotificationManager::FireTimeForDate(c.asked, now), c.fires) << c.what;
    }
    int errors = 0;
    for (const auto& e : world.Logs()) {
        // With position 0 rfind can match only at the start, so this is a prefix test. The bool
        // adds 0 or 1 to the count.
        errors += e.level == Engine::LogLevel::Error && e.message.rfind("Not:", 0) == 0;
    }
    // One line for each of the three cases, whether or not the asked time was kept.
    EXPECT_EQ(errors, 3) << "logged as an error every time";
}

class NotificationManagerTest : public AnalyticsFixture {
protected:
    // Makes a new initializer on every call, so calling it twice acts like a second start of the
    // app. The fields are authored before the frame that follows.
    void StartInitializer(const nlohmann::json& fields) {
        auto* object = Engine::GameObject::Create("ApplicationInitializer");
        Author(*object->AddComponent<ApplicationInitializer>(), fields);
        Frames(1);
    }
    // The time is an hour of the day, as the comparison with FireTimeForHour(19, ...) below shows.
    const nlohmann::json kReminder = {
        {"sendNotifications", true}, {"notificationText", "Come back!"}, {"notificationTime", 19}};
};

TEST_F(NotificationManagerTest, StartReplacesAnyReminderWithOneAtTheHour) {
    StartInitializer(kReminder);
    StartInitializer(kReminder);  // a second start: still one reminder
    EXPECT_EQ(device->SleepTimeout(), -1);
    const auto& state = notifications->Current();
    ASSERT_EQ(state.channels.size(), 1u);
    const auto& channel = state.channels[0];
    EXPECT_EQ(channel.Id, "DEFAULT_CANNEL");
    EXPECT_EQ(channel.Name, "Default Channel");
    EXPECT_EQ(channel.Description, "Generic notifications");
    EXPECT_EQ(channel.Importance, 4);
    ASSERT_EQ(state.scheduled.size(), 1u);
    const auto& n = state.scheduled[0].Notification;
    EXPECT_EQ(state.scheduled[0].Channel, "DEFAULT_CANNEL");
    EXPECT_EQ(n.Title, "Gigglewick");
    EXPECT_EQ(n.Text, "Come back!");
    EXPECT_EQ(n.SmallIcon, "icon_small");
    EXPECT_EQ(n.LargeIcon, "icon_big");
    EXPECT_EQ(n.RepeatInterval, std::chrono::hours(24));
    // The expected time comes from the function checked above and the same device clock, so the
    // test does not depend on a particular date.
    EXPECT_EQ(n.FireTime, NotificationManager::FireTimeForHour(19, device->Now()));

    // The file holds the same, for the next run and for --list-notifications.
    auto stored = Platform::NotificationCenter::Read(notifications->Path());
    ASSERT_EQ(stored.scheduled.size(), 1u);
    EXPECT_EQ(stored.scheduled[0].Notification.FireTime, n.FireTime);
    auto lines = Platform::NotificationCenter::Describe(stored);
    // Describe gives two lines for this state, and the reminder is the second.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(" 19:00:00 on DEFAULT_CANNEL, every 24 h"), std::string::npos)
        << lines[1];
}

TEST_F(NotificationManagerTest, WithoutSendNotificationsNothingIsScheduled) {
    StartInitializer({{"sendNotifications", false}, {"notificationTime", 19}});
    // The sleep timeout is set whether or not notifications are wanted.
    EXPECT_EQ(device->SleepTimeout(), -1);
    EXPECT_TRUE(notifications->Current().scheduled.empty());
    // With sending switched off nothing is stored, so the file does not come into being.
    EXPECT_FALSE(std::filesystem::exists(notifications->Path()));
}

TEST_F(NotificationManagerTest, ADueReminderIsShownAndComesBackDaily) {
    NotificationManager::CreateRepeatableNotification("Gigglewick", "Daily");
    // Copied by value, since polling changes the scheduled entry. at(0) throws on an empty list,
    // where an index would be undefined.
    const auto first = notifications->Current().scheduled.at(0).Notification.FireTime;
    notifications->Poll();
    EXPECT_TRUE(shown.empty());
    Apply("clock", "+1d");
    notifications->Poll();
    ASSERT_EQ(shown.size(), 1u);
    const auto& state = notifications->Current();
    ASSERT_EQ(state.scheduled.size(), 1u) << "repeats";
    // The next time is counted from the previous fire time and not from the moment of the poll, so
    // a late poll does not shift the hour of the reminder.
    EXPECT_EQ(state.scheduled[0].Notification.FireTime, first + std::chrono::hours(24));
    EXPECT_EQ(state.displayed.size(), 1u);
    Apply("clock", "+3d");  // days away from the app: one showing, the next one ahead
    notifications->Poll();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_GT(notifications->Current().scheduled[0].Notification.FireTime, device->Now());
    // Clears the channels along with both lists of reminders, so a channel exists again only once
    // it has been registered anew.
    NotificationManager::CancelAll();
    EXPECT_TRUE(notifications->Current().displayed.empty());
    EXPECT_TRUE(notifications->Current().scheduled.empty());
    EXPECT_TRUE(notifications->Current().channels.empty());
}

TEST_F(NotificationManagerTest, ABrokenFileIsLoggedAndReplaced) {
    {
        std::ofstream out(notifications->Path());
        out << "{\"scheduled\": [";  // torn
    }
    // A second centre on the same device, and so on the same path. It meets the torn text while it
    // is being built, logs it and starts empty.
    Platform::NotificationCenter reopened(*device, nullptr);
    EXPECT_TRUE(reopened.Current().scheduled.empty());
    EXPECT_TRUE(Logged("is not a JSON object"));
    // NotificationManager is static and finds the centre through Sdks, so the reopened one has to
    // be installed before the next call.
    Platform::Sdks::SetNotifications(&reopened);
    NotificationManager::CreateRepeatableNotification("Gigglewick", "Daily");
    EXPECT_EQ(Platform::NotificationCenter::Read(reopened.Path()).scheduled.size(), 1u);
    // Puts the fixture's centre back, because the reopened one is a local and ends with this test.
    Platform::Sdks::SetNotifications(notifications.get());
}

// A data folder that goes bad costs each writer one line, however many writes follow; one the
// app has already reported as unwritable costs none. What they hold stays in memory.
TEST_F(NotificationManagerTest, WhileAttachedAFramesChangesAreWrittenOnceAtTheNextFrame) {
    notifications->AttachTo(world->runtime());
    for (int i = 0; i < 3; ++i) {
        notifications->RegisterChannel({"channel" + std::to_string(i), "C", "", 3});
    }
    NotificationManager::CreateRepeatableNotification("Gigglewick", "Daily");
    EXPECT_FALSE(std::filesystem::exists(notifications->Path())) << "not yet: one write a frame";
    world->Frames(1);
    auto stored = Platform::NotificationCenter::Read(notifications->Path());
    // Compared with the live list and not with a number, so the check holds however many channels
    // the reminder adds to the three.
    EXPECT_EQ(stored.channels.size(), notifications->Current().channels.size());
    EXPECT_EQ(stored.scheduled.size(), 1u);
    // No frame follows this change, so only the write made by Detach can bring it into the file.
    NotificationManager::CancelAll();
    notifications->Detach();  // what is pending is written on leaving
    EXPECT_TRUE(Platform::NotificationCenter::Read(notifications->Path()).scheduled.empty());
}

TEST_F(NotificationManagerTest, AnUnwritableFolderIsReportedOnceOrNotAtAll) {
    // With a plain file in the folder's place, nothing can be created beneath it. This fails even
    // for a user whom read-only permissions would not stop.
    std::filesystem::remove_all(dataDir);
    std::ofstream(dataDir) << "a file where the folder was";
    int channels = 0;
    // The order matters because CountLogged looks at the whole log: 0 lines after the first round,
    // 1 after the second. The other way round, the line from the first round would still be
    // counted in the second.
    for (bool reportedAtStart : {true, false}) {
        SCOPED_TRACE(reportedAtStart ? "reported at start" : "found by a write");
        Platform::Services::SetDataFolderWritable(!reportedAtStart);
        // A new event log for each round has its one report still to give. The notification centre
        // is the same in both, so the silent round must not use up its report.
        Platform::AnalyticsEventLog events(dataDir / Platform::AnalyticsEventLog::kFileName);
        for (int i = 0; i < 3; ++i) {
            // The number runs on across the rounds, which keeps the ids distinct: 3 channels are
            // held after the first round and 6 after the second.
            notifications->RegisterChannel({"channel" + std::to_string(++channels), "C", "", 3});
            // The caller is told of every failed write, also when no line is logged.
            EXPECT_FALSE(events.Append("2026-12-25T18:00:00Z", "tap", nlohmann::json::object()));
        }
        EXPECT_EQ(notifications->Current().channels.size(), static_cast<size_t>(channels));
        const int lines = reportedAtStart ? 0 : 1;
        EXPECT_EQ(CountLogged("Notifications: cannot create"), lines);
        EXPECT_EQ(CountLogged("Analytics: cannot open"), lines);
    }
    // The flag is static and would otherwise carry over into later tests in this process.
    Platform::Services::SetDataFolderWritable(true);
}

}  // namespace
}  // namespace Gigglewick::Testing
