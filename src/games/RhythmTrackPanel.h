#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "games/RhythmMaterial.h"

namespace Engine {
class AudioClip;
}
namespace Velvik::Core::Services {
class ISoundService;
}

namespace Gigglewick {

/// One panel of a rhythm track. Its mesh has two material slots: 0 the glow, 1 the base.
class RhythmTrackPanel : public Engine::Component {
    GW_COMPONENT(RhythmTrackPanel, Engine::Component)
public:
    void SetMaterials(const std::array<RhythmMaterial, 2>& materials) { _materials = materials; }
    const std::array<RhythmMaterial, 2>& Materials() const { return _materials; }
    /// The landing sound, then a dip: deep and springy on the winning panel, short otherwise.
    void PlayJumpEffect(bool win);

    void Reflect(Engine::FieldVisitor& v) override;

    Engine::AssetKey clip;  ///< the landing sound; may be empty
    float volume = 1;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::AudioClip> _clip;
    bool _clipLoaded = false;
    Engine::Handle<Velvik::Core::Services::ISoundService> _soundService;
    std::array<RhythmMaterial, 2> _materials;
};

}  // namespace Gigglewick
