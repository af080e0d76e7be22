/*
 * Ties a component's enabled flag and coroutines to its game object and the current runtime.
 * Lifecycle hears of a change only when it alters whether the component is active, and coroutines
 * are filed under the component's id so they can be stopped together.
 */
#include "engine/core/Component.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo info{"Component", nullptr, nullptr};
    return info;
}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Under an inactive object, or while objects are being constructed, only the flag changes and
    // no lifecycle call is made from here.
    if (!_gameObject->ActiveInHierarchy() || Runtime::Current().constructionDepth > 0) {
        return;
    }
    if (enabled) {
        Lifecycle::Activated(*this);
    } else {
        Lifecycle::Deactivated(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

void Component::Reflect(FieldVisitor& /*visitor*/) {}

TaskId Component::StartCoroutine(Task task) {
    if (!IsActiveAndEnabled()) {
        // Inactive objects cannot run tasks; starting one is a no-op, as users expect.
        return {};
    }
    return Runtime::Current().Tasks().Start(std::move(task), Id());
}

void Component::StopCoroutine(TaskId id) {
    Runtime::Current().Tasks().Stop(id);
}

void Component::StopAllCoroutines() {
    Runtime::Current().Tasks().StopAll(Id());
}

}  // namespace Engine
