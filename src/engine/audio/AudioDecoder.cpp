#include "engine/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace Engine {
namespace {

// Longest clip we accept; a header claiming more is more likely damage than music.
constexpr int64_t MaxSeconds = int64_t{30} * 60;
constexpr int MaxChannels = 8;
// Files are read whole before decoding; no clip of the app comes near this.
constexpr size_t kMaxAudioFileBytes = size_t{128} << 20;
constexpr sf_count_t ChunkFrames = 16384;

struct MemoryFile {
    std::span<const std::byte> bytes;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) {
        target += file->position;
    } else if (whence == SEEK_END) {
        target += size;
    }
    file->position = std::clamp<sf_count_t>(target, 0, size);
    return file->position;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t n = std::clamp<sf_count_t>(size - file->position, 0, count);
    if (n > 0) {
        std::memcpy(destination, file->bytes.data() + file->position, static_cast<size_t>(n));
    }
    file->position += n;
    return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

// Set for the duration of one decode on this thread; keeps the signatures below plain.
thread_local bool logFailures = true;

AudioDecodeResult Fail(std::string_view key, std::string reason) {
    if (logFailures) {
        Log::Error("Audio clip '" + std::string(key) + "' could not be decoded: " + reason);
    }
    return {nullptr, std::move(reason)};
}

struct LogScope {
    explicit LogScope(bool log) : previous(logFailures) { logFailures = log; }
    ~LogScope() { logFailures = previous; }
    bool previous;
};

// libsndfile reads a WAV whose data chunk is cut short without complaint and only notes it in
// its log ("data : 88200 (should be 39956)"); we treat that as a damaged file. (Its note that
// an Ogg file "ended unexpectedly" is no sign: libsndfile 1.2.0 writes every Ogg file so.)
bool LogReportsShortData(SNDFILE* file) {
    char log[4096] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    const std::string_view text(log);
    const size_t line = text.find("\ndata :");
    if (line == std::string_view::npos) {
        return false;
    }
    const size_t end = text.find('\n', line + 1);
    return text.substr(line, end - line).find("should be") != std::string_view::npos;
}

AudioDecodeResult DecodeOpened(SNDFILE* file, const SF_INFO& info, std::string_view key) {
    if (info.channels < 1 || info.channels > MaxChannels) {
        return Fail(key, "unsupported channel count " + std::to_string(info.channels));
    }
    if (info.samplerate < 1000 || info.samplerate > 384000) {
        return Fail(key, "unsupported sample rate " + std::to_string(info.samplerate));
    }
    // An unknown length (SF_COUNT_MAX) means an Ogg stream whose last page is missing.
    if (info.frames <= 0 || info.frames == SF_COUNT_MAX) {
        return Fail(key, info.frames <= 0 ? "no samples" : "truncated (stream has no end)");
    }
    if (info.frames > MaxSeconds * info.samplerate) {
        return Fail(key, "longer than " + std::to_string(MaxSeconds) + " s");
    }
    // Grow as we read rather than trusting the header with one big allocation.
    std::vector<float> data;
    data.reserve(static_cast<size_t>(std::min<sf_count_t>(info.frames, 1 << 20) * info.channels));
    std::vector<float> chunk(static_cast<size_t>(ChunkFrames * info.channels));
    sf_count_t total = 0;
    while (total < info.frames) {
        const sf_count_t n = sf_readf_float(file, chunk.data(), ChunkFrames);
        if (n <= 0) {
            break;
        }
        data.insert(data.end(), chunk.begin(), chunk.begin() + n * info.channels);
        total += n;
    }
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        return Fail(key, sf_strerror(file));
    }
    if (total < info.frames || LogReportsShortData(file)) {
        return Fail(key, "truncated (" + std::to_string(total) + " of " +
                             std::to_string(info.frames) + " samples)");
    }
    data.resize(static_cast<size_t>(info.frames * info.channels));
    return {std::make_shared<AudioClip>(AudioClipNameForKey(key), info.channels, info.samplerate,
                                        std::move(data)),
            {}};
}

}  // namespace

std::string AudioClipNameForKey(std::string_view key) {
    const size_t slash = key.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? key : key.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) {
        file = file.substr(0, dot);
    }
    return std::string(file);
}

AudioDecodeResult DecodeAudioClip(const std::filesystem::path& path, std::string_view key,
                                  bool logErrors) {
    std::string error;
    std::optional<std::string> bytes;
    {
        const LogScope scope(logErrors);
        bytes = RegularFile::Read(path, kMaxAudioFileBytes, error);
        if (!bytes) {
            return Fail(key, error);
        }
    }
    return DecodeAudioClip(std::as_bytes(std::span(bytes->data(), bytes->size())), key, logErrors);
}

AudioDecodeResult DecodeAudioClip(std::span<const std::byte> bytes, std::string_view key,
                                  bool logErrors) {
    const LogScope scope(logErrors);
    if (bytes.empty()) {
        return Fail(key, "the file is empty");
    }
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        return Fail(key, sf_strerror(nullptr));
    }
    AudioDecodeResult result = DecodeOpened(file, info, key);
    sf_close(file);
    return result;
}

}  // namespace Engine
