// The sound screen while a sound plays, headless on the 60 fps virtual clock, with the real
// screen template, play-control tuning and sound service:
//   BM_FrameWhilePlaying   one whole frame (input, update, frame tasks, tweens, layout of every
//                          canvas, audio phase without a mix) with the control held, so the
//                          sound repeats and the rings pulse; the goal is under 4 ms.
//   BM_FrameIdle           the same screen with nothing playing (rings still made, unseen).
//   BM_FrameWhilePlayingDrawn  BM_FrameWhilePlaying with every frame drawn by the headless
//                          software renderer at 1080 x 1920 (what a window adds), for scale.
//   BM_TapToSound          the frames and samples from the frame in which the pointer goes down
//                          to the first audible sample of the loopback mix (goal: that frame's
//                          block, i.e. 0 frames late), reported as counters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "catalogue/SoundControllIcon.h"
#include "catalogue/SoundScreen.h"
#include "catalogue/SoundsHolder.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer2D.h"
#include "engine/render3d/IconFrameBatch.h"
#include "engine/tween/TweenDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UiQuery.h"

namespace {

constexpr int Fps = 60;

Engine::IconRenderPool& IconPool() {
    static Engine::IconRenderPool pool(Engine::IconRenderPool::DefaultWorkers(3));
    return pool;
}

/// One headless world with the screen open on a 1.5 s tone.
class World {
public:
    explicit World(bool withAudio, bool draw = false) {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Content::InitRoots({GW_CONTENT_BUILD_DIR, GW_CONTENT_SOURCE_DIR});
        Engine::Input::Reset();
        Engine::Screen::SetSize(1080, 1920);
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::FixedStepClock>(Fps));
        tweens = std::make_unique<Engine::TweenDriver>(*runtime);
        // As in the app: model cameras draw through the pool.
        icons = std::make_unique<Engine::IconFrameBatch>(*runtime, IconPool());
        events = std::make_unique<Engine::EventSystem>(*runtime);
        if (draw) {
            renderer = Engine::Renderer2D::CreateHeadless(1080, 1920);
        }
        ui = std::make_unique<Engine::UIRenderer>(*runtime, renderer.get());
        ui->SetAlwaysDraw(draw);
        if (withAudio) {
            Engine::RegisterAudioAssets();
            audio = std::make_unique<Engine::AudioSystem>(Engine::AudioSettings::Loopback());
        }
        nlohmann::json services = {
            {"name", "Services"},
            {"components", {{{"type", "ServiceLocator"}}}},
            {"children",
             {{{"name", "SoundService"}, {"components", {{{"type", "SoundService"}}}}},
              {{"name", "Volume"}, {"components", {{{"type", "SystemVolumeControllService"}}}}}}}};
        Engine::TemplateAsset asset{"bench/Services.json", services};
        Engine::Prefab::Instantiate(asset, nullptr);

        const int rate = 48000;
        std::vector<float> samples(static_cast<size_t>(rate * 1.5));
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] =
                0.5f * std::cos(2.0f * 3.14159265f * 330.0f * static_cast<float>(i) / rate);
        }
        sound = std::make_shared<Gigglewick::SoundsHolder::Sound>();
        sound->nameKey = "sound_cartoon_boing";
        sound->spriteIcon = {"sprites/icons/Spring.png"};
        sound->modelIcon = {"models/Spring.json"};
        sound->SetClip(std::make_shared<Engine::AudioClip>("Tone", 1, rate, std::move(samples)));

        Engine::GameObject* copy =
            Engine::Prefab::Instantiate("templates/screens/Sound.json", nullptr);
        screen = copy->GetComponent<Gigglewick::SoundScreen>();
        screen->Open(std::make_shared<Gigglewick::SoundScreenOpenProperties>(sound, nullptr));
        control = screen->SoundControll();
        Step(1);
        centre = *Engine::UiQuery::ScreenCentre(control->GetGameObject());
    }
    ~World() {
        runtime->Shutdown();
        audio.reset();
        ui.reset();
        renderer.reset();
        events.reset();
        icons.reset();
        tweens.reset();
        runtime.reset();
        Engine::ConfigAsset::ClearCache();
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime->Step();
        }
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::TweenDriver> tweens;
    std::unique_ptr<Engine::IconFrameBatch> icons;
    std::unique_ptr<Engine::EventSystem> events;
    std::unique_ptr<Engine::Renderer2D> renderer;
    std::unique_ptr<Engine::UIRenderer> ui;
    std::unique_ptr<Engine::AudioSystem> audio;
    std::shared_ptr<Gigglewick::SoundsHolder::Sound> sound;
    Gigglewick::SoundScreen* screen = nullptr;
    Gigglewick::SoundControllIcon* control = nullptr;
    Engine::Vector2 centre;
};

void BM_FrameWhilePlaying(benchmark::State& state) {
    World world(false);
    Engine::Input::InjectPointerDown(world.centre);
    // Held for good: the repetitions go on and the rings reach their steady number.
    world.Step(3 * Fps);
    GwBench::FrameTimes times;
    for (auto _ : state) {
        times.Begin();
        world.runtime->Step();
        times.End();
    }
    times.Report(state);
    state.counters["rings"] = static_cast<double>(world.control->EqualizerImages().size());
    state.counters["playing"] = world.control->PlayingSource() ? 1 : 0;
}
BENCHMARK(BM_FrameWhilePlaying)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_FrameWhilePlayingDrawn(benchmark::State& state) {
    World world(false, true);
    Engine::Input::InjectPointerDown(world.centre);
    world.Step(3 * Fps);
    GwBench::FrameTimes times;
    for (auto _ : state) {
        times.Begin();
        world.runtime->Step();
        times.End();
    }
    times.Report(state);
    state.counters["rings"] = static_cast<double>(world.control->EqualizerImages().size());
}
BENCHMARK(BM_FrameWhilePlayingDrawn)->Unit(benchmark::kMillisecond);

void BM_FrameIdle(benchmark::State& state) {
    World world(false);
    world.Step(3 * Fps);
    GwBench::FrameTimes times;
    for (auto _ : state) {
        times.Begin();
        world.runtime->Step();
        times.End();
    }
    times.Report(state);
}
BENCHMARK(BM_FrameIdle)->Unit(benchmark::kMicrosecond);

void BM_TapToSound(benchmark::State& state) {
    World world(true);
    double framesLate = 0, samplesLate = 0;
    int taps = 0;
    for (auto _ : state) {
        Engine::Input::InjectPointerDown(world.centre);
        int late = -1;
        int offset = 0;
        for (int frame = 0; frame < 5 && late < 0; ++frame) {
            world.runtime->Step();
            // The runtime has no audio hook here: the block of this frame is rendered now.
            std::span<const float> block = world.audio->RenderNextFrame(Fps);
            for (size_t i = 0; i < block.size(); ++i) {
                if (std::abs(block[i]) > 1e-4f) {
                    late = frame;
                    offset = static_cast<int>(i / 2);
                    break;
                }
            }
        }
        Engine::Input::InjectPointerUp(world.centre);
        state.PauseTiming();
        // Let it stop and the rings fade before the next tap.
        world.Step(2 * Fps);
        for (int i = 0; i < 2 * Fps; ++i) {
            world.audio->RenderNextFrame(Fps);
        }
        state.ResumeTiming();
        framesLate += late;
        samplesLate += late * (world.audio->Frequency() / Fps) + offset;
        ++taps;
    }
    state.counters["frames_late"] = framesLate / taps;
    state.counters["samples_late"] = samplesLate / taps;
}
BENCHMARK(BM_TapToSound)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
