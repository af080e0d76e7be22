#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Ads {

/// The developer panel: an overlay (toggled with F1 in the window) whose buttons each do one
/// thing to the ad controller, the consent controller or the simulated device. Its device-key
/// buttons are authored as "KEY VALUE" pairs; the app installs the handler that applies them.
class TestAdmobController : public Engine::Component {
    GW_COMPONENT(TestAdmobController, Engine::Component)
public:
    using DeviceKeyHandler =
        std::function<bool(const std::string& key, const std::string& value, std::string& error)>;
    static void SetDeviceKeyHandler(DeviceKeyHandler handler);

    void ShowAds();
    void ShowAdsStart();
    void ShowReward();
    void ShowRewardInter();
    void ShowAppOpenAd();
    void RemoveAds();
    void ManualInitialization();
    void ShowInternetConnectionPopup();
    void HideInternetConnectionPopup();
    void ShowAdInspector();
    void ShowPrivacyOptionsForm();

    /// Shows or hides the panel.
    void Toggle();
    bool Visible() const;

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void BuildButtons();
    void AddButton(Engine::GameObject* holder, const std::string& name, const std::string& label,
                   std::function<void()> action);
    void ApplyDeviceKey(const std::string& pair);
    void RefreshStatus();

    Engine::Handle<Engine::GameObject> connectingPopup;
    Engine::Handle<Engine::GameObject> _panel;
    Engine::Handle<Engine::GameObject> _operations;
    Engine::Handle<Engine::GameObject> _deviceKeys;
    Engine::Handle<Engine::Text> _status;
    Engine::AssetRef<const Engine::TemplateAsset> _buttonTemplate;
    std::vector<std::string> _deviceKeyButtons;
    bool _built = false;
};

}  // namespace Ads
