#pragma once

namespace Engine {

/// Makes the audio module known to the engine: the asset loader learns to load `AudioClip`
/// assets (`Assets().Load<AudioClip>(key, ...)`, decoded on its worker thread), and the
/// `AudioSource` component type is registered for templates. Call once at start-up, before the
/// first load; calling again does no harm.
void RegisterAudioAssets();

}  // namespace Engine
