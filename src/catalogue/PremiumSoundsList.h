#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/SoundsHolder.h"
#include "engine/core/Component.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Event.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
}  // namespace Engine

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick {

class CategoryButton;

/// One premium pack's section of the main menu: its category buttons (the first two while the
/// pack is locked) under a dark overlay with an ad sign and an unlock button. One watched
/// rewarded video unlocks the whole pack for good.
class PremiumSoundsList : public Engine::Component {
    GW_COMPONENT(PremiumSoundsList, Engine::Component)
public:
    PremiumSoundsList* Build(SoundsHolder& soundsHolder);

    /// Raised with this section whenever the list of unlocked packs changes (any pack).
    Engine::Event<PremiumSoundsList*> EventUnlocked;

    const std::string& HolderName() const { return _holderName; }
    const std::vector<CategoryButton*>& Buttons() const { return _buttonInstances; }
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void OnDestroy() override;

private:
    bool IsUnlocked();
    void Refresh();
    void Unlock();
    void OnUnlockedPremiums();

    Engine::Handle<Engine::RectTransform> _premiumButtonsHolder;
    Engine::AssetRef<const Engine::TemplateAsset> _categoryButton;
    Engine::Handle<Engine::Button> _unlockPremiumButton;
    Engine::Handle<Engine::GameObject> _premiumAdIcon;
    Engine::Handle<Engine::GameObject> _premiumBlack;
    /// Optional: shows the pack's own name, the localized "premium_" + its lower-case name.
    Engine::Handle<Engine::Text> _packTitle;
    Engine::Handle<Velvik::Core::Services::DataService> _dataService;
    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    std::string _holderName;
    std::vector<CategoryButton*> _buttonInstances;
    Engine::Event<>::Token _unlockedToken = 0;
    bool _subscribed = false;
};

}  // namespace Gigglewick
