#pragma once

#include "platform/Notifications.h"

namespace Platform::System {

/// Shows a notification through the desktop's notification service (libnotify over the
/// session bus) where one answers; otherwise, or when showing fails, the notification is only
/// written to the log. Says once in the log which of the two it does.
class DesktopNotifier {
public:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool Show(const NotificationChannel& channel, const Notification& notification);

private:
    bool _tried = false;
    bool _available = false;
};

}  // namespace Platform::System
