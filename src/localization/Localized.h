#pragma once

#include <string>

namespace Engine {
class FieldVisitor;
}

namespace DTools {

/// One label of a GUILocalizationTool and the key of its text.
struct Localized {
    virtual ~Localized() = default;

    /// Writes the shared dictionary's text of `key` into the label.
    virtual void Localize() = 0;

    void Reflect(Engine::FieldVisitor& visitor);

    std::string key;
};

}  // namespace DTools
