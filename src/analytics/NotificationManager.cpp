/*
 * Keeps one repeating reminder scheduled. The create functions differ in how they find the fire
 * time: a day from now, the next given hour, or a given moment. Send then clears the old state,
 * registers the channel and schedules, in that order. The FireTime functions take the current time
 * as a parameter, so they don't read the clock themselves.
 */
#include "analytics/NotificationManager.h"

#include <ctime>

#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/Notifications.h"
#include "platform/Sdks.h"

namespace Gigglewick {
namespace {

using Clock = std::chrono::system_clock;

std::tm Local(Clock::time_point t) {
    std::time_t secs = Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&secs, &tm);
    return tm;
}

// The daylight-saving flag in tm belongs to the moment it was split from; once the day or hour has
// been changed it may no longer fit.
Clock::time_point FromLocal(std::tm tm) {
    tm.tm_isdst = -1;  // let the zone's rules decide
    return Clock::from_time_t(std::mktime(&tm));
}

std::string LocalText(Clock::time_point t) {
    std::tm tm = Local(t);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}

Clock::time_point Now() {
    return Platform::Services::HasDevice() ? Platform::Services::Device().Now() : Clock::now();
}

}  // namespace

void NotificationManager::CancelAll() {
    Platform::INotifications* n = Platform::Sdks::Notifications();
    if (!n) {
        return;
    }
    n->CancelAllDisplayedNotifications();
    n->CancelAllScheduledNotifications();
    n->DeleteNotificationChannel(CHANNEL_ID);
}

Clock::time_point NotificationManager::FireTimeForHour(int hours, Clock::time_point now) {
    std::tm tm = Local(now);
    const int hour = tm.tm_hour;
    const int minute = tm.tm_min;
    // For hours = 19, 18:57 still gives today at 19:00, while 18:58 and 19:00 give tomorrow. For
    // hours = 0 the first test holds at any time, so the result is the coming midnight.
    if (hour >= hours || (hour >= hours - 1 && minute > 57)) {
        tm.tm_mday += 1;  // mktime carries it into the next month or year
    }
    tm.tm_hour = hours;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    return FromLocal(tm);
}

Clock::time_point NotificationManager::FireTimeForDate(Clock::time_point nextData,
                                                       Clock::time_point now) {
    // The difference is negative for a future date. At 12:00:00, a date of 12:01:30 gives -90 s
    // and becomes 13:00:00; 12:03:00 gives -180 s and is kept. Past dates give a positive
    // difference and are moved too.
    if (now - nextData >= -std::chrono::minutes(2)) {
        nextData = now + std::chrono::hours(1);
    }
    Engine::Log::Error("Not:" + LocalText(nextData));
    std::tm tm = Local(nextData);
    // This moves the time back by less than a minute, which the two-minute margin above absorbs.
    tm.tm_sec = 0;
    return FromLocal(tm);
}

void NotificationManager::CreateRepeatableNotification(const std::string& title,
                                                       const std::string& body) {
    Send(title, body, Now() + std::chrono::hours(24));
}

void NotificationManager::CreateSpecificTimeNotification(const std::string& title,
                                                         const std::string& body, int hours) {
    Send(title, body, FireTimeForHour(hours, Now()));
}

void NotificationManager::CreateSpecificTimeNotification(const std::string& title,
                                                         const std::string& body,
                                                         Clock::time_point nextData) {
    Send(title, body, FireTimeForDate(nextData, Now()));
}

void NotificationManager::Send(const std::string& title, const std::string& body,
                               Clock::time_point fireTime) {
    // Has to come before RegisterChannel: it deletes the channel, which the new notification
    // needs.
    CancelAll();
    Platform::INotifications* n = Platform::Sdks::Notifications();
    if (!n) {
        Engine::Log::Error("NotificationManager: no notification service");
        return;
    }
    n->RegisterChannel({CHANNEL_ID, "Default Channel", "Generic notifications", 4});
    Platform::Notification notification;
    notification.Title = title;
    notification.Text = body;
    notification.SmallIcon = "icon_small";
    notification.LargeIcon = "icon_big";
    notification.FireTime = fireTime;
    notification.RepeatInterval = std::chrono::hours(24);
    n->SendNotification(notification, CHANNEL_ID);
}

}  // namespace Gigglewick
