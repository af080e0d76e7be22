#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render3d/StateBehaviour.h"

namespace Engine {

/// Process-wide factories of state behaviours by the name models use in their JSON. The app
/// registers its behaviours at start; a name nobody registered is reported once and ignored.
/// Register from the main thread before animators are made.
class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;

    static void Register(const std::string& name, Factory factory);
    static void Unregister(const std::string& name);
    static bool Has(std::string_view name);
    /// Null (and one warning per name) when `name` is not registered.
    static std::unique_ptr<StateBehaviour> Create(std::string_view name);
};

}  // namespace Engine
