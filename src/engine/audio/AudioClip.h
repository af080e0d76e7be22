#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// Decoded sound held in memory: interleaved float samples in -1..1 from the clip's start.
/// Clips are shared (`std::shared_ptr`) between the asset loader, players and the microphone.
/// A clip is plain data: it may be built on a worker thread and handed to the main thread; after
/// that it belongs to the main thread. The OpenAL buffer that plays it is made by the audio
/// system on first play and re-made when `Version()` changes (the microphone writes into clips).
class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);
    /// A silent clip of `samplesPerChannel` frames, as the microphone records into.
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, int64_t samplesPerChannel,
                                                   int channels, int frequency);
    /// The asset loader's type name (see RegisterAudioAssets).
    static const char* AssetType() { return "AudioClip"; }

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    /// Samples per second, e.g. 44100.
    int Frequency() const { return _frequency; }
    /// Sample frames, i.e. the sample count per channel.
    int64_t Samples() const { return _samples; }
    /// Length in seconds.
    float Length() const;
    /// All interleaved samples, Channels() * Samples() of them.
    std::span<const float> Data() const { return _data; }

    /// Copies interleaved samples starting at frame `offsetSamples` into `out` (as much as fits,
    /// the rest of `out` zeroed). False when the offset lies outside the clip.
    bool GetData(std::span<float> out, int64_t offsetSamples) const;
    /// Writes interleaved samples starting at frame `offsetSamples`; what runs past the end is
    /// dropped. Bumps Version().
    bool SetData(std::span<const float> data, int64_t offsetSamples);

    /// Unique for the process; never reused.
    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }

private:
    std::string _name;
    int _channels;
    int _frequency;
    int64_t _samples;
    std::vector<float> _data;
    uint64_t _id;
    uint64_t _version = 0;
};

}  // namespace Engine
