/*
 * Decides when to ask for a store review and runs the SDK's two-step flow. Start injects the data
 * service and calls Init, which picks the first wait from the saved flag. ShowRateUs asks
 * CheckShowTime, restarts the timer and starts the ShowReview coroutine, which requests a review
 * info and then launches the review with it.
 */
#include "analytics/RateUsManager.h"

#include <charconv>
#include <memory>

#include "core/DataService.h"
#include "core/ServiceLocator.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "platform/Sdks.h"

namespace Common::BaseLogic {

GW_REGISTER_COMPONENT(RateUsManager)

namespace {
float Now() {
    return static_cast<float>(Engine::Time::TimeSinceStart());
}

std::string Decimal(float value) {
    char buffer[32];
    // to_chars writes no terminator, so the string is built up to the end pointer it returns.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}
}  // namespace

void RateUsManager::Reflect(Engine::FieldVisitor& v) {
    Singleton::Reflect(v);
    v.Field("_timeFirstShow", _timeFirstShow);
    v.Field("_timeBetweenRateUs", _timeBetweenRateUs);
    v.Inject("_dataService", &RateUsManager::_dataService);
}

void RateUsManager::Awake() {
    Engine::DontDestroyOnLoad(&GetGameObject());
}

void RateUsManager::Start() {
    using Velvik::Core::Services::ServiceLocator;
    // Fills _dataService, so it has to run before the flag is read below.
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    auto* data = _dataService.Get();
    // Without a data service the user counts as never asked and gets the first-show wait.
    Init(!(data && data->Data().IternalData.RateUsShown));
}

void RateUsManager::Init(bool isFirst) {
    _reviewManager = Platform::Sdks::Review();
    _currentTimeBetweenRateUs = isFirst ? _timeFirstShow : _timeBetweenRateUs;
    // The wait counts from this moment: with Init at 5 s and a wait of 60 s, the check passes once
    // the time is beyond 65 s.
    _lastShowingTime = Now();
    IsDisplayInSession = false;
}

bool RateUsManager::CheckShowTime() {
    float now = Now();
    if (now > _lastShowingTime + _currentTimeBetweenRateUs) {
        return true;
    }
    Engine::Log::Info("WAITING RATE US FOR: " +
                      Decimal(_lastShowingTime + _currentTimeBetweenRateUs - now) + " seconds");
    return false;
}

void RateUsManager::ShowRateUs() {
    if (!CheckShowTime()) {
        return;
    }
    // Restarting the timer here turns away a second call until the wait has passed again.
    _lastShowingTime = Now();
    if (_reviewManager) {
        StartCoroutine(ShowReview());
    }
}

Engine::Task RateUsManager::ShowReview() {
    Engine::Log::Info("Show RATE US");
    // Set before the SDK answers, as is the saved flag, so a failed request also counts as having
    // asked.
    _currentTimeBetweenRateUs = _timeBetweenRateUs;
    if (auto* data = _dataService.Get()) {
        data->Data().IternalData.RateUsShown = true;  // written at the next save
    }
    IsDisplayInSession = true;

    // The answers may come after this manager is gone: they land in a record of their own.
    struct Answer {
        bool done = false;
        Platform::ReviewErrorCode code = Platform::ReviewErrorCode::NoError;
        std::optional<Platform::ReviewInfo> info;
    };
    auto request = std::make_shared<Answer>();
    _reviewManager->RequestReviewFlow(
        [request](Platform::ReviewErrorCode code, std::optional<Platform::ReviewInfo> info) {
            request->code = code;
            request->info = info;
            request->done = true;
        });
    // NOTE: the waits capture plain pointers: with a shared_ptr captured in the awaited
    // lambda, g++ 12 released it once too often (a use after free under ASan).
    Answer* requested = request.get();
    // The pointer stays valid during the wait because this coroutine's own request variable keeps
    // the record alive.
    co_await Engine::Until([requested] { return requested->done; });
    // Success without an info is turned into an error, since the launch below dereferences the
    // optional.
    if (request->code == Platform::ReviewErrorCode::NoError && !request->info) {
        request->code = Platform::ReviewErrorCode::InvalidReviewInfo;
    }
    if (request->code != Platform::ReviewErrorCode::NoError) {
        Engine::Log::Error(Platform::ReviewErrorCodeName(request->code));
        co_return;
    }
    _playReviewInfo = request->info;
    auto launch = std::make_shared<Answer>();
    _reviewManager->LaunchReviewFlow(*_playReviewInfo, [launch](Platform::ReviewErrorCode code) {
        launch->code = code;
        launch->done = true;
    });
    Answer* launched = launch.get();
    co_await Engine::Until([launched] { return launched->done; });
    // The info serves one launch; the next ShowReview requests its own.
    _playReviewInfo.reset();
    if (launch->code != Platform::ReviewErrorCode::NoError) {
        Engine::Log::Info(Platform::ReviewErrorCodeName(launch->code));
    }
}

}  // namespace Common::BaseLogic
