/*
 * Loads libnotify at run time and turns a notification into a desktop popup, with the log as the
 * fallback. The first Show decides whether a service answers and keeps that verdict in _available,
 * which later calls and the destructor read. The function table behind Notify() is filled once per
 * process and shared by all notifiers, so a library that failed to load is not tried again.
 */
#include "platform/system/DesktopNotifier.h"

#include <dlfcn.h>
#include <libnotify/notify.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace Platform::System {
namespace {

// libnotify brings GIO, GdkPixbuf and their modules: loaded with the first notification, not
// at every start. glib's calls come from the same library's dependencies.
struct NotifyApi {
    // The decltype takes the signature from the header without linking to the function, so the
    // program starts on a machine that lacks the library.
    decltype(&notify_init) init = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_get_server_caps) serverCaps = nullptr;
    decltype(&notify_notification_new) newNotification = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_list_free_full) listFreeFull = nullptr;
    decltype(&g_free) free = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    bool loaded = false;
};

// Casts the found symbol to the type of the table entry it fills, so name and function must belong
// together; the compiler cannot check that pairing.
template <typename F>
bool Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    if (!function) {
        Engine::Log::Warning(std::string("Notifications: libnotify has no ") + name);
    }
    return function != nullptr;
}

// The static local runs the loader at the first call only, even with several threads. Check loaded
// before calling through the table: after a failure some or all pointers are still null.
const NotifyApi& Notify() {
    static const NotifyApi api = [] {
        NotifyApi a;
        void* library = ::dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror may return null, and a std::string must not be built from a null pointer.
            const char* why = ::dlerror();
            Engine::Log::Warning(std::string("Notifications: libnotify could not be loaded: ") +
                                 (why ? why : "unknown error"));
            return a;
        }
        // The chain stops at the first missing symbol, so loaded is true only with the whole table
        // filled, and one warning is logged at most.
        a.loaded = Resolve(library, "notify_init", a.init) &&
                   Resolve(library, "notify_uninit", a.uninit) &&
                   Resolve(library, "notify_get_server_caps", a.serverCaps) &&
                   Resolve(library, "notify_notification_new", a.newNotification) &&
                   Resolve(library, "notify_notification_show", a.show) &&
                   Resolve(library, "g_list_free_full", a.listFreeFull) &&
                   Resolve(library, "g_free", a.free) &&
                   Resolve(library, "g_error_free", a.errorFree) &&
                   Resolve(library, "g_object_unref", a.objectUnref);
        return a;
    }();
    return api;
}

}  // namespace

// _available implies that init succeeded, so uninit is called only as its counterpart and never
// through an empty table.
DesktopNotifier::~DesktopNotifier() {
    if (_available) {
        Notify().uninit();
    }
}

bool DesktopNotifier::Show(const NotificationChannel& channel, const Notification& n) {
    if (!_tried) {
        // Set before the attempt, so a failure is final for this object. The order of the
        // conditions below matters: no bus means the library is not even loaded, and init is
        // called only once its pointer is known to be there.
        _tried = true;
        // Without a session bus there is nobody to ask; libnotify would only time out.
        _available = std::getenv("DBUS_SESSION_BUS_ADDRESS") && Notify().loaded &&
                     Notify().init("Gigglewick");
        if (_available) {
            // A successful init does not prove that a service is running; asking for its
            // capabilities needs a reply from it.
            GList* caps = Notify().serverCaps();
            _available = caps != nullptr;
            // The caller owns both the list and its strings, hence g_free for the elements. A null
            // list is simply an empty one to glib.
            Notify().listFreeFull(caps, Notify().free);
        }
        Engine::Log::Info(_available ? "Notifications: shown by the desktop's notification service"
                                     : "Notifications: no desktop notification service answers; "
                                       "they go to the log");
    }
    if (_available) {
        const NotifyApi& api = Notify();
        NotifyNotification* shown =
            api.newNotification(n.Title.c_str(), n.Text.c_str(), "dialog-information");
        // High importance is a heads-up on the phone; the desktop shows every one that way.
        (void)channel;
        // glib expects an error pointer to start as null, and sets it only on failure.
        GError* error = nullptr;
        bool ok = api.show(shown, &error);
        if (!ok) {
            Engine::Log::Error(std::string("Notifications: the desktop service refused it: ") +
                               (error ? error->message : "unknown error"));
            if (error) {
                api.errorFree(error);
            }
        }
        // The reference from newNotification is released whether or not showing worked.
        api.objectUnref(shown);
        // After a refusal control falls through to the log line below, while _available stays
        // true, so the next notification tries the service again.
        if (ok) {
            return true;
        }
    }
    Engine::Log::Info("Notification: " + n.Title + ": " + n.Text);
    return true;
}

}  // namespace Platform::System
