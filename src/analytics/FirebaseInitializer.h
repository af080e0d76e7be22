#pragma once

#include "engine/core/Component.h"
#include "platform/FirebaseSdk.h"

namespace FirebaseAnalytics::Scripts {

/// Starts the analytics SDK: the dependency check, the remote-configuration defaults, fetching
/// on demand, and the log lines of the messaging registration and incoming messages. Every
/// asynchronous step continues on the main thread.
class FirebaseInitializer : public Engine::Component {
    GW_COMPONENT(FirebaseInitializer, Engine::Component)
public:
    /// Fetches and activates the remote values (only with `useRemoteConfig`).
    void FetchFirebase();
    void DisplayData();
    void DisplayAllKeys();

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const Platform::MessagingMessage& message);

    Platform::DependencyStatus Status() const { return _dependencyStatus; }
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitializeFirebase();

    bool useRemoteConfig = true;
    Platform::DependencyStatus _dependencyStatus = Platform::DependencyStatus::UnavailableOther;
};

}  // namespace FirebaseAnalytics::Scripts
