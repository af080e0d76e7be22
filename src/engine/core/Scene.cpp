/*
 * Destroys a scene's roots one at a time, last to first, and finds roots by exact name.
 */
#include "engine/core/Scene.h"

namespace Engine {

Scene::~Scene() {
    while (!_roots.empty()) {
        _roots.pop_back();
    }
}

GameObject* Scene::FindRoot(const std::string& name) const {
    for (const auto& root : _roots) {
        if (root->Name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

}  // namespace Engine
