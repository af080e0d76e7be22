/*
 * Turns the state of a rhythm game into a 3D scene and draws it. `Advance` records where the ball
 * has been, `BuildScene` collects camera, sky, panels, ball and trail into one reused scene, and
 * `Render` passes that to the scene renderer. Panel geometry is baked again only when the track or
 * its panel count changes; in other frames just the bones and materials are refreshed. The scene
 * points at meshes held by this object, so it must not outlive it.
 */
#include "games/RhythmField.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render3d/Primitives.h"
#include "engine/render3d/SceneRenderer.h"
#include "games/RhythmGame.h"
#include "games/RhythmTrack.h"
#include "games/RhythmTrackPanel.h"

namespace Gigglewick {
namespace {

// Works on its own copy of the mesh. Normals stay as they are, since a shift doesn't turn them.
Engine::Mesh Shifted(Engine::Mesh mesh, Engine::Vector3 by) {
    for (Engine::Vector3& p : mesh.positions) {
        p = p + by;
    }
    return mesh;
}

// Turns a closed shape to face inwards. Swapping two corners, so that (0, 1, 2) becomes (0, 2, 1),
// reverses the triangle's winding; the normals are flipped as well because the two have to agree.
Engine::Mesh InsideOut(Engine::Mesh mesh) {
    for (Engine::Vector3& n : mesh.normals) {
        n = -n;
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
    return mesh;
}

Engine::Color Scaled(Engine::Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Engine::Transform* TransformOf(const Engine::Component* c) {
    return c ? &c->GetGameObject().GetTransform() : nullptr;
}

}  // namespace

// The glow box is 0.06 high and centred at -0.15, so it spans -0.18 to -0.12, the bottom third of
// the slab, and sticks out (1.72 - 1.5) / 2 = 0.11 on each side. The trail bead has radius 1,
// which makes its scale in the scene its radius.
RhythmField::RhythmField()
    : _ball(Engine::Primitives::Sphere(kBallRadius, 20, 12)),
      _trailBead(Engine::Primitives::Sphere(1, 10, 6)),
      _sky(InsideOut(Engine::Primitives::Sphere(kSkyRadius, 24, 14))),
      // The slab's top face is the panel's origin, so the ball lands on it.
      _glowPart(Shifted(Engine::Primitives::Box({kGlowSize, 0.06f, kGlowSize}),
                        {0, -kPanelThickness + 0.03f, 0})),
      _basePart(Shifted(Engine::Primitives::Box({kPanelSize, kPanelThickness, kPanelSize}),
                        {0, -kPanelThickness / 2, 0})) {}

void RhythmField::Bake(const RhythmGame& game) {
    const RhythmTrack* track = game.Track();
    const size_t count = track ? track->Panels().size() : 0;
    if (track == _bakedTrack && count == _bakedCount) {
        return;
    }
    // Stored before the null check, so having no track is remembered too and isn't handled again
    // on the next call.
    _bakedTrack = track;
    _bakedCount = count;
    _panels = {};
    _segments.clear();
    if (!track) {
        return;
    }
    // The start platform is part 0, then the track's panels in their order.
    const size_t parts = count + 1;
    for (size_t i = 0; i < parts; ++i) {
        for (int slot = 0; slot < 2; ++slot) {
            const Engine::Mesh& part = slot == 0 ? _glowPart : _basePart;
            // A part's indices count from its own first vertex, so they are moved up by the
            // vertices already in the shared mesh.
            const uint32_t first = static_cast<uint32_t>(_panels.positions.size());
            for (size_t v = 0; v < part.positions.size(); ++v) {
                _panels.AddVertex(part.positions[v], part.normals[v]);
            }
            for (uint32_t index : part.indices) {
                _panels.indices.push_back(first + index);
            }
            // Both parts of a panel share its bone but have separate materials: part 3, the
            // track's third panel, uses bone 3 with materials 6 for the glow and 7 for the base.
            _segments.push_back({first, static_cast<uint32_t>(part.positions.size()),
                                 static_cast<uint32_t>(i), static_cast<uint32_t>(i * 2 + slot)});
        }
    }
    _bones.assign(parts, Engine::Matrix4x4{});
    _materials.assign(parts * 2, Engine::SceneMaterial{});
}

void RhythmField::Advance(const RhythmGame& game) {
    if (!game.ball) {
        return;
    }
    // The ball's origin is its bottom, so the sample is raised by one radius to run through its
    // middle.
    const Engine::Vector3 centre = game.ball->Position() + Engine::Vector3{0, kBallRadius, 0};
    _trail.insert(_trail.begin(), centre);
    if (_trail.size() > static_cast<size_t>(kTrailLength)) {
        _trail.resize(kTrailLength);
    }
}

const Engine::Scene3D& RhythmField::BuildScene(const RhythmGame& game) {
    Engine::Scene3D& scene = _scene;
    scene.meshes.clear();

    Engine::Camera3D& cam = scene.camera;
    cam.fovY = 60;
    cam.zNear = 0.3f;
    // That is 150 units, well beyond the sky sphere's radius of 60 around the camera.
    cam.zFar = kSkyRadius * 2.5f;
    // The game moves the camera's transform along with the ball; the view itself is its first
    // child (the lens, set back and above), or the transform itself when it has none.
    const Engine::Transform* lens = game.camera.Get();
    if (lens && lens->ChildCount() > 0) {
        lens = lens->GetChild(0);
    }
    if (lens) {
        const Engine::Quaternion r = lens->Rotation();
        cam.position = lens->Position();
        // The lens looks along its own z axis; a target one unit ahead is enough to give the
        // direction.
        cam.target = cam.position + r * Engine::Vector3{0, 0, 1};
        cam.up = r * Engine::Vector3{0, 1, 0};
    } else {
        cam.position = {0, 3, -4.5f};
        cam.target = {0, 0, 2};
        cam.up = {0, 1, 0};
    }

    // The sky goes with the camera, so it is always the farthest thing.
    const Engine::Color sky = game.BackgroundMaterial()._BaseColor;
    scene.meshes.push_back(Engine::SceneMesh::Plain(
        _sky,
        Engine::Matrix4x4::TRS(cam.position, Engine::Quaternion::Identity(),
                               Engine::Vector3::One()),
        {Scaled(sky, 0.7f), Scaled(sky, 0.45f)}));

    Bake(game);
    if (_bakedTrack) {
        const auto& panels = _bakedTrack->Panels();
        // `Bake` has just matched the bone count to the panels plus the start platform, so
        // `panels[i - 1]` stays in range.
        for (size_t i = 0; i < _bones.size(); ++i) {
            const RhythmTrackPanel* panel =
                i == 0 ? game.ballStartPlatform.Get() : panels[i - 1].Get();
            const Engine::Transform* t = TransformOf(panel);
            if (!t || !panel->GetGameObject().ActiveInHierarchy()) {
                // Zero scale collapses a missing or inactive panel to a point. It vanishes without
                // a new bake, and the other panels keep their bone numbers.
                _bones[i] = Engine::Matrix4x4::TRS({}, Engine::Quaternion::Identity(), {0, 0, 0});
                continue;
            }
            _bones[i] = t->LocalToWorld();
            _materials[i * 2] = ToScene(panel->Materials()[0]);
            _materials[i * 2 + 1] = ToScene(panel->Materials()[1]);
        }
        Engine::SceneMesh baked;
        baked.mesh = &_panels;
        baked.segments = _segments;
        baked.bones = _bones;
        baked.materials = _materials;
        scene.meshes.push_back(baked);
    }

    if (game.ball) {
        const Engine::Transform& b = *game.ball;
        // With a y scale of 0.6 the centre sits 0.3 * 0.6 = 0.18 above the ball's origin, which is
        // also the squashed radius.
        const Engine::Vector3 scale = b.LossyScale();
        // The ball squashes onto the panel it lands on: its bottom stays put.
        const Engine::Vector3 centre = b.Position() + Engine::Vector3{0, kBallRadius * scale.y, 0};
        scene.meshes.push_back(Engine::SceneMesh::Plain(
            _ball, Engine::Matrix4x4::TRS(centre, Engine::Quaternion::Identity(), scale),
            ToScene(game.BallMaterial())));
        const Engine::Color head = game.TrailStartColor();
        // Beads keep the trail's colour and shrink away: mixed towards the sky, a warm colour
        // turns muddy on the way (no blending to fade them out).
        for (size_t k = 1; k < _trail.size(); ++k) {
            // Sample 0 is at the ball itself and is left out. With a full trail `f` runs from 1/12
            // to 11/12, so bead radii fall from about 0.206 to 0.019 and brightness from about
            // 0.98 to 0.73.
            const float f = static_cast<float>(k) / kTrailLength;
            const float size = kBallRadius * 0.75f * (1 - f);
            Engine::SceneMaterial glow{Engine::Color::Black(), Scaled(head, 1 - 0.3f * f)};
            scene.meshes.push_back(Engine::SceneMesh::Plain(
                _trailBead,
                Engine::Matrix4x4::TRS(_trail[k], Engine::Quaternion::Identity(),
                                       {size, size, size}),
                glow));
        }
    }
    return scene;
}

void RhythmField::Render(const RhythmGame& game, Engine::RgbaTexture& target, int width, int height,
                         Engine::IconRenderPool* pool) {
    // A zero or negative size becomes one pixel, so the renderer gets at least a 1 by 1 target.
    width = std::max(width, 1);
    height = std::max(height, 1);
    Engine::SceneRenderer::Render(BuildScene(game), target, width, height, pool);
}

}  // namespace Gigglewick
