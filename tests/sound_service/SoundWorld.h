#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "core/SoundService.h"
#include "core/SystemVolumeControllService.h"
#include "engine/audio/AudioSystem.h"
#include "platform/sim/SimDevice.h"
#include "tests/support/TestWorld.h"

namespace Velvik::Testing {

constexpr int Rate = 48000;
constexpr int Fps = 60;
constexpr int Block = Rate / Fps;  // frames mixed per engine frame

/// A fresh headless world per test that listens: a simulated device on a temporary data
/// folder, a loopback audio system mixed in each frame's audio phase into `Output()`, and a
/// content root of its own where tests write clips and configs.
class SoundWorld : public ::testing::Test {
protected:
    SoundWorld();
    ~SoundWorld() override;

    Engine::Testing::TestWorld& world() { return *_world; }
    Engine::AudioSystem& audio() { return *_audio; }
    Platform::Sim::SimDevice& device() { return *_device; }
    const std::filesystem::path& contentDir() const { return _contentDir; }

    /// Writes a mono float WAV under the test's content root; returns its key.
    std::string WriteClip(const std::string& key, const std::vector<float>& samples);
    void WriteJson(const std::string& key, const nlohmann::json& json);

    /// The main scene's locator with DataService, SoundService (config `configKey`) and
    /// SystemVolumeControllService children, set up as the scene would.
    void MakeServices(const std::string& configKey, bool withDataService = true);

    /// Interleaved stereo output of every frame mixed so far.
    const std::vector<float>& Output() const { return _output; }
    /// The stereo samples mixed in the last `frames` frames.
    std::span<const float> Last(int frames) const;
    void Frames(int count) { _world->Frames(count); }

    static void Author(Engine::Component& component, const nlohmann::json& fields);

    Velvik::Core::Services::ServiceLocator* locator = nullptr;
    Velvik::Core::Services::DataService* data = nullptr;
    Velvik::Core::Services::SoundService* sound = nullptr;
    Velvik::Core::Services::SystemVolumeControllService* volume = nullptr;

private:
    std::filesystem::path _dir;
    std::filesystem::path _contentDir;
    std::unique_ptr<Platform::Sim::SimDevice> _device;
    std::optional<Engine::Testing::TestWorld> _world;
    std::unique_ptr<Engine::AudioSystem> _audio;
    std::vector<float> _output;
    int _hook = 0;
};

std::vector<float> Sine(double hz, double seconds, float amplitude = 0.5f);
std::vector<float> Constant(float value, double seconds);
/// Rises from 0 by 1/Rate a frame: each sample tells the clip position it came from.
std::vector<float> Ramp(double seconds);

bool Silent(std::span<const float> block);
double Rms(std::span<const float> stereo);
/// Frequency of the left channel from its rising zero crossings, interpolated between samples.
double MeasureHz(std::span<const float> stereo);

}  // namespace Velvik::Testing
