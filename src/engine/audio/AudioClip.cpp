/*
 * Stores interleaved samples and copies ranges of them in and out. Offsets and `_samples` count
 * frames, while the vector and the spans count single floats, so both copy methods multiply by
 * `_channels`. Successful writes raise the version.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

namespace Engine {
namespace {
// Atomic because clips may be built on several threads at once.
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved)
    : _name(std::move(name)),
      _channels(std::max(channels, 1)),
      _frequency(std::max(frequency, 1)),
      _samples(static_cast<int64_t>(interleaved.size()) / _channels),
      _data(std::move(interleaved)),
      _id(nextClipId.fetch_add(1)) {
    // Drops an incomplete last frame: 7 floats in stereo make 3 frames, so 6 are kept.
    _data.resize(static_cast<size_t>(_samples * _channels));
}

std::shared_ptr<AudioClip> AudioClip::CreateSilent(std::string name, int64_t samplesPerChannel,
                                                   int channels, int frequency) {
    const int64_t frames = std::max<int64_t>(samplesPerChannel, 0);
    std::vector<float> data(static_cast<size_t>(frames * std::max(channels, 1)), 0.0f);
    return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(data));
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(_samples) / _frequency);
}

bool AudioClip::GetData(std::span<float> out, int64_t offsetSamples) const {
    // An offset equal to `_samples` is already outside, so an empty clip fails for every offset.
    if (offsetSamples < 0 || offsetSamples >= _samples) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    const size_t start = static_cast<size_t>(offsetSamples * _channels);
    const size_t count = std::min(out.size(), _data.size() - start);
    std::copy_n(_data.begin() + static_cast<std::ptrdiff_t>(start), count, out.begin());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), 0.0f);
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int64_t offsetSamples) {
    if (offsetSamples < 0 || offsetSamples >= _samples) {
        return false;
    }
    const size_t start = static_cast<size_t>(offsetSamples * _channels);
    const size_t count = std::min(data.size(), _data.size() - start);
    std::copy_n(data.begin(), count, _data.begin() + static_cast<std::ptrdiff_t>(start));
    // Raised even if `data` was empty; a rejected offset leaves it unchanged.
    ++_version;
    return true;
}

}  // namespace Engine
