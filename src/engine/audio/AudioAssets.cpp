#include "engine/audio/AudioAssets.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetLoader.h"

namespace Engine {

void RegisterAudioAssets() {
    // Naming the type here also keeps AudioSource's self-registration in a static link.
    (void)AudioSource::StaticType();
    // The loader logs the returned error with the key, so the decoder itself stays quiet.
    AssetLoader::RegisterDecoder(
        AudioClip::AssetType(),
        [](const std::filesystem::path& file, const std::string& key, std::string& error) {
            AudioDecodeResult result = DecodeAudioClip(file, key, false);
            error = std::move(result.error);
            return std::shared_ptr<void>(std::move(result.clip));
        });
}

}  // namespace Engine
