#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;

/// Finds UI objects by selector, for the scenario runner and tests.
///
/// A selector is `Name`, a `Parent/Child` path (names of consecutive ancestors ending at the
/// object), `type:ClassName` (a component class without its namespace; subclasses match), or
/// `text:"Label text"` (a label showing exactly that text), each optionally followed by `[i]`
/// (from 0). Canvas layers are searched from the top (highest sort order, the newest first),
/// skipping subtrees the `closing` predicate names; within the first layer that has a match,
/// matches are taken depth first, children in order, and `[i]` picks the i-th.
class UiQuery {
public:
    using Predicate = std::function<bool(const GameObject&)>;
    struct Options {
        /// Count inactive objects too (for "is it active" questions).
        bool includeInactive = false;
        /// Screens and popups on their way out.
        Predicate closing;
    };

    /// The object, or null with `error` saying why (no match, malformed selector).
    static GameObject* Find(const std::string& selector, const Options& options,
                            std::string* error = nullptr);
    static GameObject* Find(const std::string& selector) { return Find(selector, Options{}); }
    /// Whether `object` matches the selector's last part (no index).
    static bool Matches(const GameObject& object, const std::string& selector);

    /// The centre of the object's rectangle in screen pixels (top-left origin, y down), with
    /// the canvases laid out first; nothing for an object without a rect transform.
    static std::optional<Vector2> ScreenCentre(const GameObject& object);
    /// The text of the first label on the object, if it has one.
    static std::optional<std::string> LabelText(const GameObject& object);
    /// Active in the hierarchy (it and every parent).
    static bool IsActive(const GameObject& object);
    /// The first selectable's verdict (its switch and the canvas groups above), or, for an
    /// object without one, the canvas groups' alone.
    static bool IsInteractable(const GameObject& object);
};

}  // namespace Engine
