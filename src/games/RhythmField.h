#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render3d/Mesh.h"
#include "engine/render3d/RgbaTexture.h"
#include "engine/render3d/Scene3D.h"
#include "games/RhythmMaterial.h"

namespace Engine {
class IconRenderPool;
}

namespace Gigglewick {

class RhythmGame;
class RhythmTrack;

/// The rhythm game's play field as a 3D scene: the background sphere around the camera, the
/// track's panels (the start platform first), the ball and its trail, seen from the game's
/// camera. The panels are baked into one mesh in which each panel's glow rim and base slab
/// follow that panel's own transform and materials, so all of them draw in one pass however
/// they rise, scale and dip. Reads everything from the game; changes nothing in it.
class RhythmField {
public:
    RhythmField();

    /// Samples the ball for the trail; call once a frame.
    void Advance(const RhythmGame& game);
    /// The scene of the current frame. Valid until the next call or until the game's panels
    /// change.
    const Engine::Scene3D& BuildScene(const RhythmGame& game);
    /// Builds and draws the scene into `target` (premultiplied RGBA, opaque).
    void Render(const RhythmGame& game, Engine::RgbaTexture& target, int width, int height,
                Engine::IconRenderPool* pool = nullptr);

    static Engine::SceneMaterial ToScene(const RhythmMaterial& m) {
        return {m._BaseColor, m._EmissionColor};
    }

    // Geometry, in world units.
    static constexpr float kBallRadius = 0.3f;
    static constexpr float kPanelSize = 1.5f;        ///< the base slab's side
    static constexpr float kPanelThickness = 0.18f;  ///< the slab's top is the panel's origin
    static constexpr float kGlowSize = 1.72f;        ///< the glow rim's side, under the slab
    static constexpr float kSkyRadius = 60.0f;
    static constexpr int kTrailLength = 12;

    /// Vertex runs of the baked panels: per panel, glow (slot 0) then base (slot 1).
    const std::vector<Engine::SceneSegment>& PanelSegments() const { return _segments; }

private:
    void Bake(const RhythmGame& game);

    Engine::Mesh _ball;
    Engine::Mesh _trailBead;
    Engine::Mesh _sky;  // inside out: seen from within
    Engine::Mesh _glowPart;
    Engine::Mesh _basePart;

    // The baked panels and what they were baked from.
    Engine::Mesh _panels;
    const RhythmTrack* _bakedTrack = nullptr;
    size_t _bakedCount = 0;
    std::vector<Engine::SceneSegment> _segments;
    std::vector<Engine::Matrix4x4> _bones;
    std::vector<Engine::SceneMaterial> _materials;

    std::vector<Engine::Vector3> _trail;  // newest first
    Engine::Scene3D _scene;
};

}  // namespace Gigglewick
