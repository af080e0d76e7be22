#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class RectTransform;
}

namespace Gigglewick::Shell {

/// The simulated phone's volume panel: the pill a phone shows at the screen's right edge when an
/// app (or its keys) changes the media volume with the show-UI flag. It is drawn on the phone's
/// own layer above the app, follows every change while it shows, and goes after `ShowSeconds`
/// of real time without one. It takes no touches. Made on first use in the running app and gone
/// with it; "volume panel shown" is logged each time it appears.
class SimVolumePanel : public Engine::Component {
    GW_COMPONENT(SimVolumePanel, Engine::Component)
public:
    static constexpr double ShowSeconds = 2.5;
    static constexpr int SortOrder = 32000;

    /// Shows `index` of `max` in the running app; false when no app runs.
    static bool Present(int index, int max);

protected:
    void Update() override;

private:
    static SimVolumePanel* Build();
    void Set(int index, int max);

    Engine::Handle<Engine::RectTransform> _fill;
    double _hideAt = 0;
};

}  // namespace Gigglewick::Shell
