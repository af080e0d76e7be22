#pragma once

#include "engine/core/Event.h"

namespace Velvik::Core::Services::UI {

/// Something that is hidden and shown again while it stays open: a popup covered by another.
class IShowHideUI {
public:
    virtual ~IShowHideUI() = default;
    Engine::Event<> Shown;
    Engine::Event<> Hidden;
};

}  // namespace Velvik::Core::Services::UI
