#include "platform/Device.h"

#include <atomic>
#include <cstdlib>

#include "engine/core/Log.h"
#include "platform/Haptics.h"
#include "platform/Network.h"

namespace Platform {
namespace {
IDevice* g_device = nullptr;
IHaptics* g_haptics = nullptr;
IAudioManager* g_audioManager = nullptr;
INetwork* g_network = nullptr;
IBrowser* g_browser = nullptr;
IHttpClient* g_http = nullptr;
IPermissions* g_permissions = nullptr;
// Read by writers on worker threads (analytics).
std::atomic<bool> g_dataFolderWritable{true};

// A desktop run without a simulated device has no motor; vibration is optional feedback.
class NoHaptics final : public IHaptics {
public:
    void Play(HapticPreset) override {}
};

// Handed out when there is no network implementation. It never finishes, so a caller that waits on
// it needs a time limit of its own.
class NeverDonePing final : public IPing {
public:
    bool IsDone() const override { return false; }
};

// With no probe installed nothing is attached, so no check can claim a connection.
class NoNetwork final : public INetwork {
public:
    NetworkReachability Reachability() const override { return NetworkReachability::NotReachable; }
    std::shared_ptr<IPing> StartPing(const std::string&, double) override {
        return std::make_shared<NeverDonePing>();
    }
};
}  // namespace

IDevice& Services::Device() {
    // A reference cannot express absence, so a missing device ends the process with a logged
    // reason. Code that may run before installation asks HasDevice first.
    if (!g_device) {
        Engine::Log::Error("No platform device installed");
        std::abort();
    }
    return *g_device;
}

bool Services::HasDevice() {
    return g_device != nullptr;
}
void Services::SetDevice(IDevice* device) {
    // Null empties the slot again; the previous device is left to its owner.
    g_device = device;
}

IHaptics& Services::Haptics() {
    // Built on the first call and kept until exit, so the returned reference stays valid even if a
    // motor is installed later; that reference still leads to the silent one, though.
    static NoHaptics none;
    return g_haptics ? *g_haptics : none;
}

bool Services::HasHaptics() {
    // Haptics() hides whether a real motor is present, so this is the way to find out.
    return g_haptics != nullptr;
}

void Services::SetHaptics(IHaptics* haptics) {
    g_haptics = haptics;
}

IAudioManager* Services::AudioManager() {
    return g_audioManager;
}

void Services::SetAudioManager(IAudioManager* audioManager) {
    g_audioManager = audioManager;
}

INetwork& Services::Network() {
    // Shared by all callers while the slot is empty; it answers NotReachable, but each StartPing
    // creates a new ping object.
    static NoNetwork none;
    return g_network ? *g_network : none;
}

bool Services::HasNetwork() {
    return g_network != nullptr;
}

void Services::SetNetwork(INetwork* network) {
    g_network = network;
}

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // A value outside the enum counts as no connection.
    return "NotReachable";
}

IBrowser* Services::Browser() {
    return g_browser;
}

void Services::SetBrowser(IBrowser* browser) {
    g_browser = browser;
}

IHttpClient* Services::Http() {
    return g_http;
}

void Services::SetHttp(IHttpClient* http) {
    g_http = http;
}

IPermissions* Services::Permissions() {
    return g_permissions;
}

void Services::SetPermissions(IPermissions* permissions) {
    g_permissions = permissions;
}

bool Services::DataFolderWritable() {
    // Starts out true, so writers such as AnalyticsEventLog try the disk until
    // SetDataFolderWritable(false) is called.
    return g_dataFolderWritable.load();
}

void Services::SetDataFolderWritable(bool writable) {
    g_dataFolderWritable.store(writable);
}

}  // namespace Platform
