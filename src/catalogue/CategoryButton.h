#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/SoundsHolder.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class Image;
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
/// The icon is the entry's flat picture (`sprites/icons/<Model>.png`); off-screen entries hide
/// their face from the third frame of their life on, so only visible entries cost drawing.
class CategoryButton : public Engine::Component {
    GW_COMPONENT(CategoryButton, Engine::Component)
public:
    CategoryButton* Init(std::shared_ptr<SoundsHolder::SoundCategory> category);
    CategoryButton* Init(std::shared_ptr<SoundsHolder::SpecialScreen> screen);

    /// Not an `Ad` entry, or one whose name is in the unlocked list.
    bool IsUnlocked() const;
    const std::string& EntryName() const { return _name; }
    SoundsHolder::CategoryType GetCategoryType() const { return _categoryType; }
    /// Whether the face (and its icon) is shown now.
    bool IconVisible() const;
    /// The click handler of the entry's button.
    void OnClick();

    void Reflect(Engine::FieldVisitor& v) override;

    /// `sprites/icons/<Model>.png` for `models/<Model>.json`.
    static std::string FlatIconKey(const std::string& modelKey);

protected:
    void Update() override;

private:
    void InitCommon(const std::string& iconKey);
    void LayOutAdEntry();
    Engine::Task ColourTask();
    Engine::Task VisibilityTask();
    void SetIconVisible(bool visible);

    Engine::Handle<Engine::Image> _icon;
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
    std::function<void()> _onClickAction;
};

}  // namespace Gigglewick
