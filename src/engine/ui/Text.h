#pragma once

#include "engine/ui/TextLabel.h"

namespace Engine {

/// The plain label: colour tags work, inline sprites do not.
class Text : public TextLabel {
    GW_COMPONENT(Text, TextLabel)
public:
    Text();
};

}  // namespace Engine
