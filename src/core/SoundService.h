#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/DataService.h"
#include "core/ISoundService.h"
#include "core/Service.h"
#include "core/SoundOption.h"
#include "core/SoundPack.h"
#include "core/SoundServiceConfig.h"
#include "engine/core/ConfigAsset.h"

namespace Velvik::Core::Services {

/// Registered as ISoundService. Every play makes a child object "<clip name> source" with an
/// AudioSource at a pitch of 1 ± 0.1 (random), silent while `Settings.SoundGlobal` is off (it
/// still plays), destroyed after the clip's length unless it loops.
///
/// The packs name their clips by asset key. Init starts loading every one of them through the
/// asset loader; a clip arrives in a later frame, and until then its entry counts as one
/// without a clip (nothing plays). The service holds the clips until it is destroyed.
class SoundService : public Service, public ISoundService {
    GW_COMPONENT(SoundService, Service)
public:
    using SoundPack = Services::SoundPack;
    using SoundOption = Services::SoundOption;

    void Init() override;

    Engine::Handle<Engine::AudioSource> PlayRandomFromSoundPack(
        ProjectConstants::SoundType soundType, bool loop) override;
    Engine::Handle<Engine::AudioSource> PlayFromSoundPackByIndex(
        ProjectConstants::SoundType soundType, int id, bool loop) override;
    Engine::Handle<Engine::AudioSource> PlayClip(std::shared_ptr<Engine::AudioClip> clip,
                                                 bool loop) override;

    /// True once every pack clip has arrived or failed to load.
    bool ClipsSettled() const { return _loading.empty(); }
    /// The loaded clip of a pack entry, or null.
    std::shared_ptr<Engine::AudioClip> ClipOf(const SoundOption& option) const;
    const SoundServiceConfig* Config() const { return _config.Get(); }

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void OnDestroy() override;

private:
    const SoundPack* FindPack(ProjectConstants::SoundType soundType) const;
    Engine::Handle<Engine::AudioSource> PlayOption(const SoundOption& option, bool loop);
    Engine::Handle<Engine::AudioSource> SpawnSoundSource(std::shared_ptr<Engine::AudioClip> clip,
                                                         bool loop, float volume);

    Engine::AssetRef<SoundServiceConfig> _config;
    Engine::Handle<DataService> _dataService;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> _clips;
    std::set<std::string> _held;     // keys this service holds a reference of
    std::set<std::string> _loading;  // keys whose completion has not come yet
};

}  // namespace Velvik::Core::Services
