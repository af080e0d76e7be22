/*
 * Keeps one icon's pose current and derives from it the part matrices and a hash for telling
 * pictures apart. The constructor already evaluates a pose, so both can be asked for before the
 * first Advance.
 */
#include "engine/render3d/IconInstance.h"

#include <cstring>

namespace Engine {

// Initialisation order matters: the public members copy from model before it is moved from, and
// _animator and _pose read _model.
IconInstance::IconInstance(std::shared_ptr<const Model> model)
    : camera(model->camera),
      topLight(model->topLight),
      bottomLight(model->bottomLight),
      ambient(model->ambient),
      _model(std::move(model)),
      _animator(&_model->animation),
      _pose(_model->parts.size()) {
    _animator.Evaluate(_pose);
}

void IconInstance::Advance(float deltaSeconds) {
    _animator.Update(deltaSeconds);
    _animator.Evaluate(_pose);
}

void IconInstance::WorldMatrices(std::vector<Matrix4x4>& out) const {
    const auto& parts = _model->parts;
    out.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        const ModelPart& p = parts[i];
        const PartPose& pose = _pose[i];
        Matrix4x4 local = Matrix4x4::TRS(p.position + pose.position,
                                         Quaternion::Euler(p.rotation + pose.rotation),
                                         Vector3::Scale(p.scale, pose.scale));
        // A parent must precede its children in parts, because its finished matrix is read here.
        out[i] = p.parent >= 0 ? out[p.parent] * local : local;
    }
}

namespace {

// FNV-1a over raw bytes, so 0.0 and -0.0 hash differently although they compare equal.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h = (h ^ b[i]) * 1099511628211ull;
        }
    }
    void F(float f) { Bytes(&f, sizeof f); }
    void V(Vector3 v) { F(v.x), F(v.y), F(v.z); }
    void C(Color c) { F(c.r), F(c.g), F(c.b), F(c.a); }
};

}  // namespace

uint64_t IconInstance::SceneHash() const {
    Hasher h;
    const Model* model = _model.get();
    // The model counts by its address, not its contents.
    h.Bytes(&model, sizeof model);
    for (const PartPose& p : _pose) {
        h.V(p.position), h.V(p.rotation), h.V(p.scale);
    }
    h.V(camera.position), h.V(camera.target), h.V(camera.up);
    h.F(camera.fovY), h.F(camera.zNear), h.F(camera.zFar);
    for (const DirectionalLight* l : {&topLight, &bottomLight}) {
        h.V(l->direction), h.C(l->color), h.F(l->intensity);
    }
    h.C(ambient);
    return h.h == 0 ? 1 : h.h;
}

}  // namespace Engine
