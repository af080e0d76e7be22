#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render3d/Animator.h"
#include "engine/render3d/Camera3D.h"
#include "engine/render3d/DirectionalLight.h"
#include "engine/render3d/Model.h"
#include "engine/render3d/PartPose.h"

namespace Engine {

/// One animated icon: a shared model, its own camera, two coloured lights plus ambient, and its
/// own animator. Starts with the model's authored camera and lights. Not thread-safe: change and
/// advance it on one thread, render it from any thread while nobody changes it.
class IconInstance {
public:
    explicit IconInstance(std::shared_ptr<const Model> model);

    const Model& GetModel() const { return *_model; }
    Animator& GetAnimator() { return _animator; }
    const Animator& GetAnimator() const { return _animator; }

    Camera3D camera;
    DirectionalLight topLight;
    DirectionalLight bottomLight;
    Color ambient;

    void SetLightColors(Color bottomLightColor, Color topLightColor) {
        bottomLight.color = bottomLightColor;
        topLight.color = topLightColor;
    }

    /// Runs the animator for `deltaSeconds` and takes the new pose.
    void Advance(float deltaSeconds);
    const std::vector<PartPose>& Pose() const { return _pose; }

    /// Model-to-world matrix of every part for the current pose, parents before children.
    void WorldMatrices(std::vector<Matrix4x4>& out) const;
    /// Fingerprint of everything a picture depends on but the target size.
    uint64_t SceneHash() const;

private:
    std::shared_ptr<const Model> _model;
    Animator _animator;
    std::vector<PartPose> _pose;
};

}  // namespace Engine
