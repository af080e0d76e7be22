/*
 * Renders small scenes and mostly compares pictures byte for byte, drawing the same content along
 * two paths that must agree: in one pass and in bands, as a scene and as an icon, as one combined
 * mesh and as separate ones, after other pictures and with a fresh rasterizer. The emission test
 * instead checks chosen pixels against computed colours. A scene mesh refers to its geometry by
 * pointer, so the geometry has to outlive the rendering.
 */
#include "engine/render3d/SceneRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render3d/IconRasterizer.h"
#include "engine/render3d/IconRenderPool.h"
#include "engine/render3d/IconRenderer.h"
#include "engine/render3d/ModelLoader.h"
#include "engine/render3d/Primitives.h"

using namespace Engine;

namespace {

Matrix4x4 At(Vector3 p, Vector3 scale = Vector3::One()) {
    return Matrix4x4::TRS(p, Quaternion::Identity(), scale);
}

// At the origin, 6 units away, the 30 degree view reaches 6 * tan(15 degrees), about 1.6 units, up
// and down. Moving the camera shifts the pixels that the tests below read.
Camera3D FrontCamera() {
    Camera3D cam;
    cam.position = {0, 0, 6};
    cam.target = {0, 0, 0};
    cam.fovY = 30;
    return cam;
}

// A box and a ball in front of a wall, and a slab reaching behind the camera (clipped).
struct BusyScene {
    Mesh box = Primitives::Box({1, 1, 1});
    Mesh ball = Primitives::Sphere(0.7f, 16, 10);
    Mesh wall = Primitives::Box({8, 8, 0.2f});
    Mesh slab = Primitives::Box({0.6f, 0.3f, 12});
    // Declared after the meshes it refers to, so it is destroyed before them. Copying a BusyScene
    // would leave the copy's scene pointing at the first one's meshes.
    Scene3D scene;

    BusyScene() {
        scene.camera = FrontCamera();
        // The wall's front is 7.9 from the camera, where a 97 by 61 picture shows about 3.4 units
        // to either side, so a half width of 4 covers the frame.
        scene.meshes.push_back(SceneMesh::Plain(wall, At({0, 0, -2})));
        scene.meshes.back().material.color = {0.2f, 0.3f, 0.9f};
        scene.meshes.push_back(SceneMesh::Plain(box, At({-0.8f, 0.3f, 0.5f})));
        scene.meshes.back().material.color = {1, 0.4f, 0.1f};
        scene.meshes.push_back(SceneMesh::Plain(ball, At({0.7f, -0.2f, 0})));
        // The slab is 12 long and centred at z = 2, so it runs from -4 to 8 and passes the camera
        // at z = 6.
        scene.meshes.push_back(SceneMesh::Plain(slab, At({0.2f, -1.1f, 2})));
        scene.meshes.back().material.emission = {0.3f, 0, 0.3f, 1};
    }
};

TEST(SceneRenderer, BandsAndThreadsDrawTheSameBytesAsOnePass) {
    BusyScene busy;
    const int w = 97, h = 61;  // odd sizes: bands end mid-triangle and spans end unpaired
    RgbaTexture whole;
    // A band as tall as the picture and no pool: this is the single pass that the others are
    // compared with.
    SceneRenderer::Render(busy.scene, whole, w, h, nullptr, h);
    int opaque = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            opaque += whole.Alpha(x, y) == 255;
        }
    }
    EXPECT_EQ(opaque, w * h);  // the wall fills the picture
    IconRenderPool pool(3);
    // With 61 rows, bands of 7 leave a last one of 5 and bands of 16 a last one of 13.
    for (int rows : {1, 7, 16, 0}) {
        for (IconRenderPool* p : {static_cast<IconRenderPool*>(nullptr), &pool}) {
            RgbaTexture banded;
            SceneRenderer::Render(busy.scene, banded, w, h, p, rows);
            EXPECT_EQ(banded.pixels, whole.pixels) << rows << " rows a band, pool " << !!p;
        }
    }
}

TEST(SceneRenderer, DrawsAModelTheWayItsIconDoes) {
    std::string error;
    auto model = ModelLoader::Parse(
        R"({"camera": {"position": [0, 0, 6], "target": [0, 0, 0], "fov": 30}, "parts": [
            {"name": "a", "primitive": "box", "position": [-0.6, 0.2, 0], "color": [1, 0.5, 0]},
            {"name": "b", "primitive": "box", "position": [0.7, -0.3, 0.5],
             "params": {"size": [0.8, 1.4, 0.5]}, "color": [0.1, 0.6, 1]}]})",
        "test", &error);
    ASSERT_TRUE(model) << error;
    IconInstance icon(model);
    RgbaTexture iconPicture;
    IconRenderer::ForceRender(icon, iconPicture, 90, 70);

    Scene3D scene;
    // Camera and lights are taken from the icon, so the two pictures can differ by the drawing
    // path alone.
    scene.camera = icon.camera;
    scene.topLight = icon.topLight;
    scene.bottomLight = icon.bottomLight;
    scene.ambient = icon.ambient;
    std::vector<Matrix4x4> world;
    icon.WorldMatrices(world);
    for (size_t i = 0; i < model->parts.size(); ++i) {
        scene.meshes.push_back(SceneMesh::Plain(model->meshes[model->parts[i].lods[0]], world[i]));
        scene.meshes.back().material.color = model->parts[i].color;
    }
    RgbaTexture scenePicture;
    SceneRenderer::Render(scene, scenePicture, 90, 70, nullptr, 9);
    EXPECT_EQ(scenePicture.pixels, iconPicture.pixels);
}

TEST(SceneRenderer, ACombinedMeshMovesAndShadesEachPartOnItsOwn) {
    const Mesh box = Primitives::Box({1, 1, 1});
    // Two boxes in one mesh: part 0 is the first box's vertices, part 1 the second's.
    Mesh combined = box;
    // Taken before vertices are added; the second box's indices are shifted by it below to reach
    // its own copies.
    const uint32_t n = static_cast<uint32_t>(box.positions.size());
    for (uint32_t i = 0; i < n; ++i) {
        combined.AddVertex(box.positions[i], box.normals[i]);
    }
    for (uint32_t index : box.indices) {
        combined.indices.push_back(index + n);
    }
    // The numbers are first vertex, vertex count, bone and material. The materials are crossed,
    // part 0 with 1 and part 1 with 0, so that using the bone's number for the material would
    // show.
    const std::vector<SceneSegment> segments{{0, n, 0, 1}, {n, n, 1, 0}};
    const std::vector<SceneMaterial> materials{{{1, 0, 0, 1}, Color::Clear()},
                                               {{0, 0, 0, 1}, {0, 1, 0.5f, 1}}};
    struct Case {
        const char* name;
        std::vector<Matrix4x4> bones;
    };
    const Case cases[] = {
        {"side by side", {At({-1, 0, 0}), At({1, 0.5f, -1})}},
        {"one raised and squashed", {At({-1, 1, 0}, {1, 0.4f, 1}), At({1, -0.5f, 0})}},
        {"one hidden by a zero scale", {At({-1, 0, 0}, {0, 0, 0}), At({1, 0, 0})}},
    };
    for (const Case& c : cases) {
        Scene3D together;
        together.camera = FrontCamera();
        SceneMesh mesh;
        mesh.mesh = &combined;
        mesh.segments = segments;
        mesh.bones = c.bones;
        mesh.materials = materials;
        together.meshes.push_back(mesh);

        Scene3D apart;
        apart.camera = FrontCamera();
        apart.meshes.push_back(SceneMesh::Plain(box, c.bones[0], materials[1]));
        apart.meshes.push_back(SceneMesh::Plain(box, c.bones[1], materials[0]));

        RgbaTexture a, b;
        SceneRenderer::Render(together, a, 80, 60);
        SceneRenderer::Render(apart, b, 80, 60);
        EXPECT_EQ(a.pixels, b.pixels) << c.name;
    }
}

TEST(SceneRenderer, EmissionGlowsInItsOwnColourWithoutLight) {
    const Mesh box = Primitives::Box({2, 2, 2});
    Scene3D scene;
    scene.camera = FrontCamera();
    scene.ambient = Color::Black();
    scene.topLight.intensity = 0;
    scene.bottomLight.intensity = 0;
    scene.meshes.push_back(SceneMesh::Plain(box, At({-1.2f, 0, 0})));
    scene.meshes.back().material = {{1, 1, 1, 1}, {0.2f, 0.8f, 0.4f, 1}};
    scene.meshes.push_back(SceneMesh::Plain(box, At({1.2f, 0, 0})));
    scene.meshes.back().material = {{1, 1, 1, 1}, Color::Clear()};
    RgbaTexture t;
    SceneRenderer::Render(scene, t, 80, 60);
    // The front faces are 5 units away, at about 22 pixels a unit, so the left box ends near x =
    // 35 and the right one starts near 44; 22 and 58 lie well inside. Without light the emission
    // is the whole colour: 0.2, 0.8 and 0.4 of 255 are 51, 204 and 102.
    const uint8_t* glow = t.At(22, 30);
    EXPECT_NEAR(glow[0], 51, 1);
    EXPECT_NEAR(glow[1], 204, 1);
    EXPECT_NEAR(glow[2], 102, 1);
    EXPECT_EQ(glow[3], 255);
    const uint8_t* dark = t.At(58, 30);
    EXPECT_EQ(dark[0] + dark[1] + dark[2], 0);
    // A surface with neither light nor emission is black yet still opaque.
    EXPECT_EQ(dark[3], 255);
}

}  // namespace

namespace {

TEST(SceneRenderer, ShapesRunningOffTheRightEdgeLeaveTheNextRowAlone) {
    // Each row's pixel pairs may step one pixel past the right edge, where such a shape is
    // still inside; that must not land on the first pixel of the row below, nor stay behind
    // for the next picture.
    const Mesh box = Primitives::Box({1.5f, 3, 1});
    const Mesh wall = Primitives::Box({20, 20, 0.2f});
    Scene3D scene;
    scene.camera = FrontCamera();
    scene.meshes.push_back(SceneMesh::Plain(wall, At({0, 0, -3}), {{0, 0, 1, 1}}));
    scene.meshes.push_back(SceneMesh::Plain(box, At({2, 0, 0}), {{1, 0, 0, 1}}));
    Scene3D wallOnly;
    wallOnly.camera = scene.camera;
    wallOnly.meshes.push_back(scene.meshes[0]);
    // One odd and one even width, since a row walked in pixel pairs ends differently in each.
    for (int w : {63, 64}) {
        RgbaTexture t, plain;
        SceneRenderer::Render(scene, t, w, 48);
        SceneRenderer::Render(wallOnly, plain, w, 48);
        EXPECT_GT(t.At(w - 1, 24)[0], 200) << w << " px wide";  // the box reaches the edge
        int spilled = 0;
        for (int y = 0; y < t.height; ++y) {
            // Red alone is enough: the box is red and the wall pure blue, so a stray box pixel in
            // column 0 changes it.
            spilled += t.At(0, y)[0] != plain.At(0, y)[0];
        }
        EXPECT_EQ(spilled, 0) << w << " px wide";
        RgbaTexture next;
        // Five columns wider, this picture takes in columns that lay past the edge before, so
        // anything the box left there would show against the fresh rasterizer's result.
        SceneRenderer::Render(wallOnly, next, w + 5, 48);
        IconRasterizer fresh;
        IconRasterizer::PreparedScene prepared;
        fresh.PrepareScene(wallOnly, w + 5, 48, 16, prepared);
        RgbaTexture clean;
        clean.Resize(w + 5, 48);
        fresh.RenderRows(prepared, clean, 0, 48);
        EXPECT_EQ(next.pixels, clean.pixels) << w << " px wide, then wider";
    }
}

}  // namespace
