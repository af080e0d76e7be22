// What one game sound costs on the main thread: PlayRandomFromSoundPack (pack lookup, random
// entry and pitch, a named child object with an AudioSource that plays) against the same
// player made by hand, in the same binary. See README.md.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/SoundService.h"
#include "engine/audio/AudioAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Content.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace {

using Velvik::Core::Services::SoundService;

/// A headless world with a loopback mix and a sound service on the authored packs.
struct World {
    World() {
        Engine::Log::SetConsoleEnabled(false);
        Engine::Content::InitRoots({GW_CONTENT_BUILD_DIR, GW_CONTENT_SOURCE_DIR});
        Engine::RegisterAudioAssets();
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::FixedStepClock>(60));
        runtime->Assets().SetDeterministic(true);
        audio = std::make_unique<Engine::AudioSystem>(Engine::AudioSettings::Loopback());
        Engine::GameObject* object = Engine::GameObject::Create("SoundService");
        service = object->AddComponent<SoundService>();
        Engine::CodecContext ctx;
        const nlohmann::json fields = {{"_config", "config/SoundServiceConfig.json"}};
        Engine::FieldVisitor reader = Engine::FieldVisitor::Reader(fields, ctx, true);
        service->Reflect(reader);
        service->Init();  // no data service: sound counts as on
        runtime->Step();  // the clips arrive
        clip = service->ClipOf(service->Config()->soundPacks[2].sounds[0]);
    }
    ~World() {
        runtime->Shutdown();
        runtime.reset();
        audio.reset();
    }
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::AudioSystem> audio;
    SoundService* service = nullptr;
    std::shared_ptr<Engine::AudioClip> clip;
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_PlayRandomFromSoundPack(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) {
        auto source =
            world.service->PlayRandomFromSoundPack(ProjectConstants::SoundType::Hit, false);
        benchmark::DoNotOptimize(source.Get());
        Engine::DestroyImmediate(&source->GetGameObject());
    }
}
BENCHMARK(BM_PlayRandomFromSoundPack);

// The baseline: the same player and object made by hand.
void BM_BareAudioSource(benchmark::State& state) {
    World& world = TheWorld();
    Engine::GameObject& parent = world.service->GetGameObject();
    for (auto _ : state) {
        Engine::GameObject* object = Engine::GameObject::Create("0 source", &parent);
        auto* source = object->AddComponent<Engine::AudioSource>();
        source->SetClip(world.clip);
        source->SetPitch(1.0f + Engine::Random::Shared().Range(-0.1f, 0.1f));
        source->Play();
        benchmark::DoNotOptimize(source);
        Engine::DestroyImmediate(object);
    }
}
BENCHMARK(BM_BareAudioSource);

}  // namespace

BENCHMARK_MAIN();
