/*
 * Assembles a model icon from game objects and components, then hands the camera its model and
 * lights as paths that are looked up below the root.
 */
#include "engine/render3d/ModelRig.h"

#include "engine/core/FieldVisitor.h"

namespace Engine {

ModelRig ModelRig::Create(const std::string& modelKey, GameObject* parent,
                          const std::string& name) {
    ModelRig rig;
    rig.root = GameObject::Create(name, parent);
    rig.animator = GameObject::Create("Model", rig.root)->AddComponent<ModelAnimator>();
    rig.animator->Load(modelKey);
    rig.camera = GameObject::Create("Camera", rig.root)->AddComponent<ModelCamera>();
    rig.topLight = GameObject::Create("TopLight", rig.root)->AddComponent<ModelLight>();
    rig.bottomLight = GameObject::Create("BottomLight", rig.root)->AddComponent<ModelLight>();
    // Wired the way a template would be, so the camera's references stay its authored fields.
    CodecContext context;
    GameObject* root = rig.root;
    context.resolveObject = [root](const std::string& path) { return root->Find(path); };
    // Each value is the name of a child created above, searched for from the root, so renaming a
    // child means changing its path here too.
    nlohmann::json fields = {
        {"model", "Model"}, {"topLight", "TopLight"}, {"bottomLight", "BottomLight"}};
    FieldVisitor reader = FieldVisitor::Reader(fields, context, true);
    rig.camera->Reflect(reader);
    // Work that Reflect queued in the context is finished here, before the rig is handed out.
    for (auto& fixup : context.fixups) {
        fixup();
    }
    return rig;
}

}  // namespace Engine
