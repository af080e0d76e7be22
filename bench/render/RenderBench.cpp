// One headless frame of 200 textured quads and 50 text labels, drawn through Renderer2D and
// TextRenderer, beside a bare SDL_Renderer loop that draws the same textures (the labels
// pre-rendered once with SDL_ttf). BM_FrameRatio interleaves both in every iteration and
// reports ours / bare as the counter "ratio" (goal: at most 1.5).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/TextRenderer.h"

using namespace Engine;

namespace {

// Builds one fixed scene on first use and shares it between the benchmarks below, so they draw the
// same quads and labels from the same textures through a single SDL renderer. Our frame reaches
// that renderer through Renderer2D and TextRenderer, the bare frame through its native handle.
// Each frame ends in a flush, which puts the submission of queued draws inside the measured time.
// The two label benchmarks time one label alone.
constexpr int kWidth = 540, kHeight = 960, kQuads = 200, kLabels = 50, kTextures = 8;

// quads[i] is drawn with textures[i % kTextures] in both frames. labels, labelPositions,
// bareLabels and bareLabelRects are parallel: index i is the same label in each, so they must be
// filled together.
struct Scene {
    std::unique_ptr<Renderer2D> renderer;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<TextRenderer> text;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<QuadParams> quads;
    std::vector<TextSettings> labels;
    std::vector<Vector2> labelPositions;
    // The bare loop's own copies: label textures made once, SDL calls only.
    std::vector<SDL_Texture*> bareLabels;
    std::vector<SDL_FRect> bareLabelRects;

    Scene() {
        renderer = Renderer2D::CreateHeadless(kWidth, kHeight);
        fonts = std::make_unique<FontLibrary>();
        fonts->Load(ContentRoots::FromEnvironment());
        text = std::make_unique<TextRenderer>(*fonts);
        // Round, soft-edged sprites of 128 x 128 texels in a few colours.
        for (int t = 0; t < kTextures; ++t) {
            std::vector<uint8_t> texels(128 * 128 * 4);
            // The hue steps by an eighth of the circle, so the eight textures differ in colour.
            Color c = Color::HSVToRGB(static_cast<float>(t) / kTextures, 0.6f, 1.0f);
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    float d = std::hypot(x - 63.5f, y - 63.5f);
                    uint8_t* p = &texels[(y * 128 + x) * 4];
                    p[0] = static_cast<uint8_t>(c.r * 255);
                    p[1] = static_cast<uint8_t>(c.g * 255);
                    p[2] = static_cast<uint8_t>(c.b * 255);
                    // Alpha falls from full to zero over the last texel of the radius: a distance
                    // of 63 or less gives 255, 63.5 gives 127, and 64 or more gives 0. The colour
                    // bytes stay at full strength even where alpha is 0, which is why the texture
                    // is created with straight alpha.
                    p[3] = static_cast<uint8_t>(std::clamp(64.0f - d, 0.0f, 1.0f) * 255);
                }
            }
            textures.push_back(
                renderer->CreateTexture(128, 128, AlphaMode::Straight, texels.data()));
        }
        // The fixed seed gives the same layout on every run, so timings can be compared. The
        // multiplication wraps at 32 bits by design, and the shift drops the low bits, which
        // repeat quickly in this kind of generator. next(n) returns 0 to n - 1.
        uint32_t seed = 12345;
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
        };
        for (int i = 0; i < kQuads; ++i) {
            QuadParams q;
            // Sizes run from 48 to 111. Left edges reach 499, so a quad may hang over the right or
            // bottom edge of the frame. The calls to next must keep their order, or the layout
            // changes.
            float size = static_cast<float>(48 + next(64));
            q.destination = {static_cast<float>(next(kWidth - 40)),
                             static_cast<float>(next(kHeight - 40)), size, size};
            // One quad in four is translucent, 50 of the 200.
            q.tint = {1, 1, 1, i % 4 == 0 ? 0.6f : 1.0f};
            quads.push_back(q);
        }
        for (int i = 0; i < kLabels; ++i) {
            TextSettings s;
            s.text =
                i % 5 == 0 ? "Прикол " + std::to_string(i) : "Funny sound " + std::to_string(i);
            s.fontSize = 22;
            s.color = {0.1f, 0.1f, 0.2f, 1};
            s.size = {240, 32};
            s.alignment = TextAnchor::MiddleCenter;
            labels.push_back(s);
            // Two columns 270 apart, rows 38 apart: label 49 lands at (270, 912), and its box of
            // height 32 ends at 944, inside the 960 high frame.
            Vector2 at{static_cast<float>((i % 2) * 270), static_cast<float>((i / 2) * 38)};
            labelPositions.push_back(at);

            TTF_Font* font = fonts->Get(0, 22);
            // The same colour as s.color in bytes: 0.1 * 255 = 25.5, taken as 26, and 0.2 * 255 =
            // 51.
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, s.text.c_str(), SDL_Color{26, 26, 51, 255});
            bareLabels.push_back(SDL_CreateTextureFromSurface(renderer->Native(), surface));
            // Centres the text across the 240 wide box: a surface 180 wide starts 30 to the right
            // of at.x. The rectangle keeps the surface's own size, so the copy is not scaled.
            bareLabelRects.push_back({at.x + (240 - surface->w) / 2.0f, at.y,
                                      static_cast<float>(surface->w),
                                      static_cast<float>(surface->h)});
            SDL_FreeSurface(surface);
        }
    }
    // The body of a destructor runs before the members are destroyed, so the renderer that owns
    // these textures still exists here.
    ~Scene() {
        for (SDL_Texture* t : bareLabels) {
            SDL_DestroyTexture(t);
        }
    }

    void OurFrame() {
        renderer->Clear({0.9f, 0.92f, 0.96f, 1});
        for (int i = 0; i < kQuads; ++i) {
            renderer->DrawQuad(*textures[i % kTextures], quads[i]);
        }
        for (int i = 0; i < kLabels; ++i) {
            text->Draw(*renderer, *text->Layout(labels[i]), labelPositions[i]);
        }
        // SDL queues draw commands. Without the flush, part of this frame's work could be carried
        // out later and be charged to whatever is timed next.
        SDL_RenderFlush(renderer->Native());
    }

    void BareFrame() {
        SDL_Renderer* r = renderer->Native();
        // The renderer is shared with OurFrame, so the target and clip are reset here instead of
        // relying on what the last user left set.
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        // The clear colour of OurFrame in bytes: 0.9, 0.92 and 0.96 times 255, rounded, give 230,
        // 235 and 245.
        SDL_SetRenderDrawColor(r, 230, 235, 245, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < kQuads; ++i) {
            SDL_Texture* t = textures[i % kTextures]->Native();
            const QuadParams& q = quads[i];
            // Colour and alpha modulation are stored on the texture and last until changed, so
            // both are set before each copy. A tint alpha of 0.6 becomes 153.
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, static_cast<Uint8>(q.tint.a * 255));
            SDL_FRect d{q.destination.x, q.destination.y, q.destination.w, q.destination.h};
            SDL_RenderCopyF(r, t, nullptr, &d);
        }
        for (int i = 0; i < kLabels; ++i) {
            SDL_RenderCopyF(r, bareLabels[i], nullptr, &bareLabelRects[i]);
        }
        SDL_RenderFlush(r);
    }
};

Scene& GetScene() {
    // Built on the first call, which each benchmark makes before its timed loop, so loading fonts
    // and making textures is not measured.
    static Scene scene;
    return scene;
}

void BM_OurFrame(benchmark::State& state) {
    Scene& scene = GetScene();
    for (auto _ : state) {
        scene.OurFrame();
    }
}
BENCHMARK(BM_OurFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame(benchmark::State& state) {
    Scene& scene = GetScene();
    for (auto _ : state) {
        scene.BareFrame();
    }
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);

// Both frames in each iteration, so machine noise hits them alike.
void BM_FrameRatio(benchmark::State& state) {
    Scene& scene = GetScene();
    double ours = 0, bare = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.OurFrame();
        auto t1 = Clock::now();
        scene.BareFrame();
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        bare += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    // Means per iteration, in milliseconds.
    state.counters["ours_ms"] = ours / static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bare / static_cast<double>(state.iterations());
    // A ratio of the two sums, not a mean of per-iteration ratios, so one very short bare frame
    // cannot dominate it: 30 ms against 20 ms in total gives 1.5. With no bare time recorded it
    // reports 0 instead of dividing by zero.
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_FrameRatio)->Unit(benchmark::kMillisecond);

// What a label costs when its text changes every frame: layout and rasterisation again.
void BM_LabelRelayout(benchmark::State& state) {
    Scene& scene = GetScene();
    int n = 0;
    for (auto _ : state) {
        TextSettings s = scene.labels[0];
        // The counter makes the text differ from one iteration to the next, so a layout made for
        // the previous text does not fit.
        s.text = "Score " + std::to_string(n++);
        scene.text->Draw(*scene.renderer, *scene.text->Layout(s), {0, 0});
    }
}
BENCHMARK(BM_LabelRelayout)->Unit(benchmark::kMicrosecond);

// An unchanged label: a cache lookup and one textured quad.
void BM_LabelCached(benchmark::State& state) {
    Scene& scene = GetScene();
    for (auto _ : state) {
        scene.text->Draw(*scene.renderer, *scene.text->Layout(scene.labels[0]), {0, 0});
    }
    // Placed after the loop, so this final submission of the queued quads is not part of the
    // measured time.
    SDL_RenderFlush(scene.renderer->Native());
}
BENCHMARK(BM_LabelCached)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
