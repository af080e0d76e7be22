#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "platform/IConsentSdk.h"

namespace Platform::Sim {

class SimDevice;

/// The simulated consent SDK. Whether a form is needed comes from `consent.region`
/// (required | notrequired); the stored answer (`consent.stored none|consent|deny`) is kept in
/// the data folder, so it survives restarts. A shown form is the ConsentForm canvas with
/// ConsentAgreeButton, ConsentDenyButton and ConsentManageButton, answered by the user or at
/// once as `consent.answer` says; the privacy options form is PrivacyOptionsForm.
/// `consent.error update|load|show|privacy` makes that step fail. Every call is logged as one
/// `sdk: consent ...` line and kept in Calls().
class SimConsentSdk final : public IConsentSdk {
public:
    enum class Stored { None, Consent, Deny };
    enum class Answer { Consent, Deny, Wait };
    enum class Error { None, Update, Load, Show, Privacy };

    explicit SimConsentSdk(SimDevice& device);
    ~SimConsentSdk() override;

    void Update(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<FormError>)> onUpdated) override;
    ConsentStatus GetConsentStatus() const override;
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
    bool IsConsentFormAvailable() const override;
    bool CanRequestAds() const override;
    void LoadConsentForm(
        std::function<void(std::shared_ptr<IConsentForm>, std::optional<FormError>)> onLoaded)
        override;
    void ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onClosed) override;
    void Reset() override;

    /// The app's process started again: what the SDK knew in memory is gone, the stored answer
    /// stays.
    void OnAppRestart();

    const std::vector<std::string>& Calls() const { return _calls; }
    Stored GetStored() const { return _stored; }
    bool RegionRequired() const { return _regionRequired; }

private:
    friend class SimConsentForm;
    void Record(const std::string& call) const;
    void Store(Stored stored);
    /// Shows the consent form; `onClosed` runs in a later frame once it was answered.
    void ShowForm(std::function<void(std::optional<FormError>)> onClosed);
    ConsentStatus StatusNow() const;
    std::filesystem::path StoreFile() const;

    std::filesystem::path _dataDir;
    mutable std::vector<std::string> _calls;
    bool _regionRequired = false;
    Stored _stored = Stored::None;
    Answer _answer = Answer::Wait;
    Error _error = Error::None;
    bool _updated = false;
    Engine::Handle<Engine::GameObject> _form;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace Platform::Sim
