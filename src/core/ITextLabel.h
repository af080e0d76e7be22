#pragma once

#include <string>

namespace Velvik::Core::Tools {

/// A text label as the app core needs it. The UI engine's label components implement it (or
/// an adapter on the same object does), so that counters can be written and tested without it.
class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual const std::string& Text() const = 0;
};

}  // namespace Velvik::Core::Tools
