/*
 * Drives a hidden panel whose buttons come from two lists: a fixed table of member functions and
 * the authored device keys. Update polls the key and calls Toggle, which builds the buttons the
 * first time and then flips the panel; while the panel is visible its status text is recomputed
 * every frame. Operation buttons hide the panel before they run, whereas device-key buttons leave
 * it open and go through the installed handler. The outcomes of rewarded requests go to the log,
 * not to the panel.
 */
#include "ads/TestAdmobController.h"

#include "ads/AdmobController.h"
#include "ads/AdsStaticData.h"
#include "ads/InterstitialType.h"
#include "ads/UMPController.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "platform/Device.h"
#include "platform/IAdsSdk.h"
#include "platform/Sdks.h"

namespace Ads {
namespace {
// A function-local static is constructed on first use, so the handler can be installed at any
// point of startup. It is shared by all instances and starts empty.
TestAdmobController::DeviceKeyHandler& KeyHandler() {
    static TestAdmobController::DeviceKeyHandler handler;
    return handler;
}
}  // namespace

GW_REGISTER_COMPONENT(TestAdmobController)

void TestAdmobController::SetDeviceKeyHandler(DeviceKeyHandler handler) {
    KeyHandler() = std::move(handler);
}

void TestAdmobController::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("connectingPopup", connectingPopup);
    v.Field("_panel", _panel);
    v.Field("_operations", _operations);
    v.Field("_deviceKeys", _deviceKeys);
    v.Field("_status", _status);
    v.Field("_buttonTemplate", _buttonTemplate);
    v.Field("_deviceKeyButtons", _deviceKeyButtons);
}

void TestAdmobController::Awake() {
    // Only a root object asks to survive scene loads; one placed under a parent is left to that
    // parent's lifetime.
    if (!GetGameObject().Parent()) {
        Engine::DontDestroyOnLoad(&GetGameObject());
    }
    // Hidden whatever state it was authored in, so that the first toggle shows it.
    if (Engine::GameObject* panel = _panel.Get()) {
        panel->SetActive(false);
    }
}

void TestAdmobController::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F1)) {
        Toggle();
    }
    // Tested after the toggle, so the frame that opens the panel already fills in the status.
    if (Visible()) {
        RefreshStatus();
    }
}

void TestAdmobController::Toggle() {
    // Built when first shown: most runs never open the panel, and its buttons cost a start.
    if (!_built) {
        // Never cleared, so hiding and showing the panel again does not add a second set of
        // buttons.
        _built = true;
        BuildButtons();
    }
    if (Engine::GameObject* panel = _panel.Get()) {
        panel->SetActive(!panel->ActiveSelf());
    }
}

bool TestAdmobController::Visible() const {
    Engine::GameObject* panel = _panel.Get();
    return panel && panel->ActiveSelf();
}

void TestAdmobController::AddButton(Engine::GameObject* holder, const std::string& name,
                                    const std::string& label, std::function<void()> action) {
    // A missing holder or template skips the button quietly, so a panel authored with just one of
    // the two holders still gets that holder's buttons.
    if (!holder || !_buttonTemplate) {
        return;
    }
    Engine::GameObject* object = Engine::Prefab::Instantiate(*_buttonTemplate.Get(), holder);
    object->SetName(name);
    if (auto* text = object->GetComponentInChildren<Engine::Text>(true)) {
        text->SetText(label);
    }
    // The button is looked up on the template's root itself, while the label above may sit on a
    // child.
    if (auto* button = object->GetComponent<Engine::Button>()) {
        button->onClick.Add(this, std::move(action));
    }
}

void TestAdmobController::BuildButtons() {
    Engine::GameObject* ops = _operations.Get();
    // Pairs each label with the member it runs. The object name gets a prefix, so "ShowAds"
    // becomes an object named "DevShowAds". A new operation needs only a row here.
    const std::pair<const char*, void (TestAdmobController::*)()> operations[] = {
        {"ShowAds", &TestAdmobController::ShowAds},
        {"ShowAdsStart", &TestAdmobController::ShowAdsStart},
        {"ShowReward", &TestAdmobController::ShowReward},
        {"ShowRewardInter", &TestAdmobController::ShowRewardInter},
        {"ShowAppOpenAd", &TestAdmobController::ShowAppOpenAd},
        {"RemoveAds", &TestAdmobController::RemoveAds},
        {"ManualInitialization", &TestAdmobController::ManualInitialization},
        {"ShowInternetConnectionPopup", &TestAdmobController::ShowInternetConnectionPopup},
        {"HideInternetConnectionPopup", &TestAdmobController::HideInternetConnectionPopup},
        {"ShowAdInspector", &TestAdmobController::ShowAdInspector},
        {"ShowPrivacyOptionsForm", &TestAdmobController::ShowPrivacyOptionsForm},
    };
    for (const auto& [name, op] : operations) {
        // The panel steps aside, so that the ad, form or popup it asked for is seen. (`op = op`:
        // clang 14 cannot capture a structured binding.)
        AddButton(ops, std::string("Dev") + name, name, [this, op = op] {
            if (Engine::GameObject* panel = _panel.Get()) {
                panel->SetActive(false);
            }
            (this->*op)();
        });
    }
    Engine::GameObject* keys = _deviceKeys.Get();
    for (const std::string& pair : _deviceKeyButtons) {
        // The pair is copied into the action, because the click comes long after the loop and must
        // not depend on the list's storage.
        AddButton(keys, "DevKey " + pair, pair, [this, pair] { ApplyDeviceKey(pair); });
    }
}

void TestAdmobController::ApplyDeviceKey(const std::string& pair) {
    // Splits at the first space only: "A B C" gives key "A" and value "B C", and "A " gives key
    // "A" with an empty value.
    const auto space = pair.find(' ');
    if (space == std::string::npos) {
        Engine::Log::Error("Developer panel: \"" + pair + "\" is not KEY VALUE", this);
        return;
    }
    // Calling an empty std::function throws, so the case of no installed handler is reported
    // before the call.
    if (!KeyHandler()) {
        Engine::Log::Error("Developer panel: this platform has no simulated device", this);
        return;
    }
    std::string error;
    // True means the handler applied the value; otherwise the text it left in `error` is logged
    // together with the pair.
    if (KeyHandler()(pair.substr(0, space), pair.substr(space + 1), error)) {
        Engine::Log::Info("Developer panel: device " + pair, this);
    } else {
        Engine::Log::Error("Developer panel: device " + pair + ": " + error, this);
    }
}

void TestAdmobController::RefreshStatus() {
    Engine::Text* status = _status.Get();
    if (!status) {
        return;
    }
    // Either controller may be absent. Its flags then read "no", since each test stops at the null
    // pointer before using it. The disabled flag is static and needs no controller.
    AdmobController* ads = AdmobController::Instance();
    UMPController* ump = UMPController::Instance();
    auto yes = [](bool b) { return b ? "yes" : "no"; };
    std::string text =
        std::string("initialised ") + yes(ads && ads->IsInitialized()) + " · waiting for consent " +
        yes(ads && ads->IsWaitInitialized()) + " · ad on screen " + yes(ads && ads->IsShowing()) +
        "\nads allowed " + yes(ump && ump->CanRequestAds()) + " · ads disabled " +
        yes(AdsStaticData::AdsDisabled()) + " · paced ad blocked " + yes(ads && ads->IsAdBlocked());
    // The text is rebuilt on each visible frame but handed to the widget only when it differs,
    // which avoids needless text updates.
    if (status->GetText() != text) {
        status->SetText(std::move(text));
    }
}

void TestAdmobController::ShowAds() {
    if (AdmobController* ads = AdmobController::Instance()) {
        ads->ShowInterstitial(InterstitialType::Interstitial);
    }
}

void TestAdmobController::ShowAdsStart() {
    if (AdmobController* ads = AdmobController::Instance()) {
        ads->ShowInterstitial(InterstitialType::InterstitialStart);
    }
}

void TestAdmobController::ShowReward() {
    if (AdmobController* ads = AdmobController::Instance()) {
        // Each of the four callbacks logs its own line, so the log shows which ones fired for a
        // request and in what order.
        ads->ShowRewardedVideo(
            [] { Engine::Log::Info("RESULT: ANY"); }, [] { Engine::Log::Info("RESULT: SUCCESS"); },
            [] { Engine::Log::Info("RESULT: FAILED"); }, [] { Engine::Log::Info("RESULT: SKIP"); });
    }
}

void TestAdmobController::ShowRewardInter() {
    if (AdmobController* ads = AdmobController::Instance()) {
        // Logs the earned and the skipped outcome; the third callback is passed as null.
        ads->ShowRewardedInterstitialAd(
            [](const Platform::AdReward&) { Engine::Log::Info("OnRewardedInterEarned"); },
            [] { Engine::Log::Info("OnRewardedInterSkiped"); }, nullptr);
    }
}

void TestAdmobController::ShowAppOpenAd() {
    if (AdmobController* ads = AdmobController::Instance()) {
        ads->ShowAppOpenAds();
    }
}

void TestAdmobController::RemoveAds() {
    // Goes to the static ad data directly, so it needs no controller; the status text reads its
    // disabled flag from the same class.
    AdsStaticData::DisableAds();
}

void TestAdmobController::ManualInitialization() {
    if (AdmobController* ads = AdmobController::Instance()) {
        ads->ManualInitialization();
    }
}

void TestAdmobController::ShowInternetConnectionPopup() {
    // Switches the popup object itself without any connection check, so it can be seen while
    // online.
    if (Engine::GameObject* popup = connectingPopup.Get()) {
        popup->SetActive(true);
    }
}

void TestAdmobController::HideInternetConnectionPopup() {
    if (Engine::GameObject* popup = connectingPopup.Get()) {
        popup->SetActive(false);
    }
}

void TestAdmobController::ShowAdInspector() {
    if (Platform::IAdsSdk* sdk = Platform::Sdks::Ads()) {
        sdk->OpenAdInspector([](std::optional<Platform::AdError>) {});
    }
}

void TestAdmobController::ShowPrivacyOptionsForm() {
    Engine::Log::Info("Showing privacy options form.");
    if (UMPController* ump = UMPController::Instance()) {
        ump->OnShowPrivacyOptionsForm();
    }
}

}  // namespace Ads
