/*
 * Checks DesktopNotifier in three surroundings: a bus with a notification server, a bus without
 * one, and no bus at all. PrivateBus starts a dbus-daemon in its constructor, and StartServer adds
 * a thread that takes the notification name and records each Notify call as "summary: body". A
 * test points DBUS_SESSION_BUS_ADDRESS at that bus before it builds the notifier, so that
 * libnotify connects there and not to the user's desktop. The recorded list is shared by the
 * server thread and the test thread and is guarded by a mutex.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/DesktopNotifier.h"
#include "tests/support/TestWorld.h"

namespace Platform::System::Testing {
namespace {

namespace fs = std::filesystem;

/// A private session bus in a temporary folder (a local socket, no network), with an optional
/// stand-in for the desktop's notification server that records what it was asked to show.
class PrivateBus {
public:
    PrivateBus() {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/gw-bus-XXXXXX";
        _dir = mkdtemp(pattern);
        // The standard session configuration, listening in our own folder.
        std::string command =
            "dbus-daemon --session --fork --print-address=1 --print-pid=1 "
            "--address=unix:dir=" +
            _dir.string();
        FILE* out = popen(command.c_str(), "r");
        char line[512];
        // The address is read from the first line and the process id from the second, so the order
        // of the reads matters. If the daemon does not start, the address stays empty, which the
        // tests assert on, and the id stays 0.
        if (out && std::fgets(line, sizeof line, out)) {
            _address = line;
            // Drops the newline that fgets keeps. For a line of nothing but a newline the search
            // gives npos, npos + 1 wraps to 0, and the whole text is erased.
            _address.erase(_address.find_last_not_of("\n") + 1);
            if (std::fgets(line, sizeof line, out)) {
                _pid = std::atoi(line);
            }
        }
        if (out) {
            pclose(out);
        }
    }
    // The server thread uses this object and its bus connection, so it is stopped and joined
    // before the daemon is ended. The daemon was forked off and would outlive the test if it were
    // not killed here.
    ~PrivateBus() {
        if (_loop) {
            g_main_loop_quit(_loop);
            _server.join();
            g_main_loop_unref(_loop);
        }
        // An id of 0 means none was read; passing 0 to kill would signal the test's own process
        // group.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
        }
        // The overload with an error code does not report failure by throwing, which would end the
        // program if it left a destructor.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    const std::string& Address() const { return _address; }

    /// Serves org.freedesktop.Notifications on the bus from a thread of its own.
    void StartServer() {
        GMainContext* context = g_main_context_new();
        _loop = g_main_loop_new(context, FALSE);
        std::mutex ready;
        ready.lock();
        _server = std::thread([this, context, &ready] {
            // GDBus delivers method calls to the context that is the thread's default when the
            // object is registered. This must precede Register, or the calls would go to the
            // global context, which this loop does not run.
            g_main_context_push_thread_default(context);
            GError* error = nullptr;
            // Opened by address, the connection belongs to this thread alone, unlike the shared
            // one from g_bus_get. The message-bus flag makes it introduce itself to the daemon,
            // which is needed before it can own a name.
            GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
                _address.c_str(),
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
            // Without a connection nothing is registered, yet the loop still runs, so the
            // destructor can quit and join in the same way.
            if (bus) {
                Register(bus);
            }
            ready.unlock();
            g_main_loop_run(_loop);
            if (bus) {
                g_object_unref(bus);
            }
            g_main_context_pop_thread_default(context);
            g_main_context_unref(context);
        });
        std::lock_guard wait(ready);
    }
    // Hands out a copy made under the lock, since the server thread may add to the list at the
    // same time.
    std::vector<std::string> Shown() {
        std::lock_guard lock(_mutex);
        return _shown;
    }

private:
    // The object is registered before the name is requested, so a client that sees the name taken
    // also finds the object behind it.
    void Register(GDBusConnection* bus) {
        static const char* xml =
            "<node><interface name='org.freedesktop.Notifications'>"
            "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
            "<method name='Notify'><arg type='s'/><arg type='u'/><arg type='s'/><arg type='s'/>"
            "<arg type='s'/><arg type='as'/><arg type='a{sv}'/><arg type='i'/>"
            "<arg type='u' direction='out'/></method>"
            "<method name='GetServerInformation'><arg type='s' direction='out'/>"
            "<arg type='s' direction='out'/><arg type='s' direction='out'/>"
            "<arg type='s' direction='out'/></method>"
            "</interface></node>";
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable vtable = {&PrivateBus::Call, nullptr, nullptr, {}};
        g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                          info->interfaces[0], &vtable, this, nullptr, nullptr);
        g_dbus_node_info_unref(info);
        // A blocking call, so the bus has answered the request by the time this method returns.
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u), nullptr,
            G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (reply) {
            g_variant_unref(reply);
        }
    }
    // Static because GDBus takes a plain function pointer; the instance comes back through the
    // last argument, as given at registration. It runs on the server thread, and each known method
    // has to send a reply, since a synchronous caller waits for one.
    static void Call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                     gpointer self) {
        auto* bus = static_cast<PrivateBus*>(self);
        std::string name = method;
        if (name == "GetCapabilities") {
            const gchar* caps[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(ssss)", "test", "gigglewick", "1", "1.2"));
        } else if (name == "Notify") {
            const gchar* summary = nullptr;
            const gchar* body = nullptr;
            // Children 3 and 4 are the summary and the body in Notify's argument order. The &s
            // format only borrows the text from the parameters, hence the copy into a std::string
            // below.
            g_variant_get_child(parameters, 3, "&s", &summary);
            g_variant_get_child(parameters, 4, "&s", &body);
            {
                // Recorded before the reply goes out, so a client that waits for its reply can be
                // sure the text is already in the list. That lets the test read Shown without a
                // delay. The scope releases the lock before replying.
                std::lock_guard lock(bus->_mutex);
                bus->_shown.push_back(std::string(summary) + ": " + body);
            }
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
        }
    }

    fs::path _dir;
    std::string _address;
    int _pid = 0;
    // Null until StartServer runs; the destructor takes it as the sign that there is a thread to
    // join.
    GMainLoop* _loop = nullptr;
    std::thread _server;
    std::mutex _mutex;
    std::vector<std::string> _shown;
};

Notification Reminder() {
    Notification n;
    n.Title = "Gigglewick";
    n.Text = "Come back!";
    return n;
}

// Each case runs in a process of its own (ctest), as libnotify keeps its bus per process.
TEST(DesktopNotifierTest, TheDesktopServiceShowsIt) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    bus.StartServer();
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    Engine::Testing::TestWorld world;
    {
        DesktopNotifier notifier;
        EXPECT_TRUE(notifier.Show({}, Reminder()));
    }
    EXPECT_EQ(bus.Shown(), std::vector<std::string>{"Gigglewick: Come back!"});
    EXPECT_TRUE(world.Logged("shown by the desktop's notification service"));
    // Once the desktop has shown the reminder, the log fallback must stay silent.
    EXPECT_FALSE(world.Logged("Notification: Gigglewick"));
}

TEST(DesktopNotifierTest, ABusWithoutAServerLeavesItToTheLog) {
    PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    Engine::Testing::TestWorld world;
    DesktopNotifier notifier;
    // Show also returns true when the log is the only place the reminder went.
    EXPECT_TRUE(notifier.Show({}, Reminder()));
    EXPECT_TRUE(world.Logged("no desktop notification service answers"));
    EXPECT_TRUE(world.Logged("Notification: Gigglewick: Come back!"));
}

TEST(DesktopNotifierTest, NoSessionBusLeavesItToTheLog) {
    // Cleared so that the session bus of the machine running the test is not picked up from the
    // environment.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    Engine::Testing::TestWorld world;
    DesktopNotifier notifier;
    EXPECT_TRUE(notifier.Show({}, Reminder()));
    // The second call shows the difference between the two lines: the missing service is explained
    // once, while the reminder itself is logged each time.
    EXPECT_TRUE(notifier.Show({}, Reminder()));
    EXPECT_EQ(world.CountLogged("no desktop notification service answers"), 1) << "said once";
    EXPECT_EQ(world.CountLogged("Notification: Gigglewick: Come back!"), 2);
}

}  // namespace
}  // namespace Platform::System::Testing
