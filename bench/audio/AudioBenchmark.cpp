// Audio benchmarks: start latency in the loopback render, decoding speed, and the cost of
// mixing many pitched players. See README.md for how to run them and what they aim at.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace {

constexpr int Rate = 48000;
constexpr int Fps = 60;

std::vector<float> Tone(double hz, int frequency, int frames, int channels) {
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const float v =
            0.3f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / frequency));
        for (int c = 0; c < channels; ++c) {
            out[static_cast<size_t>(i) * channels + c] = c == 0 ? v : -v;
        }
    }
    return out;
}

// Frames of output between the frame that calls Play() and the block holding the first
// audible sample (0: the very block rendered after that frame), and that sample's place in it.
void BM_StartLatency(benchmark::State& state) {
    AudioSystem audio(AudioSettings::Loopback(Rate));
    auto clip = std::make_shared<AudioClip>("dc", 1, Rate, std::vector<float>(Rate / 10, 0.5f));
    auto player = audio.CreatePlayer();
    player->SetClip(clip);
    int64_t frame = 0;
    double framesLate = 0.0, samplesLate = 0.0;
    int64_t trials = 0;
    for (auto _ : state) {
        // Start at varying points of the virtual clock.
        for (int i = 0; i < static_cast<int>(trials % 3); ++i) {
            audio.RenderForFrame(frame++, Fps);
        }
        player->Play();
        for (int late = 0; late < 10; ++late) {
            const auto out = audio.RenderForFrame(frame++, Fps);
            const auto it = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
            if (it != out.end()) {
                framesLate += late;
                samplesLate += static_cast<double>(it - out.begin()) / 2;
                break;
            }
        }
        player->Stop();
        audio.RenderForFrame(frame++, Fps);
        ++trials;
    }
    state.counters["frames_late"] = framesLate / static_cast<double>(trials);
    state.counters["samples_late"] = samplesLate / static_cast<double>(trials);
}
BENCHMARK(BM_StartLatency);

// Window build on OpenAL Soft's null backend (no card needed): real time from Play() until
// the device's mixer has taken the first samples (the source's offset moves). It shows the
// update period in effect: the null mixer wakes once a period, so this is about one period,
// 5.3 ms for our 256 frames at 48 kHz against 21 ms for OpenAL's default 1024 (run with
// ALSOFT_CONF=/dev/null to compare). A real card adds its buffer of `periods` on top.
void BM_DeviceStartToMix(benchmark::State& state) {
    AudioSystem audio(AudioSettings{});
    if (!audio.HasDevice()) {
        state.SkipWithError("no device, not even the null backend");
        return;
    }
    auto player = audio.CreatePlayer();
    player->SetClip(
        std::make_shared<AudioClip>("dc", 1, audio.Frequency(), std::vector<float>(Rate, 0.5f)));
    for (auto _ : state) {
        player->Play();
        const auto start = std::chrono::steady_clock::now();
        while (player->TimeSamples() == 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200)) {
            std::this_thread::yield();
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(waited).count());
        player->Stop();
        // Land at a random point of the next period.
        std::this_thread::sleep_for(
            std::chrono::microseconds(1000 + 977 * (state.iterations() % 7)));
    }
}
BENCHMARK(BM_DeviceStartToMix)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The time Play() itself takes for a fresh 3 s clip: conversion and upload to OpenAL.
void BM_FirstPlayOfAClip(benchmark::State& state) {
    AudioSystem audio(AudioSettings::Loopback(Rate));
    auto player = audio.CreatePlayer();
    const auto samples = Tone(440.0, 44100, 3 * 44100, 1);
    for (auto _ : state) {
        state.PauseTiming();
        auto clip = std::make_shared<AudioClip>("tone", 1, 44100, samples);
        state.ResumeTiming();
        player->SetClip(clip);
        player->Play();
    }
}
BENCHMARK(BM_FirstPlayOfAClip)->Unit(benchmark::kMicrosecond);

class SoundFiles {
public:
    SoundFiles() {
        dir = std::filesystem::temp_directory_path() /
              ("gw-audio-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const auto tone = Tone(440.0, 44100, Seconds * 44100, 2);
        Write(dir / "tone.wav", tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        Write(dir / "tone.ogg", tone, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        Write(dir / "tone.flac", tone, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    }
    ~SoundFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    static constexpr int Seconds = 10;
    std::filesystem::path dir;

private:
    static void Write(const std::filesystem::path& path, const std::vector<float>& data,
                      int format) {
        SF_INFO info{};
        info.channels = 2;
        info.samplerate = 44100;
        info.format = format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        sf_writef_float(file, data.data(), static_cast<sf_count_t>(data.size() / 2));
        sf_close(file);
    }
};

SoundFiles& Files() {
    static SoundFiles files;
    return files;
}

// Seconds of audio decoded per second of CPU time (stereo, 44.1 kHz, 10 s files).
void BM_Decode(benchmark::State& state, const char* file) {
    const auto path = Files().dir / file;
    for (auto _ : state) {
        auto result = DecodeAudioClip(path, file);
        if (!result) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(result.clip->Data().data());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(
        static_cast<double>(SoundFiles::Seconds), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(BM_Decode, wav, "tone.wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, ogg, "tone.ogg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, flac, "tone.flac")->Unit(benchmark::kMillisecond);

// CPU time to mix one second of output with N looping players, each on its own 44.1 kHz clip
// (so every voice is resampled) at pitches spread over 0.8 .. 1.2. core_fraction is that time
// over one second: the share of one core the mix takes. N = 0 is the bare render.
void BM_Mix(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    AudioSystem audio(AudioSettings::Loopback(Rate));
    std::vector<std::unique_ptr<AudioPlayer>> voices;
    for (int i = 0; i < players; ++i) {
        auto player = audio.CreatePlayer();
        player->SetClip(std::make_shared<AudioClip>(
            "voice", 1 + i % 2, 44100, Tone(200.0 + 20.0 * i, 44100, 44100, 1 + i % 2)));
        player->SetLoop(true);
        player->SetPitch(0.8f + 0.4f * static_cast<float>(i) / std::max(players - 1, 1));
        player->SetVolume(1.0f / 32);
        player->Play();
        voices.push_back(std::move(player));
    }
    int64_t frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < Fps; ++i) {
            benchmark::DoNotOptimize(audio.RenderForFrame(frame++, Fps).data());
        }
    }
    if (audio.PlayingCount() != players) {
        state.SkipWithError("a voice stopped");
    }
    state.counters["core_fraction"] = benchmark::Counter(
        1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix)->Arg(0)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    // Benchmarks never use a real sound card; the null backend stands in for the device.
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
