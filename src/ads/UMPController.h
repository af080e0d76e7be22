#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/ConsentSdkTypes.h"

namespace Platform {
class IConsentForm;
class IConsentSdk;
}  // namespace Platform

namespace Ads {

/// Runs the consent step before the ads SDK starts: it updates the consent information, shows
/// the consent form when one is required, and tells the ad controller (through its predicate)
/// when ad requests may start. Afterwards it offers the privacy options form.
///
/// Created by the ad controller on a root object named "UMPController", kept across scene
/// loads; a second one destroys its object when it is created.
class UMPController : public Engine::Component {
    GW_COMPONENT(UMPController, Engine::Component)
public:
    static UMPController* Instance();

    /// The consent SDK asks for a privacy options entry point.
    bool CanChangePrivacyOptions() const { return _canChangePrivacyOptions; }
    Engine::Event<bool> OnChangePrivacyOptions;
    /// Consent allows ad requests (the ad controller's predicate).
    bool CanRequestAds() const { return _canRequestAds; }

    /// Starts the flow now when the ad controller already waits for consent, otherwise when it
    /// starts waiting.
    void InitializeInAds();
    void InitializeForce();
    void ResetState();
    void OnShowPrivacyOptionsForm();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartInitialization();
    void OnInformationUpdated(std::optional<Platform::FormError> error);
    void LoadForm();
    void OnFormLoaded(std::shared_ptr<Platform::IConsentForm> form,
                      std::optional<Platform::FormError> error);
    void OnFormClosed(std::optional<Platform::FormError> error);
    void UpdatePrivacyOptions(bool raise);
    Engine::Task AllowAds();

    bool _canChangePrivacyOptions = false;
    bool _canRequestAds = false;
    std::shared_ptr<Platform::IConsentForm> _consentForm;
    bool _duplicate = false;
    bool _waitSubscribed = false;
};

}  // namespace Ads
