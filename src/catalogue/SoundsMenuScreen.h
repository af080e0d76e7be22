#pragma once

#include <map>
#include <memory>
#include <vector>

#include "catalogue/SoundsHolder.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Math.h"
#include "ui/UIScreen.h"

namespace Engine {
class RectTransform;
}

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick {

class PremiumSoundsList;

/// A menu of category buttons in one grid: the catalogue's special entries first, then its
/// categories. Starting the menu gives back the clips that category screens loaded. The
/// scroll position is remembered per screen type for the run of the app, so one class can
/// serve several menus, each with its own memory.
class SoundsMenuScreen : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(SoundsMenuScreen, Velvik::Core::Services::UI::UIScreen)
public:
    /// A premium pack shown below the grid.
    struct PremiumOptions {
        Engine::AssetRef<const Engine::TemplateAsset> Prefab;
        Engine::AssetRef<::Gigglewick::SoundsHolder> SoundsHolder;
        void Reflect(Engine::FieldVisitor& v);
    };

    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void Reflect(Engine::FieldVisitor& v) override;

    /// The remembered scroll of a screen type; (0, 0) when there is none yet.
    static Engine::Vector2 ScrollPosition(ProjectConstants::UIScreenType type);
    static void SetScrollPosition(ProjectConstants::UIScreenType type, Engine::Vector2 position);
    /// The premium sections, in the order of `_premiumOptions`.
    const std::vector<PremiumSoundsList*>& PremiumLists() const { return _premiumLists; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::RectTransform* GridContent() const;
    void OnPremiumUnlocked(PremiumSoundsList* list);

    Engine::AssetRef<SoundsHolder> _soundHolder;
    Engine::AssetRef<const Engine::TemplateAsset> _categoryButton;
    Engine::Handle<Engine::RectTransform> _categoryButtonsHolder;
    std::vector<PremiumOptions> _premiumOptions;
    Engine::Handle<Engine::GameObject> _confetti;
    std::vector<PremiumSoundsList*> _premiumLists;

    Engine::Handle<Velvik::Core::Services::DataService> _dataService;
    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    bool _opened = false;

    static std::map<ProjectConstants::UIScreenType, Engine::Vector2> s_scrollPosition;
};

}  // namespace Gigglewick
