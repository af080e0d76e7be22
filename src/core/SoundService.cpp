/*
 * Turns a request for an effect sound into a child object that plays it. Init asks the asset
 * loader for the pack clips, and the completions fill `_clips`, which pack plays read through
 * ClipOf. Both pack plays go through FindPack, PlayOption and SpawnSoundSource; PlayClip brings
 * its own clip and joins at the last step. `_held` records the keys OnDestroy has to release,
 * `_loading` those still on their way. A request that finds no pack, entry or clip returns a null
 * handle, so callers must test the result.
 */
#include "core/SoundService.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Velvik::Core::Services {

GW_REGISTER_COMPONENT(SoundService)

namespace {
constexpr float PitchSpread = 0.1f;
}

void SoundService::Reflect(Engine::FieldVisitor& v) {
    Service::Reflect(v);
    v.Bind<ISoundService>();
    v.Field("_config", _config);
    v.Inject("_dataService", &SoundService::_dataService);
}

void SoundService::Init() {
    if (!_dataService) {
        // Sounds then ignore the sound setting; the scene must put the data service first.
        Engine::Log::Error("Sound Service: no data service, the sound setting is not read", this);
    }
    if (!_config) {
        Engine::Log::Error("Sound Service: no config, no pack sound will play", this);
        return;
    }
    if (!Engine::Runtime::Exists()) {
        return;
    }
    // The completion captures a handle instead of `this`, because a load can finish after the
    // service is gone and a plain pointer would then dangle.
    Engine::Handle<SoundService> self(this);
    for (const SoundPack& pack : _config->soundPacks) {
        for (const SoundOption& option : pack.sounds) {
            const std::string& key = option.clip.key;
            // Several entries may name the same clip. One Load per distinct key matches the one
            // Release per key in OnDestroy: two packs sharing a key give one Load and one Release.
            if (key.empty() || _held.contains(key)) {
                continue;
            }
            // Both sets get the key before Load is called, so the completion finds it there
            // whenever it runs.
            _held.insert(key);
            _loading.insert(key);
            Engine::Runtime::Current().Assets().Load<Engine::AudioClip>(
                key, [self, key](std::shared_ptr<Engine::AudioClip> clip) {
                    // A service destroyed meanwhile has already given the key back.
                    if (!self) {
                        return;
                    }
                    self->_loading.erase(key);
                    if (clip) {
                        self->_clips[key] = std::move(clip);
                    } else {
                        self->_held.erase(key);  // a failed load holds nothing (logged there)
                    }
                });
        }
    }
}

void SoundService::OnDestroy() {
    _clips.clear();
    // Without a runtime there is no loader to give keys back to. Keys still loading are in `_held`
    // as well and are released here, which is why a late completion has nothing left to undo.
    if (Engine::Runtime::Exists()) {
        for (const std::string& key : _held) {
            Engine::Runtime::Current().Assets().Release(key);
        }
    }
    _held.clear();
    _loading.clear();
}

std::shared_ptr<Engine::AudioClip> SoundService::ClipOf(const SoundOption& option) const {
    auto it = _clips.find(option.clip.key);
    return it == _clips.end() ? nullptr : it->second;
}

const SoundPack* SoundService::FindPack(ProjectConstants::SoundType soundType) const {
    if (!_config) {
        return nullptr;
    }
    const auto& packs = _config->soundPacks;
    auto it = std::find_if(packs.begin(), packs.end(),
                           [soundType](const SoundPack& p) { return p.soundType == soundType; });
    // The pointer leads into the config's own vector, so it is good only while that list stays
    // unchanged.
    return it == packs.end() ? nullptr : &*it;
}

Engine::Handle<Engine::AudioSource> SoundService::PlayRandomFromSoundPack(
    ProjectConstants::SoundType soundType, bool loop) {
    const SoundPack* pack = FindPack(soundType);
    if (!pack || pack->sounds.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(pack->sounds.size());
    // A pack of one (the buttons' click) draws nothing, so presses leave the shared random
    // sequence to the sounds whose pitch it picks.
    const int index = count == 1 ? 0 : Engine::Random::Shared().Range(0, count);
    return PlayOption(pack->sounds[static_cast<size_t>(index)], loop);
}

Engine::Handle<Engine::AudioSource> SoundService::PlayFromSoundPackByIndex(
    ProjectConstants::SoundType soundType, int id, bool loop) {
    const SoundPack* pack = FindPack(soundType);
    if (!pack || pack->sounds.empty()) {
        return nullptr;
    }
    const int last = static_cast<int>(pack->sounds.size()) - 1;
    // An id outside the pack picks the nearest end: with three sounds, -1 plays entry 0 and 7
    // plays entry 2. The empty check above matters here too, since std::clamp needs its upper
    // bound not below the lower one.
    return PlayOption(pack->sounds[static_cast<size_t>(std::clamp(id, 0, last))], loop);
}

Engine::Handle<Engine::AudioSource> SoundService::PlayClip(std::shared_ptr<Engine::AudioClip> clip,
                                                           bool loop) {
    if (!clip) {
        Engine::Log::Error("Sound Service: PlayClip without a clip", this);
        return nullptr;
    }
    // A clip passed in directly has no pack entry to take a volume from, so it plays at full
    // volume.
    return SpawnSoundSource(std::move(clip), loop, 1.0f);
}

Engine::Handle<Engine::AudioSource> SoundService::PlayOption(const SoundOption& option, bool loop) {
    std::shared_ptr<Engine::AudioClip> clip = ClipOf(option);
    if (!clip) {
        return nullptr;
    }
    return SpawnSoundSource(std::move(clip), loop, option.volume);
}

Engine::Handle<Engine::AudioSource> SoundService::SpawnSoundSource(
    std::shared_ptr<Engine::AudioClip> clip, bool loop, float volume) {
    Engine::GameObject* object =
        Engine::GameObject::Create(clip->Name() + " source", &GetGameObject());
    object->GetTransform().SetLocalPosition(Engine::Vector3{});
    auto* source = object->AddComponent<Engine::AudioSource>();
    // Read before the pointer is moved into the source; `clip` is empty after that.
    const float length = clip->Length();
    source->SetClip(std::move(clip));
    source->SetLoop(loop);
    source->SetPitch(source->Pitch() + Engine::Random::Shared().Range(-PitchSpread, PitchSpread));
    // The setting is read once per play, and a missing data service counts as sound on.
    const bool soundOn = !_dataService || _dataService->Data().Settings.SoundGlobal;
    source->SetVolume(soundOn ? volume : 0.0f);
    source->Play();
    // A looping source gets no end time here, so it is up to the caller to end it through the
    // returned handle.
    if (!loop) {
        Engine::Destroy(object, length);
    }
    return source;
}

}  // namespace Velvik::Core::Services
