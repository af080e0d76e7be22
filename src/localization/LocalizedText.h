#pragma once

#include "engine/core/Object.h"
#include "localization/Localized.h"

namespace Engine {
class Text;
}

namespace DTools {

/// A plain label localized by a GUILocalizationTool.
struct LocalizedText : Localized {
    void Localize() override;
    void Reflect(Engine::FieldVisitor& visitor);

    Engine::Handle<Engine::Text> text;
};

}  // namespace DTools
