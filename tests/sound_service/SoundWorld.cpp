/*
 * Runs a headless engine world whose mixed audio is captured as samples, and supplies test signals
 * and the meters that judge them. The constructor hooks the runtime's audio phase, so running
 * frames appends each rendered block to `_output`, and Last() slices the newest part of it. Tests
 * first write clips and configs into a temporary content root placed ahead of the existing ones,
 * then build the services that load them by key. Teardown runs in a fixed order because the hook,
 * the world and the platform services all hold pointers into the fixture.
 */
#include "tests/sound_service/SoundWorld.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <numbers>

#include "engine/audio/AudioAssets.h"
#include "engine/core/Content.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "platform/Device.h"

namespace Velvik::Testing {

SoundWorld::SoundWorld() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id separates test processes running at once and the counter separates fixtures
    // within one process. Anything left under the same name by an earlier run is deleted before
    // use.
    _dir = std::filesystem::temp_directory_path() /
           ("gw_sound_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
            (info ? info->name() : "test"));
    std::filesystem::remove_all(_dir);
    _contentDir = _dir / "content";
    std::filesystem::create_directories(_dir / "data");
    std::filesystem::create_directories(_contentDir);
    _device = std::make_unique<Platform::Sim::SimDevice>(_dir / "data");
    // Only a raw pointer is handed over, so the fixture keeps ownership and the destructor must
    // clear it before `_device` is freed.
    Platform::Services::SetDevice(_device.get());
    _world.emplace(Fps);
    std::vector<std::filesystem::path> roots = Engine::Content::Roots();
    roots.insert(roots.begin(), _contentDir);
    Engine::Content::SetRoots(roots);
    Engine::RegisterAudioAssets();
    _audio = std::make_unique<Engine::AudioSystem>(Engine::AudioSettings::Loopback(Rate));
    // The callback captures `this` and appends interleaved stereo: 48000 / 60 = 800 frames, or
    // 1600 floats, per engine frame.
    _hook = _world->runtime().AddHook(Engine::Runtime::Phase::Audio, [this] {
        auto block = _audio->RenderNextFrame(Fps);
        _output.insert(_output.end(), block.begin(), block.end());
    });
}

SoundWorld::~SoundWorld() {
    // The hook goes first, while the runtime still exists and before the audio system it renders
    // from. The world is destroyed next, so its objects can still reach the audio system and the
    // device as they go.
    _world->runtime().RemoveHook(_hook);
    _world.reset();
    _audio.reset();
    Platform::Services::SetDevice(nullptr);
    // With an error code a failed cleanup is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

std::string SoundWorld::WriteClip(const std::string& key, const std::vector<float>& samples) {
    const auto path = _contentDir / key;
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 1;
    // Float samples are stored without rounding to integers, so tests can compare the exact values
    // they wrote.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // An ASSERT would not compile in a function that returns a value, so the failure is recorded
    // and the write is skipped.
    EXPECT_NE(file, nullptr) << path;
    if (file) {
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(file);
    }
    return key;
}

void SoundWorld::WriteJson(const std::string& key, const nlohmann::json& json) {
    const auto path = _contentDir / key;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when this
    // returns.
    std::ofstream(path) << json.dump(2);
}

void SoundWorld::MakeServices(const std::string& configKey, bool withDataService) {
    using namespace Velvik::Core::Services;
    Engine::GameObject* root = Engine::GameObject::Create("ServiceLocator");
    // Without the data service `data` is left as it was, null in a fresh fixture.
    if (withDataService) {
        data = Engine::GameObject::Create("DataService", root)->AddComponent<DataService>();
        Author(*data,
               {{"_profileName", "Sound"}, {"_defaultProfile", "profiles/DefaultProfile.json"}});
    }
    sound = Engine::GameObject::Create("SoundService", root)->AddComponent<SoundService>();
    Author(*sound, {{"_config", configKey}});
    volume = Engine::GameObject::Create("SystemVolumeControllService", root)
                 ->AddComponent<SystemVolumeControllService>();
    locator = root->AddComponent<ServiceLocator>();
}

std::span<const float> SoundWorld::Last(int frames) const {
    // Two channels of 800 frames make 1600 floats per engine frame; asking for more than was mixed
    // returns all there is. The span points into `_output`, so running another frame can
    // invalidate it.
    const size_t count = std::min(_output.size(), static_cast<size_t>(2 * Block * frames));
    return std::span(_output).subspan(_output.size() - count);
}

// Fills a component's reflected fields from JSON, as loading a scene would, and turns each error
// into a test failure.
void SoundWorld::Author(Engine::Component& component, const nlohmann::json& fields) {
    Engine::CodecContext ctx;
    ctx.file = "test";
    ctx.objectPath = component.Name();
    Engine::FieldVisitor reader = Engine::FieldVisitor::Reader(fields, ctx, true);
    component.Reflect(reader);
    reader.ReportUnknown();
    // Fixups are deferred until all fields have been read. Errors are looked at afterwards, so one
    // recorded by a fixup is reported too.
    for (auto& fixup : ctx.fixups) {
        fixup();
    }
    for (const auto& e : ctx.errors) {
        ADD_FAILURE() << e;
    }
}

std::vector<float> Sine(double hz, double seconds, float amplitude) {
    // Rounding keeps the length right when the product lands just below a whole number, where a
    // plain cast would lose a sample.
    std::vector<float> out(static_cast<size_t>(std::lround(seconds * Rate)));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz *
                                                         static_cast<double>(i) / Rate));
    }
    return out;
}

std::vector<float> Constant(float value, double seconds) {
    return std::vector<float>(static_cast<size_t>(std::lround(seconds * Rate)), value);
}

std::vector<float> Ramp(double seconds) {
    std::vector<float> out(static_cast<size_t>(std::lround(seconds * Rate)));
    for (size_t i = 0; i < out.size(); ++i) {
        // Sample 24000 is 0.5, the half-second position in the clip.
        out[i] = static_cast<float>(static_cast<double>(i) / Rate);
    }
    return out;
}

// The comparison is exact, so even a tiny residue counts as sound. An empty block counts as
// silent.
bool Silent(std::span<const float> block) {
    return std::all_of(block.begin(), block.end(), [](float v) { return v == 0.0f; });
}

// Both channels are pooled, so a constant 0.5 on each gives 0.5. Empty input gives 0 instead of
// dividing by zero.
double Rms(std::span<const float> stereo) {
    double sum = 0;
    for (float v : stereo) {
        sum += static_cast<double>(v) * v;
    }
    return stereo.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(stereo.size()));
}

double MeasureHz(std::span<const float> stereo) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (size_t i = 2; i < stereo.size(); i += 2) {
        const float a = stereo[i - 2];
        const float b = stereo[i];
        // Taking zero as part of the upper side counts a crossing once even when a sample is
        // exactly zero.
        if (a < 0.0f && b >= 0.0f) {
            // The sample `a` lies at frame i / 2 - 1, and the fraction tells how far past it the
            // line to `b` meets zero. With a = -0.25 and b = 0.75 that is 0.25 of a frame.
            const double at = static_cast<double>(i / 2 - 1) + a / static_cast<double>(a - b);
            if (first < 0) {
                first = at;
            }
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) {
        return 0.0;
    }
    // N crossings enclose N - 1 periods. Crossings at frames 10, 110 and 210 give 2 * 48000 / 200
    // = 480 Hz.
    return (crossings - 1) * Rate / (last - first);
}

}  // namespace Velvik::Testing
