/*
 * Holds a track's settings, loads its music on waking and, on Init, collects the child panels and
 * hands them their materials.
 */
#include "games/RhythmTrack.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "games/RhythmTrackPanel.h"

namespace Gigglewick {

GW_REGISTER_COMPONENT(RhythmTrack)

void RhythmTrack::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("scorePerPlane", scorePerPlane);
    v.Field("speed", speed);
    v.Field("width", width);
    v.Field("ballColor", ballColor);
    v.Field("backgroundColor", backgroundColor);
    v.Field("tileBaseColor", tileBaseColor);
    v.Field("tileGlowColor", tileGlowColor);
    v.Field("tileMaterial", tileMaterial);
    v.Field("clip", clip);
    v.Field("data", data);
}

void RhythmTrack::Awake() {
    if (clip.Empty() || !Engine::Runtime::Exists()) {
        return;
    }
    _clipLoaded = true;
    // The load may answer after the track is destroyed, so the callback goes through a handle and
    // then does nothing.
    Engine::Handle<RhythmTrack> self(this);
    Engine::Runtime::Current().Assets().Load<Engine::AudioClip>(
        clip.key, [self](std::shared_ptr<Engine::AudioClip> loaded) {
            if (self) {
                self->_clip = std::move(loaded);
                // Set even when no clip came, so ClipLoading stops reporting a load that has
                // failed.
                self->_clipArrived = true;
            }
        });
}

void RhythmTrack::OnDestroy() {
    // Depends on the request, not on the clip's arrival, so a load still under way is released
    // too.
    if (_clipLoaded && Engine::Runtime::Exists()) {
        Engine::Runtime::Current().Assets().Release(clip.key);
    }
}

RhythmTrack* RhythmTrack::Init() {
    // Without this a second Init would list each panel twice.
    _panels.clear();
    for (RhythmTrackPanel* panel :
         GetGameObject().GetComponentsInChildren<RhythmTrackPanel>(false)) {
        _panels.emplace_back(panel);
    }
    RhythmMaterial glow = tileMaterial;
    glow._EmissionColor = tileGlowColor;
    RhythmMaterial base = tileMaterial;
    base._BaseColor = tileBaseColor;
    // The order must match the panel mesh's slots: glow first, base second.
    _tileMaterials = {glow, base};
    for (const auto& panel : _panels) {
        panel->SetMaterials(_tileMaterials);
    }
    return this;
}

}  // namespace Gigglewick
