#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "games/RhythmMaterial.h"

namespace Engine {
class AudioClip;
}

namespace Gigglewick {

class RhythmTrackPanel;

/// The root of a track template: its music, colours, speed and, as children placed by the
/// author, its panels. `Init` gives every panel the track's two tile materials.
class RhythmTrack : public Engine::Component {
    GW_COMPONENT(RhythmTrack, Engine::Component)
public:
    RhythmTrack* Init();

    const std::vector<Engine::Handle<RhythmTrackPanel>>& Panels() const { return _panels; }
    const std::array<RhythmMaterial, 2>& TileMaterials() const { return _tileMaterials; }
    /// The music, once loaded (the load starts when the track awakes).
    const std::shared_ptr<Engine::AudioClip>& Clip() const { return _clip; }
    /// The music's load has started and not yet answered (with the clip or with none).
    bool ClipLoading() const { return _clipLoaded && !_clipArrived; }

    void Reflect(Engine::FieldVisitor& v) override;

    int scorePerPlane = 1;
    float speed = 10;  ///< world units per second along a jump
    float width = 4;   ///< the ball moves sideways within -width/2 .. +width/2
    Engine::Color ballColor{1, 1, 1, 1};
    Engine::Color backgroundColor{0, 0, 0, 1};
    Engine::Color tileBaseColor{1, 1, 1, 1};
    Engine::Color tileGlowColor{1, 1, 1, 1};
    RhythmMaterial tileMaterial;
    Engine::AssetKey clip;
    /// The beat analysis the panels were placed from; the game never reads it.
    std::string data;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Handle<RhythmTrackPanel>> _panels;
    std::array<RhythmMaterial, 2> _tileMaterials;
    std::shared_ptr<Engine::AudioClip> _clip;
    bool _clipLoaded = false;
    bool _clipArrived = false;
};

}  // namespace Gigglewick
