/*
 * Brings up Firebase messaging and remote configuration. Start runs the dependency check, and an
 * Available result leads to InitializeFirebase, which installs the defaults and subscribes to the
 * messaging events. FetchFirebase is a separate step on demand that downloads values and then
 * activates them; the two Display methods log what the SDK holds. The dependency and fetch
 * callbacks hold a handle to the component, while the messaging subscriptions capture it directly
 * and are removed in OnDestroy.
 */
#include "analytics/FirebaseInitializer.h"

#include <ctime>

#include "analytics/FirebaseRemoteConfigKeys.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/Sdks.h"

namespace FirebaseAnalytics::Scripts {

GW_REGISTER_COMPONENT(FirebaseInitializer)

namespace {
std::string LocalTimeText(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    // localtime_r fills the caller's own struct, where localtime would return a static one shared
    // by its callers.
    localtime_r(&secs, &tm);
    // A date with a four-digit year takes 19 characters and the terminator, so 32 bytes are
    // enough.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &tm);
    return buffer;
}
}  // namespace

void FirebaseInitializer::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("useRemoteConfig", useRemoteConfig);
}

void FirebaseInitializer::Awake() {
    Engine::DontDestroyOnLoad(&GetGameObject());
}

void FirebaseInitializer::Start() {
    Platform::IFirebaseSdk* sdk = Platform::Sdks::Firebase();
    if (!sdk) {
        Engine::Log::Error("Could not resolve all Firebase dependencies: no analytics SDK");
        return;
    }
    // The answer may come after this component is gone. The handle then gives null and the
    // callback returns, where a captured this would dangle.
    Engine::Handle<FirebaseInitializer> self(this);
    sdk->CheckAndFixDependencies(
        Platform::ContinueOn::MainThread, [self](Platform::DependencyStatus status) {
            FirebaseInitializer* me = self.Get();
            if (!me) {
                return;
            }
            // Stored before branching, so Status() also reports a failed check; until the answer
            // arrives it gives UnavailableOther.
            me->_dependencyStatus = status;
            if (status == Platform::DependencyStatus::Available) {
                me->InitializeFirebase();
            } else {
                Engine::Log::Error(std::string("Could not resolve all Firebase "
                                               "dependencies: ") +
                                   Platform::DependencyStatusName(status));
            }
        });
}

// Reached from the dependency callback after an Available status, so Start has already found an
// SDK by then.
void FirebaseInitializer::InitializeFirebase() {
    Platform::IFirebaseSdk* sdk = Platform::Sdks::Firebase();
    Engine::Log::Info("FIREBASE INITIALIZED");
    if (useRemoteConfig) {
        // These are the values GetValue returns until fetched ones are activated.
        sdk->SetDefaults(
            {
                {FirebaseRemoteConfigKeys::StringKey, "default local string"},
                {FirebaseRemoteConfigKeys::IntKey, int32_t{1}},
                {FirebaseRemoteConfigKeys::JsonKey, 1.0},
                {FirebaseRemoteConfigKeys::BoolKey, false},
            },
            [](Platform::TaskOutcome) { Engine::Log::Info("RemoteConfig configured and ready!"); });
    }
    // Both lambdas capture this, so they are registered with this as their owner, the key by which
    // OnDestroy removes them.
    sdk->TokenReceived.Add(this, [this](const std::string& token) { OnTokenReceived(token); });
    sdk->MessageReceived.Add(this,
                             [this](const Platform::MessagingMessage& m) { OnMessageReceived(m); });
}

void FirebaseInitializer::OnDestroy() {
    // Without the removal, a token or message arriving later would call into a destroyed
    // component. The SDK is looked up afresh because there may be none.
    if (Platform::IFirebaseSdk* sdk = Platform::Sdks::Firebase()) {
        sdk->TokenReceived.RemoveOwner(this);
        sdk->MessageReceived.RemoveOwner(this);
    }
}

void FirebaseInitializer::FetchFirebase() {
    Platform::IFirebaseSdk* sdk = Platform::Sdks::Firebase();
    // Without useRemoteConfig no defaults were installed, so the fetch is skipped as well.
    if (!useRemoteConfig || !sdk) {
        return;
    }
    Engine::Log::Info("Fetching data...");
    Engine::Handle<FirebaseInitializer> self(this);
    // A cache age of zero makes stored values count as stale, so the call asks the server instead
    // of reusing them. The SDK can still throttle frequent fetches, which the Failure case below
    // reports.
    sdk->Fetch(std::chrono::seconds(0), [sdk, self](Platform::TaskOutcome outcome) {
        if (!self) {
            return;
        }
        if (outcome == Platform::TaskOutcome::Canceled) {
            Engine::Log::Info("Fetch canceled.");
        } else if (outcome == Platform::TaskOutcome::Faulted) {
            Engine::Log::Info("Fetch encountered an error.");
        } else {
            Engine::Log::Info("Fetch completed successfully!");
        }
        // The outcome above is just logged; whether to activate is decided by the SDK's own record
        // of the last fetch.
        Platform::ConfigInfo info = sdk->Info();
        switch (info.lastFetchStatus) {
            case Platform::LastFetchStatus::Success:
                // Fetched values take effect once activated; until then GetValue keeps giving the
                // earlier ones. This callback touches no member, so it needs no handle.
                sdk->Activate([sdk](Platform::TaskOutcome, bool) {
                    Engine::Log::Info("Remote data loaded and ready (last fetch time " +
                                      LocalTimeText(sdk->Info().fetchTime) + ").");
                });
                break;
            case Platform::LastFetchStatus::Failure:
                // Throttling comes with an end time, which tells when fetching can work again.
                if (info.lastFetchFailureReason == Platform::FetchFailureReason::Throttled) {
                    Engine::Log::Info("Fetch throttled until " +
                                      LocalTimeText(info.throttledEndTime));
                } else if (info.lastFetchFailureReason == Platform::FetchFailureReason::Error) {
                    Engine::Log::Info("Fetch failed for unknown reason");
                }
                break;
            case Platform::LastFetchStatus::Pending:
                Engine::Log::Info("Latest Fetch call still pending.");
                break;
        }
    });
}

// Shows the values active at this moment: before the first activation these are the local
// defaults, so a fetch still under way doesn't show here.
void FirebaseInitializer::DisplayData() {
    Platform::IFirebaseSdk* sdk = Platform::Sdks::Firebase();
    if (!sdk) {
        return;
    }
    Engine::Log::Info("Current Data:");
    Engine::Log::Info(std::string("mirel_key_string: ") +
                      sdk->GetValue(FirebaseRemoteConfigKeys::StringKey).StringValue());
    Engine::Log::Info("mirel_key_num: " +
                      std::to_string(sdk->GetValue(FirebaseRemoteConfigKeys::IntKey).LongValue()));
    Engine::Log::Info(std::string("mirel_key_json: ") +
                      sdk->GetValue(FirebaseRemoteConfigKeys::JsonKey).StringValue());
    Engine::Log::Info(
        std::string("mirel_key_bool: ") +
        (sdk->GetValue(FirebaseRemoteConfigKeys::BoolKey).BooleanValue() ? "True" : "False"));
}

void FirebaseInitializer::DisplayAllKeys() {
    Platform::IFirebaseSdk* sdk = Platform::Sdks::Firebase();
    if (!sdk) {
        return;
    }
    Engine::Log::Info("Current Keys:");
    for (const std::string& key : sdk->Keys()) {
        Engine::Log::Info(key);
    }
}

void FirebaseInitializer::OnTokenReceived(const std::string&) {
    // The token identifies the device to the messaging server: it stays out of the log.
    Engine::Log::Info("Received Registration Token");
}

void FirebaseInitializer::OnMessageReceived(const Platform::MessagingMessage& message) {
    Engine::Log::Info("Received a new message from: " + message.From);
}

}  // namespace FirebaseAnalytics::Scripts
