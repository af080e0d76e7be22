#pragma once

#include <string_view>

namespace Velvik::Core::Tools {

/// Marks a Singleton<T> class whose instance is built from a template of the built-in
/// resources when none exists. A class carries it as a static member:
///     static constexpr PrefabAttribute Prefab{"Managers/Rating"};
/// An empty Name means the class's full name. The template's key is "resources/<Name>.json".
struct PrefabAttribute {
    std::string_view Name;
};

template <class T>
concept HasPrefabAttribute = requires {
    { T::Prefab } -> std::convertible_to<PrefabAttribute>;
};

}  // namespace Velvik::Core::Tools
