#pragma once

namespace Engine {
class GameObject;
}

namespace Velvik::Core::Services::UI {

/// How long a closing screen, popup or toast stays before it is destroyed.
class CloseDelay {
public:
    /// The largest `GetDelay()` of the active parts (the object and its active descendants)
    /// that have a close animation; 0 when none has.
    static float Longest(const Engine::GameObject& root);
};

}  // namespace Velvik::Core::Services::UI
