/*
 * Keeps registered icons in a row, where an icon's index in `_icons` decides its x position.
 * AddIcon appends the newcomer and places it, while RemoveIcon erases an entry and places the
 * remaining icons again by their new indexes. Init empties the row, so an icon added before it
 * would lose its slot.
 */
#include "catalogue/ModelIconPlacerService.h"

#include <algorithm>

#include "catalogue/ModelBehaviour.h"
#include "catalogue/ModelBehaviourSetDefault.h"
#include "catalogue/ModelIcon.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(ModelIconPlacerService)

void ModelIconPlacerService::Reflect(Engine::FieldVisitor& v) {
    Service::Reflect(v);
    v.Bind<ModelIconPlacerService>();
    v.Field("spacing", spacing);
}

void ModelIconPlacerService::Init() {
    _icons.clear();
    // The placer starts before any screen makes an icon, which is when models need the
    // behaviours their states name.
    ModelBehaviour::Register();
    ModelBehaviourSetDefault::Register();
}

void ModelIconPlacerService::AddIcon(ModelIcon* icon) {
    if (!icon) {
        return;
    }
    const Engine::Handle<ModelIcon> handle(icon);
    if (std::find(_icons.begin(), _icons.end(), handle) != _icons.end()) {
        return;
    }
    _icons.push_back(handle);
    Place(*icon, _icons.size() - 1);
}

void ModelIconPlacerService::RemoveIcon(ModelIcon* icon) {
    if (!icon) {
        return;
    }
    auto it = std::find(_icons.begin(), _icons.end(), Engine::Handle<ModelIcon>(icon));
    if (it == _icons.end()) {
        return;
    }
    _icons.erase(it);
    for (size_t i = 0; i < _icons.size(); ++i) {
        if (ModelIcon* remaining = _icons[i].Get()) {
            Place(*remaining, i);
        }
    }
}

void ModelIconPlacerService::Place(ModelIcon& icon, size_t index) {
    Engine::GameObject& object = icon.GetGameObject();
    // An icon already under this object keeps its parent, so placing the row again after a removal
    // only moves it.
    if (object.Parent() != &GetGameObject()) {
        object.SetParent(&GetGameObject(), false);
    }
    // With the default spacing of 10, the third icon (index 2) sits at x = 20 and moves to x = 10
    // once an earlier one is removed.
    object.GetTransform().SetLocalPosition(
        Engine::Vector3(static_cast<float>(index) * static_cast<float>(spacing), 0, 0));
}

}  // namespace Gigglewick
