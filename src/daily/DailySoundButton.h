#pragma once

#include <memory>
#include <string>

#include "catalogue/ModelIconPicture.h"
#include "catalogue/SoundsHolder.h"
#include "engine/core/Component.h"

namespace Engine {
class Button;
class Image;
class RawImage;
class TextLabel;
}  // namespace Engine

namespace Velvik::Core::Services::UI {
class UIService;
}

namespace Gigglewick {

/// One day of the daily menu: its category's model and name under "Day N". An unlocked day
/// opens its category; a locked one shows the lock and answers a tap with a toast. Like the
/// menu's entries it hides its model and face while off the screen, from its third frame on.
class DailySoundButton : public Engine::Component {
    GW_COMPONENT(DailySoundButton, Engine::Component)
public:
    DailySoundButton* Init(std::shared_ptr<SoundsHolder::SoundCategory> category, bool opened,
                           int id);
    /// Opens the day's category whether it is unlocked or not (for authored controls).
    void ForceClick();
    /// The click handler of the day's button.
    void OnClick();

    bool Opened() const { return _opened; }
    const std::shared_ptr<SoundsHolder::SoundCategory>& Category() const { return _category; }
    ModelIcon* IconInstance() const { return _iconInstance.Icon(); }
    bool IconVisible() const { return _iconInstance.Visible(); }

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OpenCategory();
    Engine::Task VisibilityTask();

    std::string lockedSprite;
    Engine::Handle<Engine::RawImage> icon;
    Engine::Handle<Engine::Image> content;
    Engine::Handle<Engine::TextLabel> title;
    Engine::Handle<Engine::TextLabel> dayTitle;
    Engine::Handle<Engine::GameObject> lockIcon;
    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;

    bool _opened = false;
    bool _checkIsRectOnScreen = false;
    Engine::Handle<Engine::Button> _button;
    std::shared_ptr<SoundsHolder::SoundCategory> _category;
    ModelIconPicture _iconInstance;
};

}  // namespace Gigglewick
