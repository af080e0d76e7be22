#pragma once

#include "engine/core/Component.h"

namespace Engine {

class GameObject;

/// Group opacity and input switches for a subtree. Nested groups multiply their alpha and AND
/// their switches, up to and including a group that ignores its parents.
class CanvasGroup : public Component {
    GW_COMPONENT(CanvasGroup, Component)
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    /// What the groups on `object` and above it decide together.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const GameObject& object);

    void Reflect(FieldVisitor& visitor) override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Engine
