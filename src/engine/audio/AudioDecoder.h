#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Engine {

/// Outcome of decoding one clip: a clip, or the reason there is none.
struct AudioDecodeResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

/// Decodes WAV, OGG/Vorbis or FLAC (anything libsndfile reads) into a clip named after the key's
/// file name without its extension ("FarmAnimals/Angry Cow.wav" gives "Angry Cow").
/// Pure and thread-safe: the asset loader runs it on a worker thread. A missing, empty,
/// truncated or non-audio file gives no clip and one error line naming `key` (none when
/// `logErrors` is false, for callers that log the returned error themselves); nothing throws.
AudioDecodeResult DecodeAudioClip(const std::filesystem::path& path, std::string_view key,
                                  bool logErrors = true);
/// The same from bytes already in memory (the bytes are only read during the call).
AudioDecodeResult DecodeAudioClip(std::span<const std::byte> bytes, std::string_view key,
                                  bool logErrors = true);

/// The clip name for an asset key: its file name without the extension.
std::string AudioClipNameForKey(std::string_view key);

}  // namespace Engine
