/*
 * Answers size questions about one object by polling its enabled layout elements and merging what
 * they say into one number, or 0 when none has an opinion. Nothing is cached, so each question
 * walks the components again.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace Engine {

namespace {
// A higher priority replaces the best value so far even when its own is smaller. For example, 120
// at priority 0, then 50 and 80 at priority 1, then -1 at priority 2 give 80.
float Query(const RectTransform& rt, const std::function<float(const ILayoutElement&)>& get,
            float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    for (const auto& c : rt.GetGameObject().Components()) {
        if (!c->Enabled()) {
            continue;
        }
        auto* e = UiInterface<ILayoutElement>(c.get());
        if (!e) {
            continue;
        }
        const float v = get(*e);
        // Tested before the priority, so an element without an opinion does not block those ranked
        // below it.
        if (v < 0) {
            continue;
        }
        const int p = e->LayoutPriority();
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    }
    return best;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Query(
                           rt, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : Query(
                           rt, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    const float preferred =
        axis == 0 ? Query(
                        rt, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                  : Query(
                        rt, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // A preferred size of 40 with a minimum of 60 gives 60.
    return std::max(GetMinSize(rt, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Query(
                           rt, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : Query(
                           rt, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rt) {
    for (const auto& c : rt.GetGameObject().Components()) {
        auto* e = UiAs<LayoutElement>(c.get());
        // One enabled element that asks for it is enough, whatever the others on the object say;
        // priority plays no part here.
        if (e && e->Enabled() && e->IgnoreLayout()) {
            return true;
        }
    }
    return false;
}

}  // namespace Engine
