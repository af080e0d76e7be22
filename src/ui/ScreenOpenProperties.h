#pragma once

#include "ui/UIScreenType.h"

namespace Velvik::Core::Services::UI {

/// The arguments of a screen's opening. Screens that need more derive a record of their own.
/// The screen processor keeps the very object it was given (shared), so going back re-opens a
/// screen with the same arguments object.
class ScreenOpenProperties {
public:
    explicit ScreenOpenProperties(ProjectConstants::UIScreenType screenType)
        : screenType(screenType) {}
    virtual ~ScreenOpenProperties() = default;

    const ProjectConstants::UIScreenType screenType;
};

}  // namespace Velvik::Core::Services::UI
