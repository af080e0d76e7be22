#pragma once

#include <limits>
#include <optional>

#include "core/Singleton.h"
#include "platform/ReviewSdk.h"

namespace Velvik::Core::Services {
class DataService;
}

namespace Common::BaseLogic {

/// Asks the store for a rating: first after `_timeFirstShow` seconds of game time when the user
/// was never asked, otherwise after `_timeBetweenRateUs`, and again at most that often.
///     Common::BaseLogic::RateUsManager::Instance()->ShowRateUs();
class RateUsManager : public Velvik::Core::Tools::Singleton<RateUsManager> {
    GW_COMPONENT(RateUsManager, Velvik::Core::Tools::Singleton<RateUsManager>)
public:
    /// Starts the review flow when the waiting time has passed.
    void ShowRateUs();
    /// Whether the waiting time has passed; logs the time left when not.
    bool CheckShowTime();
    void Init(bool isFirst);

    float LastShowingTime() const { return _lastShowingTime; }
    /// A review flow was started in this run.
    bool IsDisplayInSession = false;

    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Task ShowReview();

    /// Seconds of game time.
    float _timeFirstShow = 60;
    float _timeBetweenRateUs = 240;
    float _currentTimeBetweenRateUs = 0;
    float _lastShowingTime = -std::numeric_limits<float>::infinity();
    Engine::Handle<Velvik::Core::Services::DataService> _dataService;
    Platform::IReviewSdk* _reviewManager = nullptr;
    std::optional<Platform::ReviewInfo> _playReviewInfo;
};

}  // namespace Common::BaseLogic
