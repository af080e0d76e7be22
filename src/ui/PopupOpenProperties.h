#pragma once

#include "ui/PopupCombinationType.h"
#include "ui/UIPopupType.h"

namespace Velvik::Core::Services::UI {

/// The arguments of a popup's opening; popups that need more derive a record of their own.
class PopupOpenProperties {
public:
    explicit PopupOpenProperties(ProjectConstants::UIPopupType popupType,
                                 PopupCombinationType combinationType = PopupCombinationType::Close)
        : popupType(popupType), combinationType(combinationType) {}
    virtual ~PopupOpenProperties() = default;

    const ProjectConstants::UIPopupType popupType;
    const PopupCombinationType combinationType;
};

}  // namespace Velvik::Core::Services::UI
