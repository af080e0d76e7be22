#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dsp/Buffer.h"

namespace SoundForge {

/// 16-bit mono WAV through libsndfile, with no chunks that could change between runs.
class WavFile {
public:
    struct Info {
        int sampleRate = 0;
        int channels = 0;
        int format = 0;  ///< libsndfile format word
    };

    static bool Write(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm,
                      std::string& error);
    /// Reads any file libsndfile knows, mixed to mono floats in -1..1.
    static bool Read(const std::filesystem::path& path, Buffer& samples, Info& info,
                     std::string& error);
};

}  // namespace SoundForge
