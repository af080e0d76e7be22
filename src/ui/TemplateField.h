#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Prefab.h"
#include "engine/core/TypeInfo.h"

namespace Velvik::Core::Services::UI {

/// Reads an authored field of a template's root component without building a copy: the
/// processors pick a template by its screen, popup or toast type, and copying every template
/// to ask it would wake its components.
class TemplateField {
public:
    /// The integer `field` of the first root component whose class is `base` or derives from
    /// it (following a root that is itself a nested template); nothing when there is none.
    static std::optional<long long> RootInteger(const Engine::TemplateAsset& asset,
                                                const Engine::TypeInfo& base, const char* field);
};

}  // namespace Velvik::Core::Services::UI
