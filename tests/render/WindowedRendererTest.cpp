#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "engine/render/Renderer2D.h"

#if defined(__SANITIZE_ADDRESS__)
#define GW_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GW_UNDER_ASAN 1
#endif
#endif

namespace Engine::Testing {
namespace {

// The same frame, drawn by the window's accelerated renderer and by the offscreen software one:
// sliced panels (one turned), tinted and rotated quads, a soft-edged render target, a premultiplied
// buffer and a clip. Returns the read-back picture.
std::vector<uint8_t> DrawReferenceFrame(Renderer2D& r) {
    std::vector<uint8_t> soft(32 * 32 * 4), ramp(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* s = &soft[(y * 32 + x) * 4];
            s[0] = s[1] = s[2] = 255;
            s[3] = static_cast<uint8_t>(x * 8);
            uint8_t* p = &ramp[(y * 32 + x) * 4];
            p[0] = p[3] = static_cast<uint8_t>(x * 8);  // premultiplied red ramp
            p[1] = static_cast<uint8_t>(x * 4);
        }
    }
    auto softTex = r.CreateTexture(32, 32, AlphaMode::Straight, soft.data());
    auto rampTex = r.CreateTexture(32, 32, AlphaMode::Premultiplied, ramp.data());
    auto target = r.CreateRenderTarget(64, 64);
    r.Clear({0.2f, 0.3f, 0.8f, 1});
    r.PushRenderTarget(*target);
    QuadParams inner;
    inner.destination = {0, 0, 64, 64};
    r.DrawQuad(*softTex, inner);
    r.PopRenderTarget();

    QuadParams q;
    q.destination = {8, 8, 120, 60};
    r.DrawSliced(*softTex, q, {8, 8, 8, 8});
    q.destination = {140, 8, 64, 64};
    r.DrawQuad(*target, q);
    q.destination = {140, 80, 64, 64};
    q.tint = {1, 0.5f, 0.5f, 0.5f};
    r.DrawQuad(*target, q);
    q.destination = {8, 80, 96, 96};
    q.tint = Color::White();
    r.DrawQuad(*rampTex, q);
    QuadParams turned;
    turned.destination = {130, 170, 110, 50};
    turned.rotation = 20;
    turned.tint = {1, 0.9f, 0.3f, 1};
    r.DrawSliced(*r.CreateTexture(32, 32, AlphaMode::Straight, soft.data()), turned, {8, 8, 8, 8});
    r.PushClip({8, 190, 100, 40});
    r.FillRect({0, 0, 256, 256}, {0, 1, 0, 0.5f});
    r.PopClip();
    return r.ReadPixels();
}

TEST(WindowedRendererTest, AcceleratedWindowDrawsTheSamePictureAsHeadless) {
#if defined(GW_UNDER_ASAN)
    // The OpenGL driver that SDL loads leaks at unload, which LeakSanitizer reports as ours.
    GTEST_SKIP() << "not under AddressSanitizer";
#endif
    // A window needs no display with the offscreen driver (OpenGL through EGL).
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Mesa would keep its shader cache in the home folder.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    auto window = Renderer2D::CreateWindowed("render test", 256, 256, false);
    if (!window || !window->BlendsPremultiplied() || window->Width() != 256) {
        GTEST_SKIP() << "no accelerated window renderer here";
    }
    auto headless = Renderer2D::CreateHeadless(256, 256);
    ASSERT_NE(headless, nullptr);
    auto a = DrawReferenceFrame(*window);
    auto b = DrawReferenceFrame(*headless);
    ASSERT_EQ(a.size(), b.size());
    double sum = 0;
    size_t far = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (int k = 0; k < 3; ++k) {
            int d = std::abs(a[i + k] - b[i + k]);
            sum += d;
            far += d > 48 ? 1 : 0;
        }
    }
    const double channels = static_cast<double>(a.size() / 4 * 3);
    EXPECT_LT(sum / channels, 1.0);
    // Only edges of turned quads differ much: the software renderer smooths them, GL does not.
    EXPECT_LT(static_cast<double>(far) / channels, 0.002);
    // The render target's soft edge composited with the premultiplied blend mode, not darker:
    // at x = 160 the target holds white at about 31 % coverage over the blue background.
    auto at = [&](int x, int y) { return &a[(static_cast<size_t>(y) * 256 + x) * 4]; };
    EXPECT_NEAR(at(160, 40)[0], 51 + (255 - 51) * 0.31, 8);
}

// Damage-only frames in a window look exactly like whole frames: an unchanged frame presents
// nothing, and a changed icon and a moved panel draw again only around themselves. Both ways of
// keeping the last frame: a kept picture copied to the screen, or the back buffer itself with
// only the changed rectangles handed to a partial presenter.
TEST(WindowedRendererTest, DamageOnlyFramesLookLikeWholeFrames) {
#if defined(GW_UNDER_ASAN)
    GTEST_SKIP() << "not under AddressSanitizer";
#endif
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    for (const bool partial : {false, true}) {
        SCOPED_TRACE(partial ? "partial presenter" : "kept picture");
        auto window = Renderer2D::CreateWindowed("damage test", 256, 256, false);
        if (!window || !window->BlendsPremultiplied() || window->Width() != 256) {
            GTEST_SKIP() << "no accelerated window renderer here";
        }
        std::vector<std::vector<RectInt>> presented;
        if (partial) {
            window->SetPartialPresent(
                [&](const std::vector<RectInt>& rects) { presented.push_back(rects); });
        }
        auto shownPixels = [&] {
            long long sum = 0;
            for (const RectInt& r : presented.back()) {
                sum += static_cast<long long>(r.w) * r.h;
            }
            return sum;
        };
        std::vector<uint8_t> soft(32 * 32 * 4), icon(16 * 16 * 4);
        for (size_t i = 0; i < soft.size(); i += 4) {
            soft[i] = soft[i + 1] = soft[i + 2] = 255;
            soft[i + 3] = static_cast<uint8_t>((i / 4) % 32 * 8);
        }
        auto panel = window->CreateTexture(32, 32, AlphaMode::Straight, soft.data());
        auto picture = window->CreateTexture(16, 16, AlphaMode::Premultiplied, icon.data());
        // A picture that fills a corner of its quad, shown four times its size.
        auto dot = window->CreateTexture(16, 16, AlphaMode::Premultiplied, icon.data());
        auto paintDot = [&](int x) {
            std::vector<uint8_t> texels(16 * 16 * 4);
            for (int y = 6; y < 9; ++y) {
                for (int i = x; i < x + 3; ++i) {
                    uint8_t* t = &texels[static_cast<size_t>(y * 16 + i) * 4];
                    t[1] = t[3] = 255;
                }
            }
            window->UpdateTexture(*dot, texels.data());
        };
        auto paint = [&](uint8_t red) {
            for (size_t i = 0; i < icon.size(); i += 4) {
                icon[i] = red;
                icon[i + 3] = 255;
            }
            window->UpdateTexture(*picture, icon.data());
        };
        auto frame = [&](float panelX) {
            window->Clear({0.2f, 0.3f, 0.8f, 1});
            QuadParams q;
            q.destination = {panelX, 20, 100, 60};
            window->DrawSliced(*panel, q, {8, 8, 8, 8});
            q.destination = {150, 150, 40.5f, 40.5f};
            q.rotation = 10;
            window->DrawQuad(*picture, q);
            q.destination = {20, 120, 64, 64};
            q.rotation = 0;
            window->DrawQuad(*dot, q);
            window->PushClip({0, 200, 256, 20});
            window->FillRect({0, 0, 256, 256}, {0, 1, 0, 0.5f});
            window->PopClip();
        };
        window->SetDamageOnly(true);
        ASSERT_TRUE(window->DamageOnly());
        ASSERT_EQ(window->PresentsPartially(), partial);
        paint(200);
        paintDot(9);
        frame(10);
        window->Present();
        EXPECT_TRUE(window->Stats().presented);
        EXPECT_EQ(window->Stats().redrawnPixels, 256 * 256);
        if (partial) {
            ASSERT_EQ(presented.size(), 1u);
            EXPECT_EQ(presented[0], (std::vector<RectInt>{{0, 0, 256, 256}}));
        }

        frame(10);
        window->Present();
        EXPECT_FALSE(window->Stats().presented);
        EXPECT_EQ(window->Stats().redrawnPixels, 0);
        EXPECT_EQ(presented.size(), partial ? 1u : 0u);

        paint(40);
        frame(30);
        const auto damaged = window->ReadPixels();
        window->Present();
        EXPECT_TRUE(window->Stats().presented);
        EXPECT_GT(window->Stats().redrawnPixels, 0);
        EXPECT_LT(window->Stats().redrawnPixels, 256 * 256 / 3);
        if (partial) {
            ASSERT_EQ(presented.size(), 2u);
            EXPECT_EQ(shownPixels(), window->Stats().redrawnPixels);
        }

        window->SetDamageOnly(false);
        frame(30);
        EXPECT_EQ(damaged, window->ReadPixels());

        // Only the dot moves: its old and new places, not the whole quad of 64 x 64.
        window->SetDamageOnly(true);
        frame(30);
        window->Present();
        paintDot(2);
        frame(30);
        const auto moved = window->ReadPixels();
        window->Present();
        EXPECT_GT(window->Stats().redrawnPixels, 0);
        EXPECT_LT(window->Stats().redrawnPixels, 64 * 64 / 2);
        window->SetDamageOnly(false);
        frame(30);
        EXPECT_EQ(moved, window->ReadPixels());

        // A new size leaves nothing of the last frame to build on: the next one is drawn whole.
        window->SetDamageOnly(true);
        frame(30);
        window->Present();
        SDL_SetWindowSize(window->Window(), 200, 240);
        if (window->Width() == 200 && window->Height() == 240) {
            frame(30);
            window->Present();
            EXPECT_EQ(window->Stats().redrawnPixels, 200 * 240);
            if (partial) {
                EXPECT_EQ(presented.back(), (std::vector<RectInt>{{0, 0, 200, 240}}));
            }
        }
    }
}

}  // namespace
}  // namespace Engine::Testing
