#pragma once

#include "engine/core/Task.h"
#include "engine/core/TaskScheduler.h"

namespace Engine {
class GameObject;
struct TemplateAsset;
}  // namespace Engine

namespace Ads {

/// What a format object may ask of the controller that owns it: copies of templates in the
/// current scene and frame tasks that run on the controller's object.
class IServiceHost {
public:
    virtual ~IServiceHost() = default;
    virtual Engine::GameObject* Instantiate(const Engine::TemplateAsset& prefab) = 0;
    virtual Engine::TaskId StartTask(Engine::Task task) = 0;
};

}  // namespace Ads
