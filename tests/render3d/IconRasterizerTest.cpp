#include "engine/render3d/IconRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/render3d/IconRenderPool.h"
#include "engine/render3d/IconRenderer.h"
#include "engine/render3d/ModelLoader.h"

using namespace Engine;

namespace {

std::shared_ptr<const Model> Parse(const std::string& json) {
    std::string error;
    auto model = ModelLoader::Parse(json, "test", &error);
    EXPECT_TRUE(model) << error;
    return model;
}

// Camera on +Z looking at the origin; a part list goes in `parts`.
std::string Scene(const std::string& parts, const std::string& extra = "") {
    return R"({"camera": {"position": [0, 0, 6], "target": [0, 0, 0], "fov": 30}, "parts": [)" +
           parts + "]" + extra + "}";
}

struct Rgba {
    int r, g, b, a;
};

Rgba Pixel(const RgbaTexture& t, int x, int y) {
    const uint8_t* p = t.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

class DepthBits : public testing::TestWithParam<int> {};

TEST_P(DepthBits, NearBoxHidesFarBoxWhateverTheDrawOrder) {
    // The far box is listed last, so it is drawn after the near one and must lose the depth test.
    const char* near = R"({"name": "near", "primitive": "box", "position": [0, 0, 1],
                          "params": {"size": [1, 1, 0.2]}, "color": [1, 0, 0]})";
    const char* far = R"({"name": "far", "primitive": "box", "position": [0, 0, -1],
                         "params": {"size": [2.5, 2.5, 0.2]}, "color": [0, 0, 1]})";
    for (bool nearFirst : {true, false}) {
        auto model =
            Parse(Scene(nearFirst ? std::string(near) + "," + far : std::string(far) + "," + near));
        IconInstance icon(model);
        icon.ambient = Color::White();
        RgbaTexture tex;
        tex.depthBits = GetParam();
        IconRenderer::Render(icon, tex, 64, 64);
        Rgba centre = Pixel(tex, 32, 32);
        EXPECT_GT(centre.r, 200) << "near first " << nearFirst;
        EXPECT_LT(centre.b, 40) << "near first " << nearFirst;
        Rgba side = Pixel(tex, 32, 14);  // outside the near box, inside the far one
        EXPECT_GT(side.b, 200);
        EXPECT_LT(side.r, 40);
        EXPECT_EQ(Pixel(tex, 0, 0).a, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(All, DepthBits, testing::Values(16, 24, 32));

TEST(IconRasterizer, DepthSurvivesCloseSurfacesAt24Bits) {
    // Two faces 0.002 apart at the middle of the depth range: 16 bits may merge them, 24 must not.
    auto model = Parse(Scene(R"({"name": "a", "primitive": "box", "position": [0, 0, 0.001],
                                  "params": {"size": [1, 1, 0.01]}, "color": [1, 0, 0]},
                                 {"name": "b", "primitive": "box", "position": [0, 0, -0.001],
                                  "params": {"size": [2, 2, 0.01]}, "color": [0, 0, 1]})"));
    IconInstance icon(model);
    RgbaTexture tex;
    tex.depthBits = 24;
    IconRenderer::Render(icon, tex, 48, 48);
    Rgba centre = Pixel(tex, 24, 24);
    EXPECT_GT(centre.r, centre.b);
}

const char* kBall = R"({"name": "ball", "primitive": "sphere", "params": {"radius": 1,
                        "segments": 20, "rings": 12}, "color": "#33AAFF"})";

TEST(IconRasterizer, SilhouetteEdgesAreAntiAliasedAndPremultiplied) {
    auto model = Parse(Scene(kBall));
    IconInstance icon(model);
    RgbaTexture tex;
    IconRenderer::Render(icon, tex, 96, 96);
    int partial = 0, full = 0, empty = 0;
    for (int y = 0; y < tex.height; ++y) {
        for (int x = 0; x < tex.width; ++x) {
            Rgba p = Pixel(tex, x, y);
            ASSERT_LE(std::max({p.r, p.g, p.b}), p.a) << "not premultiplied at " << x << "," << y;
            partial += p.a > 0 && p.a < 255;
            full += p.a == 255;
            empty += p.a == 0;
        }
    }
    EXPECT_GT(full, 0);
    EXPECT_GT(empty, 0);
    // The rim of a disc of ~60 px diameter is ~190 px long; nearly all of it is partly covered.
    EXPECT_GT(partial, 100);
    // Coverage comes in quarters with 4 samples per pixel.
    Rgba rim{};
    for (int x = 0; x < tex.width && rim.a == 0; ++x) {
        Rgba p = Pixel(tex, x, 48);
        if (p.a > 0) {
            rim = p;
        }
    }
    EXPECT_LT(rim.a, 255);
}

TEST(IconRasterizer, SharedEdgesLeaveNoCracks) {
    // Every pixel well inside the ball's outline is covered by exactly adjoining triangles; a
    // crack in the fill rule would show as a pixel with partial alpha.
    auto model = Parse(Scene(kBall));
    IconInstance icon(model);
    RgbaTexture tex;
    IconRenderer::Render(icon, tex, 120, 120);
    int cracks = 0;
    for (int y = 40; y < 80; ++y) {
        for (int x = 40; x < 80; ++x) {
            cracks += Pixel(tex, x, y).a != 255;
        }
    }
    EXPECT_EQ(cracks, 0);
}

TEST(IconRasterizer, SameSceneGivesSameBytesOnAnyThread) {
    auto model = Parse(Scene(std::string(kBall) + R"(, {"name": "ring", "primitive": "torus",
                        "rotation": [60, 0, 0], "params": {"radius": 1.2}, "color": "#FF8800"})"));
    std::vector<IconInstance> icons;
    for (int i = 0; i < 6; ++i) {
        icons.emplace_back(model);
        icons.back().camera.position = {0.3f * i, 0.5f, 6};
    }
    std::vector<RgbaTexture> serial(icons.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        IconRenderer::ForceRender(icons[i], serial[i], 80, 72);
    }
    std::vector<RgbaTexture> again(icons.size());
    IconRasterizer fresh;
    fresh.Render(icons[0], again[0], 80, 72);
    EXPECT_EQ(again[0].pixels, serial[0].pixels);

    IconRenderPool pool(3);
    for (int round = 0; round < 3; ++round) {
        std::vector<RgbaTexture> parallel(icons.size());
        std::vector<IconRenderJob> jobs;
        for (size_t i = 0; i < icons.size(); ++i) {
            jobs.push_back({&icons[i], &parallel[i], 80, 72});
        }
        pool.RenderAll(jobs);
        for (size_t i = 0; i < icons.size(); ++i) {
            EXPECT_TRUE(jobs[i].drawn);
            EXPECT_EQ(parallel[i].pixels, serial[i].pixels) << "icon " << i;
        }
    }
}

TEST(IconRasterizer, OnlyOneRasterizerGrowsForOneBigIconAFrame) {
    // A big live icon among small ones, frame after frame on a pool: whichever thread draws it,
    // only one rasteriser holds room for it (for a good part of it: tall pictures are drawn in
    // bands), so memory stays flat over a long session.
    auto model = Parse(Scene(kBall));
    std::vector<IconInstance> icons;
    for (int i = 0; i < 6; ++i) {
        icons.emplace_back(model);
    }
    std::vector<RgbaTexture> textures(icons.size());
    constexpr int kBig = 700;
    auto bigOnes = [] {
        const auto capacities = IconRenderer::RasterizerCapacities();
        return std::count_if(capacities.begin(), capacities.end(),
                             [](size_t c) { return c >= size_t{kBig} * 100; });
    };
    const auto before = bigOnes();
    IconRenderPool pool(3);
    for (int frame = 0; frame < 300; ++frame) {
        std::vector<IconRenderJob> jobs;
        for (size_t i = 0; i < icons.size(); ++i) {
            const int side = i == 0 ? kBig : 48 + static_cast<int>(i) * 8;
            jobs.push_back({&icons[i], &textures[i], side, side, true});
        }
        pool.RenderAll(jobs);
    }
    EXPECT_EQ(bigOnes(), std::max<std::ptrdiff_t>(before, 1));
}

TEST(IconRasterizer, SizesCanAlternateOnOneRasterizer) {
    auto model = Parse(Scene(kBall));
    IconInstance icon(model);
    const int sizes[][2] = {{64, 64}, {100, 40}, {30, 90}, {64, 64}, {100, 40}};
    IconRasterizer shared;
    for (const auto& size : sizes) {
        RgbaTexture reused, fresh;
        shared.Render(icon, reused, size[0], size[1]);
        IconRasterizer().Render(icon, fresh, size[0], size[1]);
        EXPECT_EQ(reused.pixels, fresh.pixels) << size[0] << "x" << size[1];
    }
}

TEST(IconRasterizer, UnchangedSceneIsNotDrawnAgain) {
    auto model = Parse(Scene(kBall, R"(, "parameters": [], "states": [{"name": "Rest",
        "clip": {"length": 1, "tracks": [{"part": "ball", "position": [[0, 0, 0, 0], [1, 0, 1, 0]]}]}}])"));
    IconInstance icon(model);
    RgbaTexture tex;
    EXPECT_TRUE(IconRenderer::Render(icon, tex, 32, 32));
    EXPECT_FALSE(IconRenderer::Render(icon, tex, 32, 32));
    icon.SetLightColors(Color{0, 1, 0}, Color::White());
    EXPECT_TRUE(IconRenderer::Render(icon, tex, 32, 32));
    icon.Advance(0.25f);
    EXPECT_TRUE(IconRenderer::Render(icon, tex, 32, 32));
    EXPECT_TRUE(IconRenderer::Render(icon, tex, 40, 32));
}

TEST(IconRasterizer, LightColoursTintTheModel) {
    auto model =
        Parse(Scene(R"({"name": "b", "primitive": "box", "params": {"size": [2, 2, 0.1]}})",
                    R"(, "ambient": [0, 0, 0],
                               "topLight": {"direction": [0, 0, -1], "intensity": 1},
                               "bottomLight": {"direction": [0, 0, -1], "intensity": 0})"));
    IconInstance icon(model);
    icon.SetLightColors(Color::White(), Color{0, 1, 0});
    RgbaTexture tex;
    IconRenderer::Render(icon, tex, 32, 32);
    Rgba c = Pixel(tex, 16, 16);
    EXPECT_GT(c.g, 200);
    EXPECT_EQ(c.r, c.b);
    EXPECT_LT(c.r, 120);  // only the soft highlight, which takes the light's colour too
}

TEST(IconRasterizer, GeometryThroughTheCameraIsClippedNotSmeared) {
    // The camera sits inside a large box: its far inside faces are culled as back faces, the
    // near ones cross the near plane. Nothing may wrap around to cover the whole picture.
    auto model = Parse(Scene(R"({"name": "wall", "primitive": "box", "position": [0, 0, 5.8],
                                  "params": {"size": [0.4, 0.4, 1]}, "color": [1, 0, 0]},
                                 {"name": "ball", "primitive": "sphere", "params": {"radius": 0.5}})"));
    IconInstance icon(model);
    RgbaTexture tex;
    IconRenderer::Render(icon, tex, 64, 64);
    EXPECT_EQ(Pixel(tex, 2, 2).a, 0);
    EXPECT_EQ(Pixel(tex, 32, 32).a, 255);
}

TEST(IconRasterizer, TextureTakesTheRequestedSizeCutToWholePixels) {
    auto model = Parse(Scene(kBall));
    IconInstance icon(model);
    RgbaTexture tex;
    IconRenderer::Render(icon, tex, Vector2{120.7f, 80.2f});
    EXPECT_EQ(tex.width, 120);
    EXPECT_EQ(tex.height, 80);
    EXPECT_EQ(tex.pixels.size(), 120u * 80u * 4u);
}

}  // namespace

TEST(IconRasterizer, WideAndNarrowKernelsDrawTheSameBytes) {
    if (!IconRasterizer::CpuHasAvx2()) {
        GTEST_SKIP() << "this CPU has no AVX2: only one kernel runs here";
    }
    auto model = Parse(Scene(std::string(kBall) + R"(,
        {"name": "slab", "primitive": "box", "position": [0.4, -0.3, 0.8],
         "rotation": [20, 35, 10], "params": {"size": [1.2, 0.15, 0.6]}, "color": [1, 0.5, 0]})"));
    IconInstance icon(model);
    IconRasterizer wide(true), narrow(false);
    for (int size : {17, 64, 160}) {
        RgbaTexture a, b;
        wide.Render(icon, a, size, size);
        narrow.Render(icon, b, size, size);
        EXPECT_EQ(a.pixels, b.pixels) << size << " px";
    }
}
