/*
 * Works out the combined effect of canvas groups by walking from an object up its parents at each
 * call, so there is no cached state to refresh. With no enabled group on the way, the defaults
 * stand: alpha 1 and both switches on.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    State state;
    for (const GameObject* node = &object; node; node = node->Parent()) {
        bool stop = false;
        for (const auto& c : node->Components()) {
            auto* group = UiAs<CanvasGroup>(c.get());
            if (!group || !group->Enabled()) {
                continue;
            }
            state.alpha *= group->_alpha;
            state.interactable = state.interactable && group->_interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->_blocksRaycasts;
            // The walk ends only after the other groups on this object have counted too. Alphas of
            // 0.5 here and 0.5 on the parent give 0.25, or 0.5 if this group ignores its parents.
            stop = stop || group->_ignoreParentGroups;
        }
        if (stop) {
            break;
        }
    }
    return state;
}

void CanvasGroup::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("alpha", _alpha);
    v.Field("interactable", _interactable);
    v.Field("blocksRaycasts", _blocksRaycasts);
    v.Field("ignoreParentGroups", _ignoreParentGroups);
}

}  // namespace Engine
