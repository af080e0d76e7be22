/*
 * Flattens the active tree into a list, parents before children, and walks it four times:
 * backwards to measure, forwards to place, first for widths and then for heights. Widths are final
 * before heights are measured, so a height that depends on the width comes out right.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiCast.h"

namespace Engine {

namespace {
// One active object with its enabled layout parts. The pointers are borrowed, so these parts must
// outlive the pass.
struct Node {
    GameObject* object;
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;
};

void Collect(GameObject& node, std::vector<Node>& out) {
    // An inactive object takes its whole subtree out of the pass.
    if (!node.ActiveSelf()) {
        return;
    }
    Node entry{&node, {}, {}};
    for (const auto& c : node.Components()) {
        if (!c->Enabled()) {
            continue;
        }
        if (auto* e = UiInterface<ILayoutElement>(c.get())) {
            entry.elements.push_back(e);
        }
        if (auto* l = UiInterface<ILayoutController>(c.get())) {
            // An object sizes itself (fitters, labels) before a group on it places children.
            if (UiAs<LayoutGroup>(c.get())) {
                entry.controllers.push_back(l);
            } else {
                // Inserting at the front also reverses the controllers that are not groups: A, B,
                // group ends up as B, A, group.
                entry.controllers.insert(entry.controllers.begin(), l);
            }
        }
    }
    const bool any = !entry.elements.empty() || !entry.controllers.empty();
    // An object without layout parts gets no entry, but its children are still searched.
    if (any) {
        out.push_back(std::move(entry));
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Collect(*node.Child(i), out);
    }
}
}  // namespace

void LayoutRebuilder::Rebuild(GameObject& root) {
    std::vector<Node> nodes;
    Collect(root, nodes);
    if (nodes.empty()) {
        return;
    }
    // `nodes` is in pre-order; walking it backwards visits children before parents.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (ILayoutElement* e : it->elements) {
            e->CalculateLayoutInputHorizontal();
        }
    }
    // Parents go first, because a child's controllers may work from the width its parent has just
    // set.
    for (Node& n : nodes) {
        for (ILayoutController* c : n.controllers) {
            c->SetLayoutHorizontal();
        }
    }
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (ILayoutElement* e : it->elements) {
            e->CalculateLayoutInputVertical();
        }
    }
    for (Node& n : nodes) {
        for (ILayoutController* c : n.controllers) {
            c->SetLayoutVertical();
        }
    }
}

}  // namespace Engine
