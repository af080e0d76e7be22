#include "platform/system/DesktopNotifier.h"

#include <libnotify/notify.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace Platform::System {

DesktopNotifier::~DesktopNotifier() {
    if (_available) {
        notify_uninit();
    }
}

bool DesktopNotifier::Show(const NotificationChannel& channel, const Notification& n) {
    if (!_tried) {
        _tried = true;
        // Without a session bus there is nobody to ask; libnotify would only time out.
        _available = std::getenv("DBUS_SESSION_BUS_ADDRESS") && notify_init("Gigglewick");
        if (_available) {
            GList* caps = notify_get_server_caps();
            _available = caps != nullptr;
            g_list_free_full(caps, g_free);
        }
        Engine::Log::Info(_available ? "Notifications: shown by the desktop's notification service"
                                     : "Notifications: no desktop notification service answers; "
                                       "they go to the log");
    }
    if (_available) {
        NotifyNotification* shown =
            notify_notification_new(n.Title.c_str(), n.Text.c_str(), "dialog-information");
        // High importance is a heads-up on the phone; the desktop shows every one that way.
        (void)channel;
        GError* error = nullptr;
        bool ok = notify_notification_show(shown, &error);
        if (!ok) {
            Engine::Log::Error(std::string("Notifications: the desktop service refused it: ") +
                               (error ? error->message : "unknown error"));
            g_clear_error(&error);
        }
        g_object_unref(G_OBJECT(shown));
        if (ok) {
            return true;
        }
    }
    Engine::Log::Info("Notification: " + n.Title + ": " + n.Text);
    return true;
}

}  // namespace Platform::System
