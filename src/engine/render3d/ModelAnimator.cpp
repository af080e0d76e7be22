/*
 * Ties one animated model instance to an object's life: waking loads the keyed model through a
 * library shared by the whole process, and each update advances the instance by the frame's delta
 * time. The parameter and speed calls forward to the instance's animator. `_instance` is the one
 * switch: while it is null, setters do nothing and getters return fixed defaults.
 */
#include "engine/render3d/ModelAnimator.h"

#include "engine/core/Content.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/render3d/ModelLibrary.h"

namespace Engine {

GW_REGISTER_COMPONENT(ModelAnimator)

namespace {

// Models are shared by every icon that shows them; loading happens on the main thread. The
// library follows the engine's content roots (tests and the app may change them).
ModelLibrary& Library() {
    static std::unique_ptr<ModelLibrary> library;
    const auto& roots = Content::Roots();
    // Changed roots replace the library together with its cache, so later loads search the new
    // folders. While the engine reports no roots, an existing library stays.
    if (!library || (!roots.empty() && library->Roots() != roots)) {
        library = roots.empty() ? std::make_unique<ModelLibrary>()
                                : std::make_unique<ModelLibrary>(roots);
    }
    return *library;
}

}  // namespace

void ModelAnimator::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("model", model);
}

void ModelAnimator::Awake() {
    // An instance loaded by hand before waking is kept.
    if (!_instance && !model.Empty()) {
        Load(model.key);
    }
}

bool ModelAnimator::Load(const std::string& key) {
    model.key = key;
    auto loaded = Library().Load(key);
    if (!loaded) {
        // A failed load also drops the previous instance, while `model` keeps the new key.
        _instance.reset();
        return false;
    }
    _instance = std::make_unique<IconInstance>(std::move(loaded));
    return true;
}

void ModelAnimator::Update() {
    if (_instance) {
        _instance->Advance(static_cast<float>(Time::DeltaTime()));
    }
}

void ModelAnimator::SetBool(std::string_view name, bool value) {
    if (_instance) {
        _instance->GetAnimator().SetBool(name, value);
    }
}

bool ModelAnimator::GetBool(std::string_view name) const {
    return _instance && _instance->GetAnimator().GetBool(name);
}

void ModelAnimator::SetFloat(std::string_view name, float value) {
    if (_instance) {
        _instance->GetAnimator().SetFloat(name, value);
    }
}

float ModelAnimator::GetFloat(std::string_view name) const {
    return _instance ? _instance->GetAnimator().GetFloat(name) : 0.0f;
}

float ModelAnimator::Speed() const {
    return _instance ? _instance->GetAnimator().Speed() : 1.0f;
}

void ModelAnimator::SetSpeed(float speed) {
    if (_instance) {
        _instance->GetAnimator().SetSpeed(speed);
    }
}

}  // namespace Engine
