#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "games/RhythmGamesConfig.h"

namespace Engine {
class Button;
class Image;
class TextLabel;
}  // namespace Engine

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class UIService;
}
}  // namespace Velvik::Core::Services

namespace Gigglewick {

/// One track on the rhythm menu. An unlocked track opens a new run; a locked VIP track is
/// unlocked for good (and saved at once) by a watched rewarded video, then opens the run.
class RhythmMenuButton : public Engine::Component {
    GW_COMPONENT(RhythmMenuButton, Engine::Component)
public:
    RhythmMenuButton* Build(RhythmGamesConfig::RhythmData data);
    /// Not VIP, or unlocked in the saved track data.
    bool IsUnlocked() const;
    const RhythmGamesConfig::RhythmData& Data() const { return _data; }
    void OnClick();

    void Reflect(Engine::FieldVisitor& v) override;

private:
    void OpenRun();

    Engine::Handle<Engine::GameObject> vipIcon;
    Engine::Handle<Engine::TextLabel> songTitle;

    Engine::Handle<Velvik::Core::Services::UI::UIService> _uiService;
    Engine::Handle<Velvik::Core::Services::DataService> _dataService;
    Engine::Handle<Engine::Button> _button;
    Engine::Handle<Engine::Image> _image;
    RhythmGamesConfig::RhythmData _data;
};

}  // namespace Gigglewick
