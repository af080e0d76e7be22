#include "engine/render/Renderer2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "LogCapture.h"
#include "RenderTestSupport.h"

namespace Engine::Testing {
namespace {

using Renderer2DTest = HeadlessScreen;

TEST_F(Renderer2DTest, TintedQuadModulatesColourAndAlpha) {
    auto white = Solid(4, 4, {255, 255, 255, 255});
    QuadParams q;
    q.destination = {8, 8, 16, 16};
    q.tint = {1, 0.5f, 0, 0.5f};
    renderer->DrawQuad(*white, q);
    EXPECT_TRUE(Near(Pixel(15, 15), {128, 64, 0, 255}));
    EXPECT_TRUE(Near(Pixel(8, 8), {128, 64, 0, 255}));
    EXPECT_TRUE(Near(Pixel(24, 24), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(7, 15), {0, 0, 0, 255}, 0));
}

TEST_F(Renderer2DTest, SourceRectPicksTexels) {
    const uint8_t texels[] = {255, 0, 0, 255, 0, 0, 255, 255};  // red | blue
    auto t = renderer->CreateTexture(2, 1, AlphaMode::Straight, texels);
    QuadParams q;
    q.destination = {0, 0, 10, 10};
    q.source = {1, 0, 1, 1};
    renderer->DrawQuad(*t, q);
    EXPECT_TRUE(Near(Pixel(5, 5), {0, 0, 255, 255}, 0));
}

TEST_F(Renderer2DTest, RotationTurnsAboutThePivot) {
    auto white = Solid(4, 4, {255, 255, 255, 255});
    QuadParams q;
    q.destination = {20, 30, 20, 4};
    q.pivot = {0, 0.5f};
    q.rotation = 90;  // clockwise on screen: the bar now hangs down from (20, 32)
    renderer->DrawQuad(*white, q);
    EXPECT_TRUE(Near(Pixel(20, 45), {255, 255, 255, 255}, 8));
    EXPECT_TRUE(Near(Pixel(35, 32), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(20, 26), {0, 0, 0, 255}, 0));
}

// A 12 x 12 panel with 4-texel borders: red corners, green edges, blue middle.
std::shared_ptr<Texture> SlicedPanel(Renderer2D& renderer) {
    std::vector<uint8_t> texels(12 * 12 * 4);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            int edges = (x < 4 || x >= 8 ? 1 : 0) + (y < 4 || y >= 8 ? 1 : 0);
            uint8_t* p = &texels[(y * 12 + x) * 4];
            p[0] = edges == 2 ? 255 : 0;
            p[1] = edges == 1 ? 255 : 0;
            p[2] = edges == 0 ? 255 : 0;
            p[3] = 255;
        }
    }
    return renderer.CreateTexture(12, 12, AlphaMode::Straight, texels.data());
}

TEST_F(Renderer2DTest, SlicedCornersKeepTheirSize) {
    auto panel = SlicedPanel(*renderer);
    QuadParams q;
    q.destination = {2, 2, 50, 30};
    renderer->DrawSliced(*panel, q, {4, 4, 4, 4});
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    // Corners are 4 x 4 pixels in every corner, not stretched with the panel.
    EXPECT_TRUE(Near(Pixel(2, 2), red));
    EXPECT_TRUE(Near(Pixel(5, 5), red));
    EXPECT_TRUE(Near(Pixel(48, 28), red));
    EXPECT_TRUE(Near(Pixel(51, 31), red));
    EXPECT_TRUE(Near(Pixel(7, 7), blue));
    EXPECT_TRUE(Near(Pixel(46, 26), blue));
    // Edges stretch along one axis only.
    EXPECT_TRUE(Near(Pixel(27, 3), green));
    EXPECT_TRUE(Near(Pixel(3, 17), green));
    EXPECT_TRUE(Near(Pixel(50, 17), green));
    EXPECT_TRUE(Near(Pixel(27, 17), blue));
    EXPECT_TRUE(Near(Pixel(52, 17), {0, 0, 0, 255}, 0));
}

TEST_F(Renderer2DTest, SlicedBordersScaleAndShrinkToFit) {
    auto panel = SlicedPanel(*renderer);
    QuadParams q;
    q.destination = {0, 0, 40, 40};
    renderer->DrawSliced(*panel, q, {4, 4, 4, 4}, 2.0f);  // 8-pixel corners
    EXPECT_TRUE(Near(Pixel(6, 6), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(9, 9), {0, 0, 255, 255}));
    renderer->Clear(Color::Black());
    q.destination = {0, 0, 6, 6};  // smaller than two borders: corners take 3 pixels each
    renderer->DrawSliced(*panel, q, {4, 4, 4, 4});
    Reread();
    EXPECT_TRUE(Near(Pixel(1, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(4, 4), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(7, 7), {0, 0, 0, 255}, 0));
}

TEST_F(Renderer2DTest, AFlippedSlicedPanelIsMirroredAsAWhole) {
    // White panel, one corner marked: the upper-left one red.
    std::vector<uint8_t> texels(12 * 12 * 4, 255);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            texels[(y * 12 + x) * 4 + 1] = texels[(y * 12 + x) * 4 + 2] = 0;
        }
    }
    auto panel = renderer->CreateTexture(12, 12, AlphaMode::Straight, texels.data());
    const Rgba red{255, 0, 0, 255}, white{255, 255, 255, 255};
    struct Case {
        bool flipX, flipY;
        int x, y;  // where the red corner goes
    };
    for (const Case c : {Case{false, false, 3, 3}, Case{true, false, 48, 3},
                         Case{false, true, 3, 28}, Case{true, true, 48, 28}}) {
        renderer->Clear(Color::Black());
        QuadParams q;
        q.destination = {2, 2, 50, 30};
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        renderer->DrawSliced(*panel, q, {4, 4, 4, 4});
        Reread();
        EXPECT_TRUE(Near(Pixel(c.x, c.y), red)) << c.flipX << c.flipY;
        EXPECT_TRUE(Near(Pixel(c.x == 3 ? 48 : 3, c.y), white)) << c.flipX << c.flipY;
    }
}

TEST_F(Renderer2DTest, ASlicedPanelAtFractionsHasNoSeams) {
    auto white = Solid(12, 12, {255, 255, 255, 255});
    QuadParams q;
    q.destination = {2.4f, 2.6f, 47.3f, 29.45f};  // a scale tween's in-between
    renderer->DrawSliced(*white, q, {4, 4, 4, 4});
    for (int x = 3; x <= 48; ++x) {
        ASSERT_TRUE(Near(Pixel(x, 17), {255, 255, 255, 255}, 6)) << x;
    }
    for (int y = 4; y <= 31; ++y) {
        ASSERT_TRUE(Near(Pixel(25, y), {255, 255, 255, 255}, 6)) << y;
    }
}

TEST_F(Renderer2DTest, RotatedSlicedPanelHasNoSeams) {
    auto panel = SlicedPanel(*renderer);
    auto white = Solid(12, 12, {255, 255, 255, 255});
    QuadParams q;
    q.destination = {7, 22, 50, 20};
    q.rotation = 15;
    renderer->DrawSliced(*white, q, {4, 4, 4, 4});
    // Along both mid-lines of the panel, across the seams between its pieces (4 pixels in
    // from each side), every pixel is fully covered.
    const float c = std::cos(15 * kDeg2Rad), s = std::sin(15 * kDeg2Rad);
    auto covered = [&](float along, float across) {
        int x = static_cast<int>(std::lround(32 + along * c - across * s));
        int y = static_cast<int>(std::lround(32 + along * s + across * c));
        return Near(Pixel(x, y), {255, 255, 255, 255}, 6) << " at " << x << ", " << y;
    };
    for (float t = -23; t <= 23; t += 0.5f) {
        ASSERT_TRUE(covered(t, 0));
    }
    for (float t = -8; t <= 8; t += 0.5f) {
        ASSERT_TRUE(covered(0, t));
    }
    // The pieces still land where they belong: the corners turn with the panel.
    renderer->Clear(Color::Black());
    q.rotation = 90;  // now 20 wide and 50 high about (32, 32)
    renderer->DrawSliced(*panel, q, {4, 4, 4, 4});
    Reread();
    EXPECT_TRUE(Near(Pixel(40, 9), {255, 0, 0, 255}, 40));   // a corner, at the top right
    EXPECT_TRUE(Near(Pixel(32, 32), {0, 0, 255, 255}, 8));   // the middle
    EXPECT_TRUE(Near(Pixel(40, 32), {0, 255, 0, 255}, 40));  // an edge
}

TEST_F(Renderer2DTest, ClipRectsNestAndPop) {
    renderer->PushClip({10, 10, 20, 20});
    renderer->PushClip({0, 0, 15, 15});
    EXPECT_EQ(renderer->CurrentClip(), (Rect{10, 10, 5, 5}));
    renderer->FillRect({0, 0, 64, 64}, {1, 0, 0, 1});
    renderer->PopClip();
    renderer->FillRect({0, 0, 64, 64}, {0, 1, 0, 0.5f});
    renderer->PopClip();
    auto white = Solid(2, 2, {255, 255, 255, 255});
    QuadParams q;
    q.destination = {50, 50, 10, 10};
    renderer->PushClip({0, 0, 40, 40});
    renderer->DrawQuad(*white, q);  // wholly outside: culled
    renderer->PopClip();
    EXPECT_EQ(renderer->Stats().culled, 1);

    EXPECT_TRUE(Near(Pixel(12, 12), {128, 128, 0, 255}));  // inside both
    EXPECT_TRUE(Near(Pixel(20, 20), {0, 128, 0, 255}));    // outer only
    EXPECT_TRUE(Near(Pixel(9, 9), {0, 0, 0, 255}, 0));     // outside both
    EXPECT_TRUE(Near(Pixel(30, 30), {0, 0, 0, 255}, 0));   // clip's right/bottom edge excluded
}

TEST_F(Renderer2DTest, EmptyClipDrawsNothing) {
    renderer->PushClip({10, 10, 5, 5});
    renderer->PushClip({20, 20, 5, 5});
    renderer->FillRect({0, 0, 64, 64}, {1, 1, 1, 1});
    renderer->PopClip();
    renderer->PopClip();
    EXPECT_TRUE(Near(Pixel(12, 12), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(22, 22), {0, 0, 0, 255}, 0));
}

// A soft edge drawn into a render target and composited onto white must stay white: with
// straight-alpha blending of the target it would come out grey (a dark fringe).
TEST_F(Renderer2DTest, RenderTargetEdgesHaveNoDarkFringe) {
    auto target = renderer->CreateRenderTarget(16, 16);
    ASSERT_NE(target, nullptr);
    auto halfWhite = Solid(4, 4, {255, 255, 255, 128});
    renderer->PushRenderTarget(*target);
    QuadParams inner;
    inner.destination = {0, 0, 16, 16};
    renderer->DrawQuad(*halfWhite, inner);
    renderer->PopRenderTarget();

    renderer->Clear(Color::White());
    QuadParams q;
    q.destination = {0, 0, 16, 16};
    renderer->DrawQuad(*target, q);
    // Over black the same target gives half grey: its alpha is kept, not lost.
    renderer->FillRect({20, 0, 16, 16}, Color::Black());
    q.destination = {20, 0, 16, 16};
    renderer->DrawQuad(*target, q);
    EXPECT_TRUE(Near(Pixel(8, 8), {255, 255, 255, 255}, 2));
    EXPECT_TRUE(Near(Pixel(28, 8), {128, 128, 128, 255}, 3));
}

TEST_F(Renderer2DTest, PremultipliedBuffersBlendWithoutFringeAndFade) {
    // Half-covered white, premultiplied, as the model-icon rasteriser writes it.
    auto icon = Solid(4, 4, {128, 128, 128, 128}, AlphaMode::Premultiplied);
    renderer->Clear(Color::White());
    QuadParams q;
    q.destination = {0, 0, 8, 8};
    renderer->DrawQuad(*icon, q);
    // A faded opaque premultiplied texel must darken with its alpha, not stay bright.
    auto opaque = Solid(4, 4, {255, 255, 255, 255}, AlphaMode::Premultiplied);
    renderer->FillRect({10, 0, 8, 8}, Color::Black());
    q.destination = {10, 0, 8, 8};
    q.tint = {1, 1, 1, 0.5f};
    renderer->DrawQuad(*opaque, q);
    EXPECT_TRUE(Near(Pixel(4, 4), {255, 255, 255, 255}, 2));
    EXPECT_TRUE(Near(Pixel(14, 4), {128, 128, 128, 255}, 3));

    // An update each frame replaces the texels.
    std::vector<uint8_t> red(4 * 4 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    ASSERT_TRUE(renderer->UpdateTexture(*icon, red.data()));
    q.destination = {20, 0, 8, 8};
    q.tint = Color::White();
    renderer->DrawQuad(*icon, q);
    Reread();
    EXPECT_TRUE(Near(Pixel(24, 4), {255, 0, 0, 255}, 0));
}

TEST_F(Renderer2DTest, SavePngWritesTheScreen) {
    renderer->FillRect({0, 0, 32, 64}, {0, 0, 1, 1});
    auto path = std::filesystem::temp_directory_path() /
                ("gw_render_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer->SavePNG(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(p[2], 255);         // (0, 0) is blue
    EXPECT_EQ(p[40 * 4 + 2], 0);  // (40, 0) is black
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
}

TEST_F(Renderer2DTest, WhiteTextureMakesRotatedSolidRects) {
    QuadParams q;
    q.destination = {22, 12, 20, 40};
    q.rotation = 90;  // now 40 wide and 20 high about the centre (32, 32)
    q.tint = {0, 1, 1, 1};
    renderer->DrawQuad(renderer->White(), q);
    EXPECT_TRUE(Near(Pixel(15, 32), {0, 255, 255, 255}, 8));
    EXPECT_TRUE(Near(Pixel(32, 18), {0, 0, 0, 255}, 0));
}

TEST_F(Renderer2DTest, TexturesOfAnotherRendererAreSkipped) {
    auto other = Renderer2D::CreateHeadless(8, 8);
    const uint8_t white[4] = {255, 255, 255, 255};
    auto foreign = other->CreateTexture(1, 1, AlphaMode::Straight, white);
    EXPECT_FALSE(renderer->Owns(*foreign));
    EXPECT_TRUE(other->Owns(*foreign));
    LogCapture log;
    QuadParams q;
    q.destination = {0, 0, 64, 64};
    renderer->DrawQuad(*foreign, q);
    other.reset();
    renderer->DrawQuad(*foreign, q);  // its renderer is gone too
    EXPECT_EQ(log.Errors("another renderer"), 2);
    EXPECT_TRUE(Near(Pixel(5, 5), {0, 0, 0, 255}, 0));
}

TEST_F(Renderer2DTest, TexturesOutlivingTheRendererAreInert) {
    auto t = Solid(2, 2, {255, 255, 255, 255});
    renderer.reset();
    EXPECT_EQ(t->Width(), 2);
    t.reset();  // must not touch the freed SDL renderer (ASan would report it)
}

}  // namespace
}  // namespace Engine::Testing
