#pragma once

#include <memory>
#include <vector>

#include "catalogue/ModelIconPicture.h"
#include "catalogue/SoundsHolder.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RawImage;
class Text;
}  // namespace Engine

namespace Velvik::Core::Services::UI {
class UIService;
}

namespace Gigglewick {

/// One sound of the category screen. It stays dimmed and does not react until the sound's clip
/// has arrived; a tap then opens the sound screen for it. Its bottom strip takes a colour by
/// its place in the list, and its model icon stops while the entry is off the screen.
class SoundButton : public Engine::Component {
    GW_COMPONENT(SoundButton, Engine::Component)
public:
    SoundButton* Init(std::shared_ptr<SoundsHolder::Sound> sound);

    /// Fades the entry to full (enabled) or dimmed opacity and switches its button.
    void SetEntryEnabled(bool enabled);
    bool IsEntryEnabled() const { return _enabled; }
    const std::shared_ptr<SoundsHolder::Sound>& GetSound() const { return _sound; }
    bool IconVisible() const { return _iconInstance.Visible(); }
    ModelIcon* IconInstance() const { return _iconInstance.Icon(); }
    void OnClick();

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnClipSet();
    void Unsubscribe();
    Engine::Task ColourTask();

    Engine::Handle<Engine::RawImage> _icon;
    Engine::Handle<Engine::Image> _bottom;
    Engine::Handle<Engine::Text> _title;
    float _blockAnimDuration = 0.2f;
    std::vector<Engine::Color> _colors;

    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;

    Engine::Handle<Engine::Button> _button;
    std::shared_ptr<SoundsHolder::Sound> _sound;
    ModelIconPicture _iconInstance;
    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    bool _enabled = false;
    bool _subscribed = false;
};

}  // namespace Gigglewick
