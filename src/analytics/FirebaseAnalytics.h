#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "core/Singleton.h"

namespace Common::BaseLogic {

/// Checks the analytics SDK once more at start and sends "INIT_FIREBASE" when it is there.
///     Common::BaseLogic::FirebaseAnalytics::Instance()->SendLogLevelStart(3);
/// NOTE: the dependency check continues on a worker thread; that step only logs, reads the
/// SDK's app object and sends one event (all safe from any thread), and keeps the app object
/// in a slot of its own, never in this component.
class FirebaseAnalytics : public Velvik::Core::Tools::Singleton<FirebaseAnalytics> {
    GW_COMPONENT(FirebaseAnalytics, Velvik::Core::Tools::Singleton<FirebaseAnalytics>)
public:
    void InitGame() {}
    void SendLogLevelStart(int level);
    void SendLogLevelCompleted(int level);
    void SendLogFailedLevel(int level);
    void SendLogRestartLevel(int level);
    /// The SDK's default app object's text; empty until the check found the dependencies.
    std::string FirebaseApp() const;

protected:
    void Awake() override;
    void Start() override;

private:
    struct AppSlot {
        std::mutex mutex;
        std::string app;
    };
    void Send(const std::string& name);
    std::shared_ptr<AppSlot> firebaseApp = std::make_shared<AppSlot>();
};

}  // namespace Common::BaseLogic
