#pragma once

#include <memory>

#include "core/SoundType.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Velvik::Core::Services {

/// Plays short sounds, each on a fresh player of its own that already plays when it is handed
/// back. The caller may stop or destroy it early; a player that does not loop destroys itself
/// after its clip's length. An empty handle means nothing plays, which callers accept.
class ISoundService {
public:
    virtual ~ISoundService() = default;

    /// A random sound of the first pack of `soundType`; none for a missing or empty pack or an
    /// entry whose clip is not there (yet).
    virtual Engine::Handle<Engine::AudioSource> PlayRandomFromSoundPack(
        ProjectConstants::SoundType soundType, bool loop) = 0;
    /// Entry `id` of the pack, held to 0 .. count - 1; none in the same cases.
    virtual Engine::Handle<Engine::AudioSource> PlayFromSoundPackByIndex(
        ProjectConstants::SoundType soundType, int id, bool loop) = 0;
    /// `clip` at volume 1 (0 while sound is off in the settings); none only without a clip.
    virtual Engine::Handle<Engine::AudioSource> PlayClip(std::shared_ptr<Engine::AudioClip> clip,
                                                         bool loop) = 0;
};

}  // namespace Velvik::Core::Services
