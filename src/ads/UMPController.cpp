/*
 * Runs the consent flow and opens the gate that lets ad loading go on. InitializeInAds waits for
 * the ad controller, then StartInitialization gives it a predicate over _canRequestAds and asks
 * the SDK for an update. The answer leads straight to AllowAds or through LoadForm, OnFormLoaded
 * and, if the form was shown, OnFormClosed. The steps are joined by SDK callbacks, so they hold
 * the controller by handle and look the SDK up again. An error in this chain is logged and ends
 * it, leaving the gate as it was.
 */
#include "ads/UMPController.h"

#include "ads/AdmobController.h"
#include "ads/TestDevices.h"
#include "core/DebugLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/Device.h"
#include "platform/IConsentSdk.h"
#include "platform/Sdks.h"

namespace Ads {
namespace {
UMPController* g_instance = nullptr;
const Engine::Color kGreen{0, 1, 0, 1};
const Engine::Color kYellow{255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1};
const Engine::Color kMagenta{1, 0, 1, 1};

Platform::IConsentSdk* Sdk() {
    return Platform::Sdks::Consent();
}
}  // namespace

GW_REGISTER_COMPONENT(UMPController)

UMPController* UMPController::Instance() {
    return g_instance;
}

void UMPController::Awake() {
    // The first instance wins and a later one destroys its whole object. The mark keeps
    // InitializeInAds from doing anything on the duplicate in the meantime.
    if (g_instance && g_instance != this) {
        _duplicate = true;
        Engine::Destroy(&GetGameObject());
        return;
    }
    g_instance = this;
    Engine::DontDestroyOnLoad(&GetGameObject());
}

void UMPController::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving instance.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void UMPController::InitializeInAds() {
    AdmobController* ads = AdmobController::Instance();
    if (_duplicate || !ads) {
        return;
    }
    // The controller may already be waiting, in which case its event could have been raised before
    // anyone subscribed; then the flow starts at once.
    if (ads->IsWaitInitialized()) {
        StartInitialization();
        return;
    }
    // Repeated calls before the event arrives must not add a second handler.
    if (_waitSubscribed) {
        return;
    }
    _waitSubscribed = true;
    ads->OnWaitInitialized.Add(this, [this] {
        if (AdmobController* controller = AdmobController::Instance()) {
            controller->OnWaitInitialized.RemoveOwner(this);
        }
        StartInitialization();
    });
}

void UMPController::InitializeForce() {
    StartInitialization();
}

// Clears the SDK's state only; _canRequestAds is not touched, so a gate already open stays open.
void UMPController::ResetState() {
    if (Platform::IConsentSdk* sdk = Sdk()) {
        sdk->Reset();
    }
}

void UMPController::StartInitialization() {
    Utilities::DebugLogger::Log("START PRIVACY INITIALIZATION", kGreen);
    Engine::Handle<UMPController> self(this);
    if (AdmobController* ads = AdmobController::Instance()) {
        // Installed before the SDK check, so without an SDK the predicate still exists and answers
        // false. It answers false as well once this controller is gone.
        ads->SetFuncContinueLoad([self] { return self && self->_canRequestAds; });
    }
    Platform::IConsentSdk* sdk = Sdk();
    if (!sdk) {
        Engine::Log::Error("UMPController: this platform has no consent SDK; ads stay off", this);
        return;
    }
    Platform::ConsentRequestParameters parameters;
    parameters.DebugSettings.Geography = Platform::DebugGeography::EEA;
    parameters.DebugSettings.TestDeviceHashedIds = TestDevices::GetTestDevices();
    sdk->Update(parameters, [self](std::optional<Platform::FormError> error) {
        if (self) {
            self->OnInformationUpdated(std::move(error));
        }
    });
}

void UMPController::UpdatePrivacyOptions(bool raise) {
    Platform::IConsentSdk* sdk = Sdk();
    // With no SDK the options count as not changeable. The flag is updated in either case; `raise`
    // only decides whether subscribers hear of it.
    _canChangePrivacyOptions = sdk && sdk->GetPrivacyOptionsRequirementStatus() ==
                                          Platform::PrivacyOptionsRequirementStatus::Required;
    if (raise && OnChangePrivacyOptions.HasSubscribers()) {
        OnChangePrivacyOptions.Raise(_canChangePrivacyOptions);
    }
}

void UMPController::OnInformationUpdated(std::optional<Platform::FormError> error) {
    if (error) {
        Engine::Log::Error("Consent information update failed: " + error->Message, this);
        return;
    }
    Platform::IConsentSdk* sdk = Sdk();
    if (!sdk) {
        return;
    }
    Utilities::DebugLogger::Log("Update Consent", kYellow);
    const Platform::ConsentStatus status = sdk->GetConsentStatus();
    Utilities::DebugLogger::Log(
        std::string("Consent status: ") + Platform::ConsentStatusName(status), kYellow);
    if (status == Platform::ConsentStatus::NotRequired) {
        UpdatePrivacyOptions(true);
        StartCoroutine(AllowAds());
        return;
    }
    // Reached for an obtained consent as well as a required one; OnFormLoaded decides whether the
    // form is shown. With no form available the flow stops here and the gate stays shut.
    if (sdk->IsConsentFormAvailable()) {
        LoadForm();
    }
}

void UMPController::LoadForm() {
    Platform::IConsentSdk* sdk = Sdk();
    if (!sdk) {
        return;
    }
    Utilities::DebugLogger::Log("LoadConsentForm", kYellow);
    Engine::Handle<UMPController> self(this);
    sdk->LoadConsentForm([self](std::shared_ptr<Platform::IConsentForm> form,
                                std::optional<Platform::FormError> error) {
        if (self) {
            self->OnFormLoaded(std::move(form), std::move(error));
        }
    });
}

void UMPController::OnFormLoaded(std::shared_ptr<Platform::IConsentForm> form,
                                 std::optional<Platform::FormError> error) {
    if (error) {
        Engine::Log::Error("Consent form load failed: " + error->Message, this);
        return;
    }
    // Held in a member so that the form outlives this call while it is on screen.
    _consentForm = std::move(form);
    Platform::IConsentSdk* sdk = Sdk();
    if (!sdk) {
        return;
    }
    const Platform::ConsentStatus status = sdk->GetConsentStatus();
    // Closing a form leads back here through LoadForm: if consent is now obtained the new form is
    // just kept, and if it is still required the form is shown again.
    if (status == Platform::ConsentStatus::Required) {
        Engine::Handle<UMPController> self(this);
        if (_consentForm) {
            _consentForm->Show([self](std::optional<Platform::FormError> closeError) {
                if (self) {
                    self->OnFormClosed(std::move(closeError));
                }
            });
        }
    } else if (status == Platform::ConsentStatus::Obtained) {
        UpdatePrivacyOptions(true);
        if (sdk->CanRequestAds()) {
            StartCoroutine(AllowAds());
        }
    }
}

void UMPController::OnFormClosed(std::optional<Platform::FormError> error) {
    if (error) {
        Engine::Log::Error("Consent form show failed: " + error->Message, this);
        return;
    }
    Platform::IConsentSdk* sdk = Sdk();
    if (!sdk) {
        return;
    }
    if (sdk->CanRequestAds()) {
        StartCoroutine(AllowAds());
    }
    UpdatePrivacyOptions(true);
    // So that a form is at hand later.
    LoadForm();
}

Engine::Task UMPController::AllowAds() {
    // Lets the current frame finish before the gate opens, instead of opening it inside an SDK
    // callback. A second run does no harm, as it sets the same flag to true.
    co_await Engine::EndOfFrame();
    _canRequestAds = true;
    Utilities::DebugLogger::Log("Can continue initialize Ads", kMagenta);
}

void UMPController::OnShowPrivacyOptionsForm() {
    Engine::Log::Info("Showing privacy options form.");
    Platform::IConsentSdk* sdk = Sdk();
    if (!sdk) {
        return;
    }
    Engine::Handle<UMPController> self(this);
    sdk->ShowPrivacyOptionsForm([self](std::optional<Platform::FormError> error) {
        UMPController* ump = self.Get();
        if (!ump) {
            return;
        }
        if (error) {
            Engine::Log::Error("Error showing privacy options form with error: " + error->Message,
                               ump);
        }
        // Runs after an error too. The flag is refreshed without raising the event, and a form is
        // loaded again for later use.
        ump->UpdatePrivacyOptions(false);
        ump->LoadForm();
    });
}

}  // namespace Ads
