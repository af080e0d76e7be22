#pragma once

#include <chrono>
#include <string>

namespace Gigglewick {

/// The one daily reminder, on one channel. Every create first cancels everything, so at most
/// one reminder is ever scheduled; it repeats every 24 hours.
class NotificationManager {
public:
    static constexpr const char* CHANNEL_ID = "DEFAULT_CANNEL";

    /// Removes displayed and scheduled notifications and deletes the channel.
    static void CancelAll();
    /// Fires one day from now.
    static void CreateRepeatableNotification(const std::string& title, const std::string& body);
    /// Fires at the next suitable `hours`:00:00, local time.
    static void CreateSpecificTimeNotification(const std::string& title, const std::string& body,
                                               int hours);
    /// Fires at `nextData` (local), moved an hour from now when under 2 minutes ahead.
    static void CreateSpecificTimeNotification(const std::string& title, const std::string& body,
                                               std::chrono::system_clock::time_point nextData);

    /// Today at h:00:00, or tomorrow when the hour has come or starts within about 2 minutes.
    static std::chrono::system_clock::time_point FireTimeForHour(
        int hours, std::chrono::system_clock::time_point now);
    /// `nextData`, or now + 1 hour when it is less than 2 minutes ahead; seconds dropped.
    static std::chrono::system_clock::time_point FireTimeForDate(
        std::chrono::system_clock::time_point nextData, std::chrono::system_clock::time_point now);

private:
    static void Send(const std::string& title, const std::string& body,
                     std::chrono::system_clock::time_point fireTime);
};

}  // namespace Gigglewick
