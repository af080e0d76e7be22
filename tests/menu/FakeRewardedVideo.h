/*
 * Counts each rewarded video request and answers it within the call from the result set
 * beforehand, so menu code can be driven without a real video.
 */
#pragma once

#include <functional>

#include "catalogue/IRewardedVideoShower.h"

namespace Gigglewick::Testing {

/// Answers every rewarded video with the result the test picked.
class FakeRewardedVideo : public IRewardedVideoShower {
public:
    enum class Answer { Success, Failure, Skip, Later };
    Answer answer = Answer::Success;
    int shown = 0;
    std::function<void()> pendingSuccess;
    void ShowRewardedVideo(std::function<void()> onAnyResult, std::function<void()> onSuccess,
                           std::function<void()> onFailed,
                           std::function<void()> onSkipped) override {
        ++shown;
        // Later keeps the success callback for the test to run itself and drops the other three,
        // so onAnyResult is not called either.
        if (answer == Answer::Later) {
            pendingSuccess = std::move(onSuccess);
            return;
        }
        // An empty callback is skipped, since calling an empty std::function throws.
        if (onAnyResult) {
            onAnyResult();
        }
        std::function<void()>& chosen = answer == Answer::Success   ? onSuccess
                                        : answer == Answer::Failure ? onFailed
                                                                    : onSkipped;
        if (chosen) {
            chosen();
        }
    }
};

}  // namespace Gigglewick::Testing
