/*
 * Resolves a text selector to an object and answers questions about objects for scenarios and
 * tests. Find parses the selector, orders the active canvas layers from the top down and collects
 * matches layer by layer until one layer has some. Matches uses the same parser and the same node
 * test on a single object, so both agree on what a selector means. ScreenCentre brings the layout
 * up to date itself, so it can be called before a frame has run.
 */
#include "engine/ui/UiQuery.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiCast.h"

namespace Engine {

namespace {

// The kind decides which fields count: `value` holds the name or label text, `path` the names from
// the outermost ancestor to the object, and `type` the class found in the registry. The index is
// separate and applies to each kind.
struct Selector {
    enum class Kind { Name, Path, Type, Text } kind = Kind::Name;
    std::string value;
    std::vector<std::string> path;
    const TypeInfo* type = nullptr;
    int index = 0;
};

bool Parse(const std::string& text, Selector& out, std::string& error) {
    std::string body = text;
    // A trailing [i] picks the i-th match.
    if (!body.empty() && body.back() == ']') {
        // For `Row[2]` the bracket is at 3, the digits are `2` and the body left to parse is
        // `Row`. Quoted text that ends in a bracket is not affected, because its last character is
        // the quote.
        const size_t open = body.rfind('[');
        const std::string digits =
            open == std::string::npos ? "" : body.substr(open + 1, body.size() - open - 2);
        if (open == std::string::npos || digits.empty() ||
            !std::all_of(digits.begin(), digits.end(),
                         [](unsigned char c) { return std::isdigit(c); })) {
            error = "malformed index in selector '" + text + "'";
            return false;
        }
        out.index = std::stoi(digits);
        body = body.substr(0, open);
    }
    // The prefixes are tested before the slash, so a label text may contain `/` without being read
    // as a path.
    if (body.rfind("type:", 0) == 0) {
        out.kind = Selector::Kind::Type;
        out.value = body.substr(5);
        out.type = TypeRegistry::Find(out.value);
        if (!out.type) {
            error = "unknown component type '" + out.value + "'";
            return false;
        }
        return true;
    }
    if (body.rfind("text:", 0) == 0) {
        out.kind = Selector::Kind::Text;
        std::string v = body.substr(5);
        // Quotes are optional, and escapes are resolved only inside them. The loop leaves out both
        // quotes, and a backslash gives way to the character after it, so `"a\"b"` becomes `a"b`.
        // A backslash right before the closing quote stays as it is.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
            std::string unescaped;
            for (size_t i = 1; i + 1 < v.size(); ++i) {
                if (v[i] == '\\' && i + 2 < v.size()) {
                    ++i;
                }
                unescaped.push_back(v[i]);
            }
            v = unescaped;
        }
        out.value = v;
        return true;
    }
    if (body.empty()) {
        error = "empty selector";
        return false;
    }
    if (body.find('/') != std::string::npos) {
        out.kind = Selector::Kind::Path;
        size_t start = 0;
        // The loop still runs when `start` equals the length, so a trailing slash as in `A/`
        // produces an empty last name and is reported as an error.
        while (start <= body.size()) {
            const size_t slash = body.find('/', start);
            const std::string part = body.substr(start, slash - start);
            if (part.empty()) {
                error = "empty name in path selector '" + text + "'";
                return false;
            }
            out.path.push_back(part);
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        return true;
    }
    out.value = body;
    return true;
}

bool MatchesSelector(const GameObject& o, const Selector& s) {
    switch (s.kind) {
        case Selector::Kind::Name:
            return o.Name() == s.value;
        case Selector::Kind::Path: {
            const GameObject* node = &o;
            // Names are compared from the object upwards, one parent for each name. `Panel/Ok`
            // thus matches an `Ok` directly inside a `Panel` at any depth, but not one with
            // another object in between.
            for (auto it = s.path.rbegin(); it != s.path.rend(); ++it) {
                if (!node || node->Name() != *it) {
                    return false;
                }
                node = node->Parent();
            }
            return true;
        }
        case Selector::Kind::Type:
            return std::any_of(o.Components().begin(), o.Components().end(),
                               [&](const auto& c) { return c->Type().IsA(*s.type); });
        case Selector::Kind::Text:
            return std::any_of(o.Components().begin(), o.Components().end(), [&](const auto& c) {
                auto* label = UiAs<TextLabel>(c.get());
                return label && label->GetText() == s.value;
            });
    }
    return false;
}

// Adds matches parent first, then children in order, which is the order the index counts in. An
// inactive or closing node takes its whole subtree out of the search. `isLayer` exempts the
// starting node from the nested-layer test, which would otherwise end the search at once.
void Collect(GameObject& node, const Selector& s, const UiQuery::Options& options, bool isLayer,
             std::vector<GameObject*>& out) {
    if (!options.includeInactive && !node.ActiveSelf()) {
        return;
    }
    if (!isLayer) {
        if (auto* canvas = UiFind<Canvas>(node); canvas && canvas->OverrideSorting()) {
            return;  // a layer of its own, searched in its turn
        }
    }
    if (options.closing && options.closing(node)) {
        return;
    }
    if (MatchesSelector(node, s)) {
        out.push_back(&node);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Collect(*node.Child(i), s, options, false, out);
    }
}

// Collect starts at a layer's root and never sees what is above it, so a nested layer inside a
// closing screen has to be caught here.
bool ClosingAbove(const GameObject& node, const UiQuery::Options& options) {
    if (!options.closing) {
        return false;
    }
    for (const GameObject* up = node.Parent(); up; up = up->Parent()) {
        if (options.closing(*up)) {
            return true;
        }
    }
    return false;
}

}  // namespace

GameObject* UiQuery::Find(const std::string& selector, const Options& options, std::string* error) {
    Selector s;
    std::string why;
    if (!Parse(selector, s, why)) {
        if (error) {
            *error = why;
        }
        return nullptr;
    }
    if (!Runtime::Exists()) {
        if (error) {
            *error = "no runtime";
        }
        return nullptr;
    }
    std::vector<Canvas*> layers;
    for (Canvas* c : Runtime::Current().FindComponents<Canvas>(options.includeInactive)) {
        if (c->IsSortingRoot() && (options.includeInactive || c->IsActiveAndEnabled())) {
            layers.push_back(c);
        }
    }
    // Among layers with equal sort order the higher serial comes first, which puts the newer
    // canvas on top.
    std::stable_sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortOrder() != b->SortOrder()) {
            return a->SortOrder() > b->SortOrder();
        }
        return a->Serial() > b->Serial();
    });
    for (Canvas* layer : layers) {
        GameObject& root = layer->GetGameObject();
        if (ClosingAbove(root, options)) {
            continue;
        }
        if (!options.includeInactive && !root.ActiveInHierarchy()) {
            continue;
        }
        std::vector<GameObject*> matches;
        Collect(root, s, options, true, matches);
        // The first layer with a match settles the search. If it holds two matches, index 2 fails
        // even when a lower layer has more, so a selector never reaches past the top layer by
        // accident.
        if (matches.empty()) {
            continue;
        }
        if (s.index < static_cast<int>(matches.size())) {
            return matches[static_cast<size_t>(s.index)];
        }
        if (error) {
            *error = "'" + selector + "' has " + std::to_string(matches.size()) +
                     " match(es) in the top canvas with any";
        }
        return nullptr;
    }
    if (error) {
        *error = "nothing matches '" + selector + "'";
    }
    return nullptr;
}

// The index is parsed but not compared, so `Row[5]` matches an object named `Row`. A selector that
// cannot be parsed matches nothing.
bool UiQuery::Matches(const GameObject& object, const std::string& selector) {
    Selector s;
    std::string error;
    return Parse(selector, s, error) && MatchesSelector(object, s);
}

std::optional<Vector2> UiQuery::ScreenCentre(const GameObject& object) {
    auto* rt = UiAs<RectTransform>(&object.GetTransform());
    if (!rt) {
        return std::nullopt;
    }
    // Root canvases get their size first, then the nearest root canvas at or above the object is
    // laid out, and only then is the rectangle read. Any earlier reading could return the previous
    // layout.
    Canvas::UpdateRootCanvases();
    for (const GameObject* node = &object; node; node = node->Parent()) {
        auto* canvas = UiFind<Canvas>(*node);
        if (canvas && canvas->IsRootCanvas()) {
            LayoutRebuilder::Rebuild(const_cast<GameObject&>(*node));
            break;
        }
    }
    // The rectangle's origin need not be zero: with x = -50 and a width of 100 the local centre is
    // 0.
    const Rect r = rt->GetRect();
    return rt->LocalToScreen({r.x + r.w / 2, r.y + r.h / 2});
}

std::optional<std::string> UiQuery::LabelText(const GameObject& object) {
    if (auto* label = UiFind<TextLabel>(object)) {
        return label->GetText();
    }
    return std::nullopt;
}

bool UiQuery::IsActive(const GameObject& object) {
    return object.ActiveInHierarchy();
}

bool UiQuery::IsInteractable(const GameObject& object) {
    if (const Selectable* selectable = UiFind<Selectable>(object)) {
        return selectable->IsInteractable();
    }
    return CanvasGroup::Resolve(object).interactable;
}

}  // namespace Engine
