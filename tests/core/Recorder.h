/*
 * A test component that logs its lifecycle calls and offers a text, a number and an object
 * reference for templates to fill.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace Engine::Testing {

/// Writes every lifecycle call into a shared journal as "name:Call".
class Recorder : public Component {
    GW_COMPONENT(Recorder, Component)
public:
    static std::vector<std::string>& Journal();
    std::string tag;
    int updates = 0;
    Handle<GameObject> other;
    float speed = 1;

    void Reflect(FieldVisitor& v) override {
        Component::Reflect(v);
        // The order of these calls is the key order a writer produces.
        v.Field("tag", tag);
        v.Field("speed", speed);
        v.Field("other", other);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Without a tag the entry starts with Name(); with the tag root it reads root:Awake.
    void Note(const char* what) { Journal().push_back((tag.empty() ? Name() : tag) + ":" + what); }
};

}  // namespace Engine::Testing
