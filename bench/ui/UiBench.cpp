// One headless frame of a canvas with 200 images and 50 labels, run through the whole runtime
// (input with a hovering pointer, layout, update, render), beside a bare SDL_Renderer loop
// that draws the same textures at the same places in the same binary. BM_FrameRatio runs both
// in every iteration and reports ours / bare as the counter "ratio" (goal: at most 1.5).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;

namespace {

// The counts must divide evenly: images are split over 4 grids and labels over 2 columns with
// integer division, so a remainder would not be created. 202 images would still give 50 per grid,
// 200 in all.
constexpr int kWidth = 720, kHeight = 1280, kImages = 200, kLabels = 50, kTextures = 8;

RectTransform* MakeRect(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// The canvas is built once, and its settled places and textures are then copied into a flat list,
// so both kinds of frame draw the same content through the same renderer. Image and label pointers
// and the native textures in the list are borrowed, so objects must not be removed or labels
// changed after construction.
struct Scene {
    std::unique_ptr<Renderer2D> renderer;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<UIRenderer> ui;
    std::vector<std::shared_ptr<const Sprite>> sprites;
    std::vector<Image*> images;
    std::vector<Text*> labels;
    // What the bare loop draws: native textures and their screen rectangles.
    struct Bare {
        SDL_Texture* texture;
        SDL_FRect rect;
        Uint8 alpha;
    };
    std::vector<Bare> bare;
    int frame = 0;

    Scene() {
        renderer = Renderer2D::CreateHeadless(kWidth, kHeight);
        runtime = std::make_unique<Runtime>(std::make_unique<FixedStepClock>(60));
        events = std::make_unique<EventSystem>(*runtime);
        ui = std::make_unique<UIRenderer>(*runtime, renderer.get());
        ui->SetAlwaysDraw(true);
        // Matches the clear in BareFrame: 0.9, 0.92 and 0.96 times 255 are about 230, 235 and 245.
        ui->SetClearColor({0.9f, 0.92f, 0.96f, 1});
        for (int t = 0; t < kTextures; ++t) {
            std::vector<uint8_t> texels(128 * 128 * 4);
            // The hue steps by 1/8, from 0 to 0.875, so the eight textures differ in colour.
            const Color c = Color::HSVToRGB(static_cast<float>(t) / kTextures, 0.6f, 1.0f);
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    // 63.5 is the middle of texel indices 0 to 127, which keeps the disc
                    // symmetric.
                    const float d = std::hypot(x - 63.5f, y - 63.5f);
                    uint8_t* p = &texels[(y * 128 + x) * 4];
                    p[0] = static_cast<uint8_t>(c.r * 255);
                    p[1] = static_cast<uint8_t>(c.g * 255);
                    p[2] = static_cast<uint8_t>(c.b * 255);
                    // Opaque up to 63 texels from the middle, clear from 64 on, with a one-texel
                    // soft edge between: at a distance of 63.25 the alpha is 0.75 * 255, stored as
                    // 191.
                    p[3] = static_cast<uint8_t>(std::clamp(64.0f - d, 0.0f, 1.0f) * 255);
                }
            }
            auto sprite = std::make_shared<Sprite>();
            sprite->key = "bench/" + std::to_string(t);
            // Straight alpha, because the colour bytes above are not multiplied by the alpha, even
            // at the edge of the disc.
            sprite->texture = renderer->CreateTexture(128, 128, AlphaMode::Straight, texels.data());
            sprite->rect = {0, 0, 128, 128};
            sprites.push_back(sprite);
        }

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();  // 1080 x 1920 reference on a 720 x 1280 screen

        // Four grids of 50 buttons-like images each, as the category screens have.
        for (int g = 0; g < 4; ++g) {
            RectTransform* panel = MakeRect("Grid " + std::to_string(g), canvas);
            // Each grid takes a 16% band, counted from the top: grid 0 spans 0.84 to 1 and grid 3
            // spans 0.36 to 0.52. The labels fill what is left below 0.36.
            panel->SetAnchors({0, 1 - 0.16f * static_cast<float>(g + 1)},
                              {1, 1 - 0.16f * static_cast<float>(g)});
            panel->SetSizeDelta({0, 0});
            auto* grid = panel->GetGameObject().AddComponent<GridLayoutGroup>();
            // Ten cells of 95 with nine gaps of 8 take 1022 units, which fits the 1080-unit
            // reference width. Fifty images in ten columns make five rows.
            grid->SetCellSize({95, 55});
            grid->SetSpacing({8, 6});
            grid->SetPadding({10, 10, 6, 6});
            grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
            grid->SetConstraintCount(10);
            for (int i = 0; i < kImages / 4; ++i) {
                // The number runs on across the grids: grid 2, image 3 is cell 103, which uses
                // sprite 103 % 8 = 7.
                const int n = g * (kImages / 4) + i;
                RectTransform* cell =
                    MakeRect("Cell " + std::to_string(n), &panel->GetGameObject());
                auto* image = cell->GetGameObject().AddComponent<Image>();
                image->SetSprite(sprites[static_cast<size_t>(n % kTextures)]);
                // A quarter of the images is translucent, so blending with a colour alpha is part
                // of the load. 0.6 becomes 153 in the bare list.
                if (n % 4 == 0) {
                    image->SetColor({1, 1, 1, 0.6f});
                }
                images.push_back(image);
            }
        }
        // A column of 50 labels in two halves below.
        for (int half = 0; half < 2; ++half) {
            RectTransform* column = MakeRect("Labels " + std::to_string(half), canvas);
            column->SetAnchors({0.5f * static_cast<float>(half), 0},
                               {0.5f * static_cast<float>(half + 1), 0.36f});
            column->SetSizeDelta({0, 0});
            auto* group = column->GetGameObject().AddComponent<VerticalLayoutGroup>();
            group->SetChildForceExpand(true, false);
            group->SetPadding({10, 10, 10, 10});
            for (int i = 0; i < kLabels / 2; ++i) {
                const int n = half * (kLabels / 2) + i;
                RectTransform* rt =
                    MakeRect("Label " + std::to_string(n), &column->GetGameObject());
                auto* label = rt->GetGameObject().AddComponent<Text>();
                // Every fifth label is Cyrillic, so shaping covers two scripts, and the number
                // makes each text different from the others.
                label->SetText(n % 5 == 0 ? "Прикол " + std::to_string(n)
                                          : "Funny sound " + std::to_string(n));
                label->SetFontSize(20);
                label->SetColor({0.1f, 0.1f, 0.2f, 1});
                label->SetAlignment(TextAnchor::MiddleCenter);
                // Keeps labels out of the hover raycast, which leaves the images as its
                // candidates.
                label->SetRaycastTarget(false);
                labels.push_back(label);
            }
        }
        // Has to come before the two loops below: they read final rectangles and label textures,
        // which the groups and the text code produce while frames run.
        runtime->StepFrames(2);  // settle layout, shape and rasterise labels

        for (Image* image : images) {
            QuadParams q;
            // Place fills q.destination with the screen rectangle, so the bare loop needs no
            // layout arithmetic of its own while it is timed.
            UiDrawContext::Place(image->GetRectTransform(), image->GetRectTransform().GetRect(), q);
            bare.push_back({image->GetSprite()->texture->Native(),
                            {q.destination.x, q.destination.y, q.destination.w, q.destination.h},
                            static_cast<Uint8>(image->GetColor().a * 255)});
        }
        for (Text* label : labels) {
            auto layout = label->GetLayout();
            // A label without a texture has nothing to copy. It is left out, so the bare "drawn"
            // counter can be below 250.
            if (!layout || !layout->texture) {
                continue;
            }
            QuadParams q;
            UiDrawContext::Place(label->GetRectTransform(), label->GetRectTransform().GetRect(), q);
            const Rect r = layout->textureRect;
            // The label's corner is rounded to whole pixels before the texture's own offset is
            // added, while image rectangles above keep their fractions. Alpha is 255 because the
            // label colour is opaque.
            bare.push_back(
                {layout->texture->Native(),
                 {std::round(q.destination.x) + r.x, std::round(q.destination.y) + r.y, r.w, r.h},
                 255});
        }
    }

    void OurFrame() {
        // A mouse hovering over the grid: one raycast per frame.
        ++frame;
        // The counter is raised first, so x starts at 101, climbs to 499 and wraps to 100 at frame
        // 400. The pointer therefore moves in every frame.
        Input::InjectPointerMove({static_cast<float>(100 + frame % 400), 300});
        runtime->Step();
        // SDL queues draw commands. Flushing here, as BareFrame does, puts their execution inside
        // the measured time instead of leaving it to the next frame.
        SDL_RenderFlush(renderer->Native());
    }

    void BareFrame() {
        SDL_Renderer* r = renderer->Native();
        // The renderer is shared with OurFrame, so the target and clip it may have left are reset
        // before the clear.
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 230, 235, 245, 255);
        SDL_RenderClear(r);
        for (const Bare& b : bare) {
            // SDL keeps colour and alpha modulation in the texture, so a value from an earlier
            // draw would carry over if it were not set for each copy.
            SDL_SetTextureColorMod(b.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(b.texture, b.alpha);
            SDL_RenderCopyF(r, b.texture, nullptr, &b.rect);
        }
        SDL_RenderFlush(r);
    }

    ~Scene() {
        // The interface and event system were built on the runtime, so they go after its shutdown
        // but before the runtime itself. The renderer is left to member destruction, which runs in
        // reverse order and so releases the sprites first.
        runtime->Shutdown();
        ui.reset();
        events.reset();
        runtime.reset();
    }
};

// Built on first use and shared by the benchmarks, which call it before their timed loops so that
// setup is not measured. Changes to the scene, such as the draw setting, carry over from one
// benchmark to the next.
Scene& GetScene() {
    static Scene scene;
    return scene;
}

void BM_OurFrame(benchmark::State& state) {
    Scene& scene = GetScene();
    for (auto _ : state) {
        scene.OurFrame();
    }
    state.counters["drawn"] = scene.ui->LastDrawn();
}
BENCHMARK(BM_OurFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrame(benchmark::State& state) {
    Scene& scene = GetScene();
    for (auto _ : state) {
        scene.BareFrame();
    }
    state.counters["drawn"] = static_cast<double>(scene.bare.size());
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);

// Both frames in each iteration, so machine noise hits them alike.
void BM_FrameRatio(benchmark::State& state) {
    Scene& scene = GetScene();
    double ours = 0, bare = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scene.OurFrame();
        const auto t1 = Clock::now();
        scene.BareFrame();
        const auto t2 = Clock::now();
        // The middle clock reading ends one frame and starts the other, so no time falls between
        // the two.
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        bare += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    state.counters["ours_ms"] = ours / static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bare / static_cast<double>(state.iterations());
    // A ratio of totals, not a mean of ratios: frames of 2 against 1 ms and 4 against 4 ms give 6
    // / 5 = 1.2, not 1.5. A zero total reports 0 instead of dividing by it.
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_FrameRatio)->Unit(benchmark::kMillisecond);

// The object layer alone, drawing nothing: input, layout and the draw list of a settled
// canvas (what a headless frame without a screenshot costs).
void BM_LayoutAndInputOnly(benchmark::State& state) {
    Scene& scene = GetScene();
    scene.ui->SetAlwaysDraw(false);
    for (auto _ : state) {
        scene.OurFrame();
    }
    // The scene outlives this function, so drawing is switched on again for whichever benchmark
    // uses it next.
    scene.ui->SetAlwaysDraw(true);
}
BENCHMARK(BM_LayoutAndInputOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
