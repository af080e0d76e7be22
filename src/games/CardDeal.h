#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/SoundsHolder.h"
#include "core/IternalData.h"
#include "engine/core/ConfigAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Text;
}

namespace Velvik::Core::Services {
class DataService;
namespace UI {
class EffectSequencePlayer;
class ScreenOpenProperties;
class UIService;
}  // namespace UI
}  // namespace Velvik::Core::Services

namespace Gigglewick {

/// What the card games do alike: dealing category cards onto a holder, waiting for their
/// sounds, keeping the score labels and the record, and going round again through the loading
/// screen. Each game keeps its own rules; this is only the common ground.
class CardDeal {
public:
    using Category = std::shared_ptr<SoundsHolder::SoundCategory>;

    /// Destroys every child of `parent` at once, so a new deal never sits beside the last one.
    static void ClearChildren(Engine::RectTransform& parent);

    /// The catalogue's categories that `keep` accepts, in catalogue order.
    static std::vector<Category> Candidates(
        const SoundsHolder& catalogue,
        const std::function<bool(const SoundsHolder::SoundCategory&)>& keep);

    /// One of `from`, drawn uniformly and taken out; `from` must not be empty.
    template <class T>
    static T TakeRandom(std::vector<T>& from) {
        const int pick = Engine::Random::Shared().Range(0, static_cast<int>(from.size()));
        T taken = std::move(from[static_cast<size_t>(pick)]);
        from.erase(from.begin() + pick);
        return taken;
    }

    /// A card made from `cardTemplate` under `parent`; null, with `missing` logged, when the
    /// template carries no `Card`.
    template <class Card>
    static Card* MakeCard(const Engine::TemplateAsset& cardTemplate, Engine::RectTransform& parent,
                          std::string_view missing, const Engine::Object* context) {
        Engine::GameObject* object =
            Engine::Prefab::Instantiate(cardTemplate, &parent.GetGameObject());
        Card* card = object ? object->GetComponent<Card>() : nullptr;
        if (!card) {
            Engine::Log::Error(missing, context);
        }
        return card;
    }

    /// Up to `count` cards under `parent`, each for a category drawn from `candidates` and not
    /// put back. Each card is readied by `build`, added to `dealt` and tells `onLoaded` (owned
    /// by `owner`) of its sounds before the next one is made. A draw whose card cannot be made
    /// is spent all the same.
    template <class Card, class Build>
    static void Deal(const Engine::TemplateAsset& cardTemplate, Engine::RectTransform& parent,
                     std::vector<Category> candidates, int count, std::string_view missing,
                     const Engine::Object* owner, const Build& build,
                     const std::function<void()>& onLoaded,
                     std::vector<Engine::Handle<Card>>& dealt) {
        for (int i = 0; i < count && !candidates.empty(); ++i) {
            Category category = TakeRandom(candidates);
            Card* card = MakeCard<Card>(cardTemplate, parent, missing, owner);
            if (!card) {
                continue;
            }
            build(*card, std::move(category));
            dealt.emplace_back(card);
            card->EventSoundsLoaded.Add(owner, onLoaded);
        }
    }

    /// True exactly once: the first time every card has its sound, when `feedback` plays.
    template <class Card>
    static bool BecameReady(bool& inited, const std::vector<Engine::Handle<Card>>& cards,
                            Velvik::Core::Services::UI::EffectSequencePlayer* feedback) {
        if (inited) {
            return false;
        }
        for (const auto& card : cards) {
            if (card && !card->SoundsLoaded()) {
                return false;
            }
        }
        inited = true;
        PlayFeedback(feedback);
        return true;
    }

    /// Raises the saved `record` to `score` and saves at once; the labels show the record and
    /// the score after their localized captions.
    static void ShowScore(Velvik::Core::Services::DataService* data,
                          int32_t Velvik::Core::Services::IternalData::*record,
                          Engine::Text* highScore, Engine::Text* currentScore, int score);

    /// The loading screen for `duration` seconds, then the screen `next` makes; neither goes
    /// into the history, so back still leaves to where the first game was opened from.
    static void OpenNextDeal(
        Engine::Handle<Velvik::Core::Services::UI::UIService> ui, float duration,
        std::function<std::shared_ptr<Velvik::Core::Services::UI::ScreenOpenProperties>()> next);

private:
    static void PlayFeedback(Velvik::Core::Services::UI::EffectSequencePlayer* feedback);
};

}  // namespace Gigglewick
