/*
 * Derives dictionary and asset keys from the authored category and sound names, and fetches or
 * gives back the audio clips behind them. The first load request of a category builds its Sound
 * objects once. Later requests reuse them, so pointers handed out earlier stay valid while clips
 * come and go. A clip arrives in the loader's callback, which stores it through SetClip and so
 * tells subscribers. ReleaseSounds returns the loader references and empties the clips but keeps
 * the Sound objects.
 */
#include "catalogue/SoundsHolder.h"

#include <algorithm>
#include <cctype>

#include "engine/core/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Gigglewick {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes outside ASCII can be where char is signed.
std::string Lower(std::string s) {
    // Basic Latin only: keys are authored in English.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string WithoutSpaces(std::string s) {
    // Removes the space character only; tabs and other whitespace stay.
    std::erase(s, ' ');
    return s;
}

}  // namespace

void SoundsHolder::Sound::SetClip(std::shared_ptr<Engine::AudioClip> clip) {
    // Stored before the event is raised, so a handler that calls Clip() already sees the new
    // value.
    _audioClip = std::move(clip);
    if (EventClipSet.HasSubscribers()) {
        EventClipSet.Raise();
    }
}

// Keeps the letter case, because asset paths use it as it is; the dictionary keys lower it
// themselves.
std::string SoundsHolder::SoundCategory::FormattedKey() const {
    return WithoutSpaces(key);
}

std::string SoundsHolder::SoundCategory::NameKey() const {
    return "category_" + Lower(FormattedKey());
}

// Spaces vanish from the category but become underscores in the sound: "Farm Animals" with "Angry
// Cow" gives "sound_farmanimals_angry_cow".
std::string SoundsHolder::SoundCategory::SoundNameKey(const std::string& soundKey) const {
    std::string sound = Lower(soundKey);
    std::replace(sound.begin(), sound.end(), ' ', '_');
    return "sound_" + Lower(FormattedKey()) + "_" + sound;
}

std::string SoundsHolder::SoundCategory::SoundAssetKey(const std::string& soundKey) const {
    return FormattedKey() + "/" + soundKey + ".wav";
}

void SoundsHolder::SoundCategory::BuildSounds() {
    // The optional tells "not built yet" from "built but empty", so a category without sounds is
    // not rebuilt on each request.
    if (_sounds) {
        return;
    }
    _sounds.emplace();
    for (const std::string& soundKey : soundKeys) {
        auto sound = std::make_shared<Sound>();
        sound->nameKey = SoundNameKey(soundKey);
        sound->rawKey = soundKey;
        sound->modelIcon = modelIcon;
        sound->spriteIcon = spriteIcon;
        sound->_assetKey = SoundAssetKey(soundKey);
        _sounds->push_back(std::move(sound));
    }
}

void SoundsHolder::SoundCategory::StartLoad(const std::shared_ptr<Sound>& sound) {
    // The weak pointer keeps a pending load from prolonging the sound's life. The key is copied
    // into the callback so the reference can be released even when the sound is gone.
    std::weak_ptr<Sound> target = sound;
    Engine::Runtime::Current().Assets().Load<Engine::AudioClip>(
        sound->_assetKey,
        [target, key = sound->_assetKey](std::shared_ptr<Engine::AudioClip> clip) {
            // A failed load leaves the sound without a clip and tells nobody.
            if (!clip) {
                return;
            }
            auto s = target.lock();
            // A sound holds one reference however often its category opens, so the one release
            // on the way back to the menu frees the clip.
            if (!s || s->_audioClip) {
                // With two loads of one sound, the first callback finds no clip and keeps its
                // reference; the second finds one and returns its own, leaving one in total.
                Engine::Runtime::Current().Assets().Release(key);
            }
            if (s) {
                // Also done for a repeated load, so a screen that subscribed after the first one
                // still gets its event.
                s->SetClip(std::move(clip));
            }
        });
}

void SoundsHolder::SoundCategory::LoadSounds() {
    BuildSounds();
    for (const auto& sound : *_sounds) {
        StartLoad(sound);
    }
}

void SoundsHolder::SoundCategory::LoadSoundByIndex(int index) {
    BuildSounds();
    // Tested after the list is built, since the index counts its entries; with three sounds, 0 to
    // 2 pass.
    if (index < 0 || index >= static_cast<int>(_sounds->size())) {
        Engine::Log::Error("Sound index " + std::to_string(index) + " is outside category " + key);
        return;
    }
    StartLoad((*_sounds)[static_cast<size_t>(index)]);
}

void SoundsHolder::SoundCategory::ReleaseSounds() {
    if (!_sounds) {
        return;
    }
    for (const auto& sound : *_sounds) {
        // Only a sound with a clip holds a reference, so calling this twice in a row releases
        // nothing twice.
        if (sound->_audioClip) {
            Engine::Runtime::Current().Assets().Release(sound->_assetKey);
            // Cleared first, so the null clip set next reaches no subscriber; in the other order
            // they would all be told.
            sound->ClearEvent();
            sound->SetClip(nullptr);
        }
    }
}

std::string SoundsHolder::SoundCategory::GetKeys() const {
    auto line = [](const std::string& entry, const std::string& text) {
        return "<" + entry + " EN=\"" + text + " en\" RU=\"" + text + " ru\"/>\n";
    };
    // For "Farm Animals" the first line reads <category_farmanimals EN="farmanimals en"
    // RU="farmanimals ru"/>.
    std::string out = line(NameKey(), Lower(FormattedKey()));
    for (const std::string& soundKey : soundKeys) {
        out += line(SoundNameKey(soundKey), soundKey);
    }
    return out;
}

// The built sound list is left out: it is run-time state, derived again from soundKeys.
void SoundsHolder::SoundCategory::Reflect(Engine::FieldVisitor& v) {
    v.Field("key", key);
    v.Field("type", type);
    v.Field("useInHitGame", useInHitGame);
    v.Field("spriteIcon", spriteIcon);
    v.Field("modelIcon", modelIcon);
    v.Field("soundKeys", soundKeys);
}

std::string SoundsHolder::SpecialScreen::NameKey() const {
    return "category_" + Lower(WithoutSpaces(nameKey));
}

void SoundsHolder::SpecialScreen::Reflect(Engine::FieldVisitor& v) {
    v.Field("nameKey", nameKey);
    v.Field("screenType", screenType);
    v.Field("index", index);
    v.Field("categoryType", categoryType);
    v.Field("modelIcon", modelIcon);
}

void SoundsHolder::DrawKeys() const {
    for (const auto& category : _soundCategories) {
        Engine::Log::Info(category->GetKeys());
    }
}

void SoundsHolder::Reflect(Engine::FieldVisitor& v) {
    v.Field("_soundCategories", _soundCategories);
    v.Field("_specialScreens", _specialScreens);
}

}  // namespace Gigglewick
