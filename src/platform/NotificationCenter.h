#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Notifications.h"

namespace Engine {
class Runtime;
}

namespace Platform {

/// The notification store of the device: channels, scheduled and displayed notifications,
/// kept in `notifications.json` of the data folder (replaced atomically, so a crash leaves the
/// old list or the new one: at once while no runtime is attached, otherwise once at the next
/// frame for all of a frame's changes). While the app runs, a notification whose time
/// has come is handed to the presenter (the simulated phone logs it, the desktop asks its
/// notification service) and moves to the displayed list; a repeating one is scheduled again.
class NotificationCenter : public INotifications {
public:
    struct Entry {
        std::string Channel;
        Platform::Notification Notification;
    };
    struct State {
        std::vector<NotificationChannel> channels;
        std::vector<Entry> scheduled;
        std::vector<Entry> displayed;
        int nextId = 1;
    };
    /// Shows a notification whose time came; false when it could not be shown.
    using Presenter = std::function<bool(const NotificationChannel&, const Notification&)>;

    NotificationCenter(IDevice& device, Presenter presenter);
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, const std::string& channelId) override;
    void CancelAllDisplayedNotifications() override;
    void CancelAllScheduledNotifications() override;
    void DeleteNotificationChannel(const std::string& channelId) override;

    /// Fires what is due by the device clock (the runtime hook calls it every frame).
    void Poll();
    void AttachTo(Engine::Runtime& runtime);
    /// Saves what is pending, then stops polling.
    void Detach();

    const State& Current() const { return _state; }
    std::filesystem::path Path() const;

    /// The stored state of a data folder (empty when there is none or it cannot be read, with
    /// `error` set in the latter case).
    static State Read(const std::filesystem::path& file, std::string* error = nullptr);
    /// The lines `gigglewick --list-notifications` prints, in local time.
    static std::vector<std::string> Describe(const State& state);
    static constexpr const char* kFileName = "notifications.json";

private:
    void Changed();
    void Save();

    IDevice& _device;
    Presenter _presenter;
    State _state;
    Engine::Runtime* _runtime = nullptr;
    int _hook = 0;
    // A start registers channels and schedules reminders one by one: each would cost a synced
    // write, so while attached they are written once, at the next frame.
    bool _dirty = false;
    // Set while saves fail: a lasting fault is reported once, not at every change.
    bool _saveFailing = false;
};

}  // namespace Platform
