#pragma once

#include "engine/core/Event.h"

namespace Velvik::Core::Services::UI {

/// Something that opens and closes: screens, popups and toasts. Animations and effects find
/// it above themselves and hang on its events.
class IOpenCloseUI {
public:
    virtual ~IOpenCloseUI() = default;
    Engine::Event<> Opened;
    Engine::Event<> Closed;
};

}  // namespace Velvik::Core::Services::UI
