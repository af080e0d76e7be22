/*
 * Simulates a consent flow whose answer is kept on disk between runs. The app first calls Update,
 * which unlocks the status, then loads a form and shows it; the user's tap or a preset answer
 * stores the choice and closes the form. Until an update succeeds the status is unknown and no
 * form is available. Device keys set the region, the stored answer, the automatic answer and the
 * stage that fails. Callbacks go through SimOverlay::Later with a life token that OnAppRestart
 * replaces.
 */
#include "platform/sim/SimConsentSdk.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/sim/SimDevice.h"
#include "platform/sim/SimOverlay.h"

namespace Platform::Sim {
namespace {

constexpr const char* kStoreFile = "sim_consent.json";
constexpr const char* kConsentForm = "templates/sdk/ConsentForm.json";
constexpr const char* kPrivacyForm = "templates/sdk/PrivacyOptionsForm.json";

const char* StoredName(SimConsentSdk::Stored stored) {
    switch (stored) {
        case SimConsentSdk::Stored::Consent:
            return "consent";
        case SimConsentSdk::Stored::Deny:
            return "deny";
        case SimConsentSdk::Stored::None:
            break;
    }
    return "none";
}

// The reverse of StoredName, used for both the file and the device key. Unknown text returns false
// and leaves out unchanged.
bool ParseStored(const std::string& text, SimConsentSdk::Stored& out) {
    static const std::map<std::string, SimConsentSdk::Stored> names{
        {"none", SimConsentSdk::Stored::None},
        {"consent", SimConsentSdk::Stored::Consent},
        {"deny", SimConsentSdk::Stored::Deny}};
    auto it = names.find(text);
    if (it == names.end()) {
        return false;
    }
    out = it->second;
    return true;
}

}  // namespace

/// A loaded form: showing it hands over to the SDK, which owns the overlay.
class SimConsentForm final : public IConsentForm {
public:
    // Holds the life token weakly, so a form loaded before a restart does nothing when it is shown
    // afterwards.
    SimConsentForm(SimConsentSdk& sdk, std::weak_ptr<void> life) : _sdk(sdk), _life(life) {}
    void Show(std::function<void(std::optional<FormError>)> onClosed) override {
        if (!_life.expired()) {
            _sdk.ShowForm(std::move(onClosed));
        }
    }

private:
    SimConsentSdk& _sdk;
    std::weak_ptr<void> _life;
};

SimConsentSdk::SimConsentSdk(SimDevice& device) : _dataDir(device.PersistentDataPath()) {
    // The answer a previous run stored.
    std::ifstream in(StoreFile());
    if (in) {
        // Parsing without exceptions: damaged text gives a value that is not an object and ends in
        // the warning below, with nothing stored.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        Stored stored = Stored::None;
        if (j.is_object() && j.value("stored", std::string()) != "" &&
            ParseStored(j.value("stored", std::string()), stored)) {
            _stored = stored;
        } else {
            Engine::Log::Warning("Simulated consent: " + StoreFile().string() +
                                 " is not readable; no consent is stored");
        }
    }
    device.RegisterKey("consent.region", [this](const std::string& v, std::string& e) {
        if (v != "required" && v != "notrequired") {
            e = "consent.region takes required or notrequired, not \"" + v + "\"";
            return false;
        }
        _regionRequired = v == "required";
        return true;
    });
    // Takes effect at once and goes through Store, so it rewrites or removes the file just as an
    // answer on the form does.
    device.RegisterKey("consent.stored", [this](const std::string& v, std::string& e) {
        Stored stored = Stored::None;
        if (!ParseStored(v, stored)) {
            e = "consent.stored takes none, consent or deny, not \"" + v + "\"";
            return false;
        }
        Store(stored);
        return true;
    });
    // Read when a form is shown, so a change does not answer a form that is already waiting on
    // screen.
    device.RegisterKey("consent.answer", [this](const std::string& v, std::string& e) {
        static const std::map<std::string, Answer> names{
            {"consent", Answer::Consent}, {"deny", Answer::Deny}, {"wait", Answer::Wait}};
        auto it = names.find(v);
        if (it == names.end()) {
            e = "consent.answer takes consent, deny or wait, not \"" + v + "\"";
            return false;
        }
        _answer = it->second;
        return true;
    });
    // Picks the one stage that fails; setting another value replaces it, so two stages cannot fail
    // together.
    device.RegisterKey("consent.error", [this](const std::string& v, std::string& e) {
        static const std::map<std::string, Error> names{{"none", Error::None},
                                                        {"update", Error::Update},
                                                        {"load", Error::Load},
                                                        {"show", Error::Show},
                                                        {"privacy", Error::Privacy}};
        auto it = names.find(v);
        if (it == names.end()) {
            e = "consent.error takes none, update, load, show or privacy, not \"" + v + "\"";
            return false;
        }
        _error = it->second;
        return true;
    });
}

SimConsentSdk::~SimConsentSdk() = default;

std::filesystem::path SimConsentSdk::StoreFile() const {
    return _dataDir / kStoreFile;
}

// Const because the status getters record their calls too; reading a status therefore adds to the
// call list.
void SimConsentSdk::Record(const std::string& call) const {
    _calls.push_back(call);
    Engine::Log::Info("sdk: " + call);
}

// Memory is updated first, so the answer counts in this run even if the disk write fails.
void SimConsentSdk::Store(Stored stored) {
    _stored = stored;
    if (!Services::DataFolderWritable()) {
        return;  // the answer holds for this run only
    }
    std::error_code ec;
    // No answer is represented by the absence of the file. The error code is ignored, since a file
    // that is already missing is the wanted state.
    if (stored == Stored::None) {
        std::filesystem::remove(StoreFile(), ec);
        return;
    }
    // Written in full to a temporary file and then renamed, so an interrupted write leaves the
    // previous answer readable.
    const auto temp = StoreFile().string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"stored", StoredName(stored)}}.dump() << "\n";
        if (!out) {
            Engine::Log::Error("Simulated consent: cannot write " + temp);
            return;
        }
    }
    std::filesystem::rename(temp, StoreFile(), ec);
    if (ec) {
        Engine::Log::Error("Simulated consent: cannot store the answer: " + ec.message());
    }
}

// Computes the status without recording a call, so CanRequestAds can use it and still log a single
// line. A refusal also counts as Obtained: it says that the user answered, not what the answer
// was.
ConsentStatus SimConsentSdk::StatusNow() const {
    if (!_updated) {
        return ConsentStatus::Unknown;
    }
    if (!_regionRequired) {
        return ConsentStatus::NotRequired;
    }
    return _stored == Stored::None ? ConsentStatus::Required : ConsentStatus::Obtained;
}

void SimConsentSdk::Update(const ConsentRequestParameters& parameters,
                           std::function<void(std::optional<FormError>)> onUpdated) {
    Record("consent update (debug geography " +
           std::to_string(static_cast<int>(parameters.DebugSettings.Geography)) + ", " +
           std::to_string(parameters.DebugSettings.TestDeviceHashedIds.size()) + " test devices)");
    // Sampled at the call, so changing consent.error before the callback runs does not alter this
    // update.
    const bool fail = _error == Error::Update;
    SimOverlay::Later(0, _life, [this, fail, onUpdated = std::move(onUpdated)] {
        if (!fail) {
            // Set before the callback, which can then read the new status at once. A failed update
            // leaves the result of an earlier successful one in place.
            _updated = true;
        }
        if (onUpdated) {
            onUpdated(fail ? std::optional<FormError>(FormError{2, "Simulated update failure."})
                           : std::nullopt);
        }
    });
}

ConsentStatus SimConsentSdk::GetConsentStatus() const {
    Record("consent status");
    return StatusNow();
}

// Follows the region alone, so the privacy entry stays required whatever the user has answered.
PrivacyOptionsRequirementStatus SimConsentSdk::GetPrivacyOptionsRequirementStatus() const {
    Record("consent privacy-options-requirement");
    if (!_updated) {
        return PrivacyOptionsRequirementStatus::Unknown;
    }
    return _regionRequired ? PrivacyOptionsRequirementStatus::Required
                           : PrivacyOptionsRequirementStatus::NotRequired;
}

bool SimConsentSdk::IsConsentFormAvailable() const {
    Record("consent form-available");
    return _updated && _regionRequired;
}

// After an update in a required region, a stored "deny" gives Obtained but returns false here,
// while "consent" returns true. Outside such a region ads are allowed whatever is stored.
bool SimConsentSdk::CanRequestAds() const {
    Record("consent can-request-ads");
    const ConsentStatus status = StatusNow();
    return status == ConsentStatus::NotRequired ||
           (status == ConsentStatus::Obtained && _stored == Stored::Consent);
}

void SimConsentSdk::LoadConsentForm(
    std::function<void(std::shared_ptr<IConsentForm>, std::optional<FormError>)> onLoaded) {
    Record("consent load-form");
    // Besides the simulated error, a load fails before the first successful update and in a region
    // that needs no consent.
    const bool fail = _error == Error::Load || !_updated || !_regionRequired;
    SimOverlay::Later(0, _life, [this, fail, onLoaded = std::move(onLoaded)] {
        if (!onLoaded) {
            return;
        }
        if (fail) {
            onLoaded(nullptr, FormError{7, _error == Error::Load ? "Simulated form load failure."
                                                                 : "No form is available."});
        } else {
            // The form gets the current life token and leaves the showing to ShowForm, so several
            // loaded forms still share the one-at-a-time rule.
            onLoaded(std::make_shared<SimConsentForm>(*this, _life), std::nullopt);
        }
    });
}

// Opens the form and settles it once, by a button or by the preset answer. _form is set while it
// is up, and a second form is refused during that time.
void SimConsentSdk::ShowForm(std::function<void(std::optional<FormError>)> onClosed) {
    Record("consent show-form");
    // The buttons and the automatic answer each hold a copy of the handler, so the callback lives
    // in one shared place. The first answer takes it out, and later ones find it empty and stop.
    auto done = std::make_shared<std::function<void(std::optional<FormError>)>>(onClosed);
    if (_error == Error::Show || _form) {
        SimOverlay::Later(0, _life, [done, busy = static_cast<bool>(_form)] {
            (*done)(FormError{
                5, busy ? "A form is on screen already." : "Simulated form show failure."});
        });
        return;
    }
    Engine::GameObject* form = SimOverlay::Open(kConsentForm);
    _form = form;
    auto answer = [this, done](Stored stored) {
        if (!*done) {
            return;
        }
        auto callback = std::move(*done);
        *done = nullptr;
        // Stored before the callback is queued, so CanRequestAds gives the new result inside it.
        // _form is cleared before then too, which lets the callback show another form.
        Store(stored);
        Engine::Log::Info(std::string("Simulated consent form answered: ") + StoredName(stored));
        SimOverlay::Close(_form);
        _form = {};
        SimOverlay::Later(0, _life, [callback] { callback(std::nullopt); });
    };
    SimOverlay::OnClick(form, "Panel/ConsentAgreeButton", [answer] { answer(Stored::Consent); });
    SimOverlay::OnClick(form, "Panel/ConsentDenyButton", [answer] { answer(Stored::Deny); });
    // Only reveals the options panel and settles nothing; the form stays open until agree, deny or
    // save is tapped.
    SimOverlay::OnClick(form, "Panel/ConsentManageButton", [form = _form] {
        SimOverlay::SetActive(form.Get(), "Panel/ConsentManagePanel", true);
    });
    // Choosing no purpose on the options page is a refusal.
    SimOverlay::OnClick(form, "Panel/ConsentManagePanel/ConsentSaveChoicesButton",
                        [answer] { answer(Stored::Deny); });
    // The preset answer takes the same path as a tap, so storing, logging and closing are
    // identical. With wait, only the buttons can settle the form.
    if (_answer != Answer::Wait) {
        const Stored stored = _answer == Answer::Consent ? Stored::Consent : Stored::Deny;
        SimOverlay::Later(0, _life, [answer, stored] { answer(stored); });
    }
}

void SimConsentSdk::ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onClosed) {
    Record("consent show-privacy-options-form");
    auto done = std::make_shared<std::function<void(std::optional<FormError>)>>(onClosed);
    if (_error == Error::Privacy || !_updated || !_regionRequired) {
        // The text is built now, so it names the reason that held at the call even if the keys
        // change before the callback runs.
        const std::string why = _error == Error::Privacy ? "Simulated privacy form failure."
                                                         : "Privacy options are not required.";
        SimOverlay::Later(0, _life, [done, why] {
            if (*done) {
                (*done)(FormError{6, why});
            }
        });
        return;
    }
    Engine::GameObject* form = SimOverlay::Open(kPrivacyForm);
    Engine::Handle<Engine::GameObject> handle = form;
    // An empty optional means closed without a choice and leaves the stored answer alone. The
    // other two buttons overwrite it before the form closes.
    auto close = [this, done, handle](std::optional<Stored> stored) {
        if (!*done) {
            return;
        }
        auto callback = std::move(*done);
        *done = nullptr;
        if (stored) {
            Store(*stored);
        }
        SimOverlay::Close(handle);
        SimOverlay::Later(0, _life, [callback] { callback(std::nullopt); });
    };
    SimOverlay::OnClick(form, "Panel/PrivacyConsentButton", [close] { close(Stored::Consent); });
    // Withdrawing stores None, not Deny: the file is removed and the status returns to Required,
    // so the user can be asked again.
    SimOverlay::OnClick(form, "Panel/PrivacyWithdrawButton", [close] { close(Stored::None); });
    SimOverlay::OnClick(form, "Panel/PrivacyCloseButton", [close] { close(std::nullopt); });
}

// The stored answer and the device settings survive, but the app must call Update again before the
// status is known.
void SimConsentSdk::OnAppRestart() {
    _updated = false;
    _form = {};
    _life = std::make_shared<int>(0);
}

// Forgets the answer on disk as well as in memory, and locks the status until the next update.
// Callbacks already queued stay valid, because the life token is kept.
void SimConsentSdk::Reset() {
    Record("consent reset");
    Store(Stored::None);
    _updated = false;
}

}  // namespace Platform::Sim
