#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render3d/ModelAnimator.h"
#include "engine/render3d/ModelCamera.h"
#include "engine/render3d/ModelLight.h"

namespace Engine {

/// The object tree of one model icon, built in code for a model key: a root with children
/// "Model" (`ModelAnimator`), "Camera" (`ModelCamera` wired to the model and the lights),
/// "TopLight" and "BottomLight" (`ModelLight`). App components go on `root`.
struct ModelRig {
    GameObject* root = nullptr;
    ModelAnimator* animator = nullptr;
    ModelCamera* camera = nullptr;
    ModelLight* topLight = nullptr;
    ModelLight* bottomLight = nullptr;

    /// The model loads at once; when it cannot, the rig is still built (and draws nothing).
    static ModelRig Create(const std::string& modelKey, GameObject* parent = nullptr,
                           const std::string& name = "ModelIcon");
};

}  // namespace Engine
