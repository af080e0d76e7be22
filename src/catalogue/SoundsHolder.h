#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/Event.h"
#include "ui/UIScreenType.h"

namespace Gigglewick {

/// The sound catalogue: categories of sounds and the special entries of a menu, authored as a
/// configuration asset. Its asset name identifies a premium pack. Clips are not part of it: a
/// category loads them on demand through the asset loader and releases them again.
class SoundsHolder : public Engine::ConfigAsset {
public:
    enum class CategoryType { Simple = 0, Ad = 1 };

    class Sound {
    public:
        std::string nameKey;
        std::string rawKey;
        Engine::AssetKey modelIcon;
        Engine::AssetKey spriteIcon;
        /// Raised after every write of the clip, also of none, when it has subscribers.
        Engine::Event<> EventClipSet;

        const std::shared_ptr<Engine::AudioClip>& Clip() const { return _audioClip; }
        void SetClip(std::shared_ptr<Engine::AudioClip> clip);
        void ClearEvent() { EventClipSet.Clear(); }
        /// The key the clip loads under, "FarmAnimals/Angry Cow.wav".
        const std::string& AssetKey() const { return _assetKey; }

    private:
        friend class SoundsHolder;
        std::shared_ptr<Engine::AudioClip> _audioClip;
        std::string _assetKey;
    };

    class SoundCategory {
    public:
        std::string key;
        CategoryType type = CategoryType::Simple;
        bool useInHitGame = true;
        Engine::AssetKey spriteIcon;
        Engine::AssetKey modelIcon;
        std::vector<std::string> soundKeys;

        /// "category_" + lower-case key without spaces: the name key and the unlock identity.
        std::string NameKey() const;
        int SoundsCount() const { return static_cast<int>(soundKeys.size()); }
        CategoryType Type() const { return type; }
        bool UseInHitGame() const { return useInHitGame; }
        const Engine::AssetKey& SpriteIcon() const { return spriteIcon; }
        const Engine::AssetKey& ModelIcon() const { return modelIcon; }
        const std::vector<std::string>& SoundKeys() const { return soundKeys; }
        /// Absent until the first load request builds it.
        const std::optional<std::vector<std::shared_ptr<Sound>>>& Sounds() const { return _sounds; }

        void LoadSounds();
        void LoadSoundByIndex(int index);
        void ReleaseSounds();
        /// Editor aid: dictionary lines with placeholder texts for this category.
        std::string GetKeys() const;

        std::string SoundNameKey(const std::string& soundKey) const;
        std::string SoundAssetKey(const std::string& soundKey) const;

        void Reflect(Engine::FieldVisitor& v);

    private:
        std::string FormattedKey() const;
        void BuildSounds();
        void StartLoad(const std::shared_ptr<Sound>& sound);

        std::optional<std::vector<std::shared_ptr<Sound>>> _sounds;
    };

    class SpecialScreen {
    public:
        std::string nameKey;
        ProjectConstants::UIScreenType screenType = ProjectConstants::UIScreenType::Main;
        int index = 0;
        CategoryType categoryType = CategoryType::Simple;
        Engine::AssetKey modelIcon;

        std::string NameKey() const;
        ProjectConstants::UIScreenType ScreenType() const { return screenType; }
        int Index() const { return index; }
        CategoryType GetCategoryType() const { return categoryType; }
        const Engine::AssetKey& ModelIcon() const { return modelIcon; }

        void Reflect(Engine::FieldVisitor& v);
    };

    /// A new list of the catalogue's own categories, in authored order.
    std::vector<std::shared_ptr<SoundCategory>> SoundCategories() const { return _soundCategories; }
    std::vector<std::shared_ptr<SpecialScreen>> SpecialScreens() const { return _specialScreens; }
    /// Editor aid: writes GetKeys of every category to the log.
    void DrawKeys() const;

    void Reflect(Engine::FieldVisitor& v) override;

private:
    std::vector<std::shared_ptr<SoundCategory>> _soundCategories;
    std::vector<std::shared_ptr<SpecialScreen>> _specialScreens;
};

}  // namespace Gigglewick
