#pragma once

#include "engine/core/Object.h"
#include "localization/Localized.h"

namespace Engine {
class RichText;
}

namespace DTools {

/// A rich label localized by a GUILocalizationTool.
struct LocalizedTextMP : Localized {
    void Localize() override;
    void Reflect(Engine::FieldVisitor& visitor);

    Engine::Handle<Engine::RichText> text;
};

}  // namespace DTools
