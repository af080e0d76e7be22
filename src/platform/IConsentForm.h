#pragma once

#include <functional>
#include <optional>

#include "platform/ConsentSdkTypes.h"

namespace Platform {

/// A loaded consent form. Showing it puts the form on screen; the callback runs on the main
/// thread when the user answered it (or with the error that kept it from showing).
class IConsentForm {
public:
    virtual ~IConsentForm() = default;
    virtual void Show(std::function<void(std::optional<FormError>)> onClosed) = 0;
};

}  // namespace Platform
