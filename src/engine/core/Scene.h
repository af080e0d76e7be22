/*
 * Ties a name and build index to a list of root objects, which outsiders can only read while the
 * friends below change it directly.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

/// A loaded scene: its build index and the root objects it owns.
class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}
    ~Scene();

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    GameObject* FindRoot(const std::string& name) const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class Lifecycle;
    friend void DontDestroyOnLoad(GameObject* object);
    std::string _name;
    // The runtime passes -1 for scenes that do not come from the build list.
    int _buildIndex;
    // Removing an entry destroys its object unless the pointer was moved out first.
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Engine
