#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/ConfigAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer2D.h"
#include "engine/render3d/IconRenderPool.h"
#include "engine/render3d/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRenderer.h"
#include "games/RhythmField.h"
#include "games/RhythmFieldView.h"
#include "games/RhythmGame.h"
#include "games/RhythmGamesConfig.h"
#include "games/RhythmSteering.h"
#include "games/RhythmTrack.h"
#include "games/RhythmTrackPanel.h"
#include "tests/support/TestWorld.h"

namespace Gigglewick::Testing {
namespace {
using Engine::Vector3;

constexpr int kW = 270;
constexpr int kH = 480;

/// The authored game on the first authored track, steered towards the next panel as a good
/// player would; the field samples its trail every frame.
class RhythmFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<Engine::Testing::TestWorld>();
        Engine::Screen::SetSize(540, 960);
        auto config = Engine::ConfigAsset::Load<RhythmGamesConfig>("config/RhythmGamesConfig.json");
        ASSERT_TRUE(config);
        object = Engine::Prefab::Instantiate("templates/rhythm/RhythmGame.json", nullptr);
        ASSERT_NE(object, nullptr);
        game = object->GetComponent<RhythmGame>();
        game->Build(config->Tracks().front(), nullptr, nullptr);
        Step(30);
        ASSERT_TRUE(game->Inited());
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (game->Inited() && !game->Stopped()) {
                game->MoveBall(SteeringDrag(*game, 540.0f));
            }
            world->Frames(1);
            field.Advance(*game);
        }
    }
    /// Where a world point lands in a kW × kH picture of the field's camera.
    Engine::Vector2 OnScreen(Vector3 p) {
        const Engine::Camera3D& cam = field.BuildScene(*game).camera;
        const Engine::Matrix4x4 vp =
            Engine::Matrix4x4::Perspective(cam.fovY, static_cast<float>(kW) / kH, cam.zNear,
                                           cam.zFar) *
            Engine::Matrix4x4::LookAt(cam.position, cam.target, cam.up);
        const Engine::Vector4 c = vp.MultiplyPoint4(p);
        return {(c.x / c.w * 0.5f + 0.5f) * kW, (0.5f - c.y / c.w * 0.5f) * kH};
    }
    /// The centre of the ball's yellow in the picture; x < 0 when there is none.
    static Engine::Vector2 BallCentre(const Engine::RgbaTexture& t) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < t.height; ++y) {
            for (int x = 0; x < t.width; ++x) {
                const uint8_t* p = t.At(x, y);
                if (p[0] > 200 && p[1] > 150 && p[2] < 110 && p[1] - p[2] > 80) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        return n ? Engine::Vector2{static_cast<float>(sx / n), static_cast<float>(sy / n)}
                 : Engine::Vector2{-1, -1};
    }

    std::unique_ptr<Engine::Testing::TestWorld> world;
    Engine::GameObject* object = nullptr;
    RhythmGame* game = nullptr;
    RhythmField field;
};

TEST_F(RhythmFieldTest, MidRunFrameIsOpaqueAndTheSameBytesOnAnyNumberOfThreads) {
    Step(100);
    ASSERT_TRUE(game->Started());
    Engine::RgbaTexture alone;
    field.Render(*game, alone, kW, kH);
    int opaque = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            opaque += alone.Alpha(x, y) == 255;
        }
    }
    EXPECT_EQ(opaque, kW * kH);  // the sky is behind everything
    for (int workers : {1, 3, 6}) {
        Engine::IconRenderPool pool(workers);
        for (int round = 0; round < 2; ++round) {
            Engine::RgbaTexture shared;
            field.Render(*game, shared, kW, kH, &pool);
            EXPECT_EQ(shared.pixels, alone.pixels) << workers << " workers";
        }
    }
}

TEST_F(RhythmFieldTest, TheCameraFollowsTheBallDownTheTrack) {
    Step(20);
    Engine::RgbaTexture early;
    field.Render(*game, early, kW, kH);
    const float earlyZ = game->ball->Position().z;
    const float earlyCamera = field.BuildScene(*game).camera.position.z;
    Step(300);  // some ten panels on
    ASSERT_FALSE(game->Stopped());
    Engine::RgbaTexture late;
    field.Render(*game, late, kW, kH);
    const float lateZ = game->ball->Position().z;
    const float lateCamera = field.BuildScene(*game).camera.position.z;
    ASSERT_GT(lateZ - earlyZ, 30);
    EXPECT_NEAR(lateCamera - earlyCamera, lateZ - earlyZ, 1e-3);
    // So the ball stays in the same part of the picture (its height in the jump aside).
    const Engine::Vector2 a = BallCentre(early), b = BallCentre(late);
    ASSERT_GE(a.x, 0);
    ASSERT_GE(b.x, 0);
    EXPECT_NEAR(a.y, b.y, kH * 0.12f);
    EXPECT_NEAR(a.x, OnScreen(game->ball->Position()).x, kW * 0.5f);
    EXPECT_NEAR(b.x, OnScreen(game->ball->Position()).x, 6);
}

TEST_F(RhythmFieldTest, AllPanelsDrawInOnePassEachWithItsOwnTransform) {
    // Mid-rise: the panels ahead are at different heights and scales, the far ones hidden.
    Step(33);
    const RhythmTrack& track = *game->Track();
    const Engine::Scene3D& scene = field.BuildScene(*game);
    int baked = 0;
    const Engine::SceneMesh* panels = nullptr;
    for (const Engine::SceneMesh& m : scene.meshes) {
        if (!m.segments.empty()) {
            ++baked;
            panels = &m;
        }
    }
    ASSERT_EQ(baked, 1);  // one mesh for the start platform and every panel
    ASSERT_EQ(panels->bones.size(), track.Panels().size() + 1);
    ASSERT_EQ(field.PanelSegments().size(), 2 * panels->bones.size());
    std::vector<float> scales;
    for (size_t i = 0; i < track.Panels().size(); ++i) {
        const Engine::Transform& t = track.Panels()[i]->GetGameObject().GetTransform();
        const Engine::Matrix4x4 own = t.LocalToWorld();
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                ASSERT_EQ(panels->bones[i + 1].m[c][r], own.m[c][r]) << "panel " << i;
            }
        }
        scales.push_back(t.LocalScale().y);
    }
    // Some panels are in place, some hidden, so the transforms really differ.
    EXPECT_EQ(*std::max_element(scales.begin(), scales.end()) > 0.9f, true);
    EXPECT_EQ(*std::min_element(scales.begin(), scales.end()), 0.0f);

    // Drawing the baked mesh is drawing each panel alone at its own transform.
    Engine::RgbaTexture together;
    Engine::SceneRenderer::Render(scene, together, kW, kH);
    Engine::Scene3D apart = scene;
    apart.meshes.clear();
    std::vector<Engine::Mesh> parts;
    parts.reserve(field.PanelSegments().size());
    for (const Engine::SceneMesh& m : scene.meshes) {
        if (m.segments.empty()) {
            apart.meshes.push_back(m);
            continue;
        }
        for (const Engine::SceneSegment& seg : m.segments) {
            Engine::Mesh part;
            for (uint32_t v = 0; v < seg.vertexCount; ++v) {
                part.AddVertex(m.mesh->positions[seg.firstVertex + v],
                               m.mesh->normals[seg.firstVertex + v]);
            }
            for (size_t k = 0; k < m.mesh->indices.size(); ++k) {
                const uint32_t index = m.mesh->indices[k];
                if (index >= seg.firstVertex && index < seg.firstVertex + seg.vertexCount) {
                    part.indices.push_back(index - seg.firstVertex);
                }
            }
            parts.push_back(std::move(part));
            apart.meshes.push_back(Engine::SceneMesh::Plain(parts.back(), m.bones[seg.bone],
                                                            m.materials[seg.material]));
        }
    }
    Engine::RgbaTexture separately;
    Engine::SceneRenderer::Render(apart, separately, kW, kH);
    EXPECT_EQ(together.pixels, separately.pixels);
}

TEST_F(RhythmFieldTest, TheGlowRimTakesTheGlowMaterialAndTheSlabTheBase) {
    Step(60);
    const RhythmTrack& track = *game->Track();
    // The panel after the one the ball jumps to: risen, in view, not behind the ball.
    size_t next = 0;
    while (track.Panels()[next].Get() != game->Target()) {
        ++next;
    }
    const RhythmTrackPanel& panel = *track.Panels()[next + 1];
    // Slot 0 is the glow material, slot 1 the base material, as the track handed them out.
    EXPECT_EQ(panel.Materials()[0]._EmissionColor, track.tileGlowColor);
    EXPECT_EQ(panel.Materials()[1]._BaseColor, track.tileBaseColor);
    for (const Engine::SceneSegment& seg : field.PanelSegments()) {
        EXPECT_EQ(seg.material, seg.bone * 2 + (&seg - field.PanelSegments().data()) % 2);
    }
    Engine::RgbaTexture t;
    field.Render(*game, t, kW, kH);
    const Vector3 centre = panel.GetGameObject().GetTransform().Position();
    auto colourAt = [&](Vector3 p) {
        const Engine::Vector2 s = OnScreen(p);
        const int x = std::clamp(static_cast<int>(s.x), 0, kW - 1);
        const int y = std::clamp(static_cast<int>(s.y), 0, kH - 1);
        const uint8_t* c = t.At(x, y);
        return Engine::Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
    };
    // The slab's top shows the base colour (teal: green and blue well above red) ...
    const Engine::Color top = colourAt(centre);
    EXPECT_GT(top.g, top.r + 0.2f);
    EXPECT_GT(top.b, top.r + 0.2f);
    // ... and the rim that sticks out in front of it glows in the glow colour (red pink).
    const float rim = (RhythmField::kPanelSize + RhythmField::kGlowSize) / 4;
    const Engine::Color glow =
        colourAt(centre + Vector3{0, -RhythmField::kPanelThickness + 0.06f, -rim});
    EXPECT_GT(glow.r, 0.85f);
    EXPECT_GT(glow.r, glow.g + 0.25f);
}

TEST_F(RhythmFieldTest, TheViewDrawsTheFieldFullSizeWhenTheUiDraws) {
    auto renderer = Engine::Renderer2D::CreateHeadless(540, 960);
    ASSERT_NE(renderer, nullptr);
    Engine::UIRenderer ui(world->runtime(), renderer.get());
    Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* holder = Engine::GameObject::Create("Field", canvas);
    auto* rect = holder->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* view = holder->AddComponent<RhythmFieldView>();
    EXPECT_FALSE(view->RaycastTarget());  // drags go to the play screen

    ASSERT_TRUE(ui.DrawFrame());  // no game yet: nothing drawn, no white box
    EXPECT_EQ(view->Picture().width, 0);
    EXPECT_EQ(renderer->ReadPixels()[4 * (480 * 540 + 270)], 0);

    view->SetGame(game);
    Step(90);
    ASSERT_TRUE(ui.DrawFrame());
    const Engine::RgbaTexture& picture = view->Picture();
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    const std::vector<uint8_t> shot = renderer->ReadPixels();
    int off = 0;
    for (int y = 0; y < 960; y += 37) {
        for (int x = 0; x < 540; x += 29) {
            const uint8_t* p = picture.At(x, y);
            const uint8_t* q = &shot[(static_cast<size_t>(y) * 540 + x) * 4];
            off +=
                std::abs(p[0] - q[0]) > 2 || std::abs(p[1] - q[1]) > 2 || std::abs(p[2] - q[2]) > 2;
        }
    }
    EXPECT_EQ(off, 0);
    // The ball is in it, with its trail sampled while the view was in the scene.
    EXPECT_GE(BallCentre(picture).x, 0);

    view->resolutionScale = 0.5f;
    ASSERT_TRUE(ui.DrawFrame());
    EXPECT_EQ(view->Picture().width, 270);
    EXPECT_EQ(view->Picture().height, 480);
    Engine::DestroyImmediate(canvas);
}

}  // namespace
}  // namespace Gigglewick::Testing
