#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "catalogue/ModelIconPicture.h"
#include "catalogue/SoundsHolder.h"
#include "engine/core/ConfigAsset.h"
#include "ui/UIPopup.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace Mirelworks::Calmline::Services {
class DailyRewardService;
}

namespace Mirelworks::Calmline::UI::Popups {

/// The calendar at a glance, shown when a day has just opened: one cell per day in rows of
/// `columnCount`, each row centred, a cell reading "Day N" with its category's model, enabled
/// exactly when the day is unlocked. The popup owns the model instances of its cells and
/// destroys them with itself.
class DailyRewardPopup : public Velvik::Core::Services::UI::UIPopup {
    GW_COMPONENT(DailyRewardPopup, Velvik::Core::Services::UI::UIPopup)
public:
    class Args : public Velvik::Core::Services::UI::PopupOpenProperties {
    public:
        Args(std::vector<std::shared_ptr<Gigglewick::SoundsHolder::SoundCategory>> sounds,
             std::function<void()> onAccept)
            : PopupOpenProperties(ProjectConstants::UIPopupType::Daily),
              Sounds(std::move(sounds)),
              OnAccept(std::move(onAccept)) {}

        std::vector<std::shared_ptr<Gigglewick::SoundsHolder::SoundCategory>> Sounds;
        std::function<void()> OnAccept;
    };

    void OnOpened(std::shared_ptr<Velvik::Core::Services::UI::PopupOpenProperties> args) override;
    void Reflect(Engine::FieldVisitor& v) override;

    /// The model instances made for the cells, in day order.
    std::vector<Gigglewick::ModelIcon*> IconInstances() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnAccept();

    int columnCount = 3;
    Engine::Handle<Engine::Button> acceptButton;
    Engine::AssetRef<const Engine::TemplateAsset> buttonPrefab;
    Engine::Handle<Engine::RectTransform> buttonsHolder;
    Engine::Handle<Services::DailyRewardService> dailyService;

    std::shared_ptr<Args> _dailyArgs;
    std::vector<std::unique_ptr<Gigglewick::ModelIconPicture>> _icons;
};

}  // namespace Mirelworks::Calmline::UI::Popups
