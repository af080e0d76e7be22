#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/ModelIconPicture.h"
#include "catalogue/SoundsHolder.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace Engine

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick {

/// One entry of a menu grid: a category of sounds or a special screen. Its face shows the
/// entry's icon and localized name, its bottom strip a colour picked by its place in the grid.
/// `Ad` entries span two grid cells and stay locked until a rewarded video for them was
/// watched; a tap on an unlocked entry opens what it stands for.
///
/// The icon is the entry's own animated model; off-screen entries hide the model and their face
/// from the third frame of their life on, so only visible entries cost rendering.
class CategoryButton : public Engine::Component {
    GW_COMPONENT(CategoryButton, Engine::Component)
public:
    CategoryButton* Init(std::shared_ptr<SoundsHolder::SoundCategory> category);
    CategoryButton* Init(std::shared_ptr<SoundsHolder::SpecialScreen> screen);

    /// Not an `Ad` entry, or one whose name is in the unlocked list.
    bool IsUnlocked() const;
    const std::string& EntryName() const { return _name; }
    SoundsHolder::CategoryType GetCategoryType() const { return _categoryType; }
    /// Whether the model instance is active (and so the face shown) now.
    bool IconVisible() const;
    ModelIcon* IconInstance() const { return _iconInstance.Icon(); }
    /// The click handler of the entry's button.
    void OnClick();

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void InitCommon(const std::string& modelKey);
    void LayOutAdEntry();
    Engine::Task ColourTask();
    Engine::Task VisibilityTask();
    void SetIconVisible(bool visible);

    Engine::Handle<Engine::RawImage> _icon;
    Engine::Handle<Engine::Image> _bottom;
    Engine::Handle<Engine::Image> _content;
    Engine::Handle<Engine::Text> _title;
    std::string _vipBackground;
    Engine::Handle<Engine::GameObject> _vipTitle;
    Engine::Handle<Engine::Image> _adIcon;
    std::vector<Engine::Color> _colors;

    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    Engine::Handle<Velvik::Core::Services::DataService> _dataService;

    bool _checkIsRectOnScreen = false;
    std::string _name;
    SoundsHolder::CategoryType _categoryType = SoundsHolder::CategoryType::Simple;
    Engine::Handle<Engine::Button> _button;
    ModelIconPicture _iconInstance;
    std::function<void()> _onClickAction;
};

}  // namespace Gigglewick
