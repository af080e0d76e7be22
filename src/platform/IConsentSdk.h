#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/ConsentSdkTypes.h"
#include "platform/IConsentForm.h"

namespace Platform {

/// The consent SDK as the consent controller uses it. Callbacks reach the app on the main
/// thread in a later frame than the call.
class IConsentSdk {
public:
    virtual ~IConsentSdk() = default;

    virtual void Update(const ConsentRequestParameters& parameters,
                        std::function<void(std::optional<FormError>)> onUpdated) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual void LoadConsentForm(
        std::function<void(std::shared_ptr<IConsentForm>, std::optional<FormError>)> onLoaded) = 0;
    virtual void ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onClosed) = 0;
    /// Forgets the stored consent.
    virtual void Reset() = 0;
};

}  // namespace Platform
