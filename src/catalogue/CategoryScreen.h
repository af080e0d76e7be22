#pragma once

#include <memory>

#include "catalogue/SoundsHolder.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Math.h"
#include "ui/UIScreen.h"

namespace Engine {
class Button;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Engine

namespace Gigglewick {

/// The sounds of one category as a list of sound buttons. Opening it starts loading the
/// category's clips; each button turns on when its clip arrives. The scroll position is one
/// shared memory for every category screen: going back to the menu resets it, so the next
/// category opens at its top, while coming back from the sound screen keeps it.
class CategoryScreen : public Velvik::Core::Services::UI::UIScreen {
    GW_COMPONENT(CategoryScreen, Velvik::Core::Services::UI::UIScreen)
public:
    class CategoryScreenOpenProperties : public Velvik::Core::Services::UI::ScreenOpenProperties {
    public:
        explicit CategoryScreenOpenProperties(std::shared_ptr<SoundsHolder::SoundCategory> category)
            : ScreenOpenProperties(ProjectConstants::UIScreenType::Category),
              SoundCategory(std::move(category)) {}

        std::shared_ptr<SoundsHolder::SoundCategory> SoundCategory;
    };

    void OnOpen(std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties> args) override;
    void Reflect(Engine::FieldVisitor& v) override;

    const std::shared_ptr<SoundsHolder::SoundCategory>& ShownCategory() const {
        return _soundCategory;
    }
    /// The remembered scroll position (anchored position of the list's content).
    static Engine::Vector2 ScrollPosition() { return s_scrollPosition; }
    static void SetScrollPosition(Engine::Vector2 position) { s_scrollPosition = position; }

protected:
    void Update() override;

private:
    void OnBack();
    Engine::RectTransform* ListContent() const;

    Engine::AssetRef<const Engine::TemplateAsset> _soundButton;
    Engine::Handle<Engine::Button> _backButton;
    Engine::Handle<Engine::RectTransform> _soundButtonsHolder;
    Engine::Handle<Engine::Text> _title;

    std::shared_ptr<SoundsHolder::SoundCategory> _soundCategory;
    Engine::Handle<Engine::ScrollRect> _scroll;

    static Engine::Vector2 s_scrollPosition;
};

}  // namespace Gigglewick
