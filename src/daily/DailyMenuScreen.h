#pragma once

#include <memory>

#include "engine/core/ConfigAsset.h"
#include "engine/core/Math.h"
#include "ui/UIScreen.h"

namespace Engine {
class RectTransform;
}

namespace Mirelworks::Calmline::Services {
class DailyRewardService;
}

namespace Gigglewick {

/// The daily calendar as a list: one `DailySoundButton` per day of the daily catalogue, in
/// order. The list reopens where the user left it, for the run of the app.
class DailyMenuScreen : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(DailyMenuScreen, Velvik::Core::Services::UI::UIScreen)
public:
    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void Reflect(Engine::FieldVisitor& v) override;

    static Engine::Vector2 ScrollPosition() { return s_scrollPosition; }
    static void SetScrollPosition(Engine::Vector2 position) { s_scrollPosition = position; }

protected:
    void Update() override;

private:
    Engine::RectTransform* ListContent() const;

    Engine::Handle<Engine::RectTransform> buttonsHolder;
    Engine::AssetRef<const Engine::TemplateAsset> buttonPrefab;
    Engine::Handle<Mirelworks::Calmline::Services::DailyRewardService> dailyService;

    bool _opened = false;
    static Engine::Vector2 s_scrollPosition;
};

}  // namespace Gigglewick
