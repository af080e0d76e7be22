#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/render3d/IconInstance.h"

namespace Engine {

/// A model in the object tree and its animation controller: loads the model named by `model`
/// (a content key such as "models/Cow.json") when it wakes, and advances its animation by game
/// time every frame while active. Parameter calls before the model loaded, or when it failed to
/// load, do nothing.
class ModelAnimator : public Component {
    GW_COMPONENT(ModelAnimator, Component)
public:
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    float Speed() const;
    void SetSpeed(float speed);

    /// The drawable instance (pose, camera, lights); null until loaded.
    IconInstance* Instance() const { return _instance.get(); }

    /// Loads `key` now (also used by tests and tools that build objects by hand).
    bool Load(const std::string& key);

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    AssetKey model;
    std::unique_ptr<IconInstance> _instance;
};

}  // namespace Engine
