#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Platform {

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    int Importance = 3;  // 4: high
};

struct Notification {
    int Id = 0;  // given by SendNotification
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    std::chrono::system_clock::time_point FireTime{};
    /// Fires again this often once it fired; none: once.
    std::optional<std::chrono::seconds> RepeatInterval;
};

/// The phone's local notifications: channels, and notifications scheduled on them that the
/// system shows at their time, whether the app runs or not.
class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Schedules it on a registered channel; returns its id, or 0 when the channel is unknown.
    virtual int SendNotification(const Notification& notification,
                                 const std::string& channelId) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void DeleteNotificationChannel(const std::string& channelId) = 0;
};

}  // namespace Platform
