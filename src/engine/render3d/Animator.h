#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render3d/AnimatorController.h"
#include "engine/render3d/AnimatorStateInfo.h"
#include "engine/render3d/PartPose.h"
#include "engine/render3d/StateBehaviour.h"

namespace Engine {

/// Runs one instance of an `AnimatorController`: parameter values, the current state and its
/// time, a playback speed, cross-fades and the state behaviours. It knows nothing of objects or
/// components; whoever owns it calls `Update` once per frame and `Evaluate` to get the pose.
///
/// Each `Update` advances the clocks by dt × speed × the state's speed, then takes at most one
/// transition: the first in authored order whose conditions hold. Leaving a state calls its
/// behaviours' `OnStateExit`, entering one their `OnStateEnter` (the default state is entered on
/// the first `Update`).
class Animator {
public:
    /// `controller` must outlive the animator (models keep theirs for as long as they are shared).
    explicit Animator(const AnimatorController* controller);
    ~Animator();
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;
    Animator(Animator&&) noexcept = default;
    Animator& operator=(Animator&&) noexcept = default;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    /// Playback speed; 1 is authored speed.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    void Update(float deltaSeconds);
    /// Fills `pose` (one entry per model part) with the current, cross-faded pose.
    void Evaluate(std::vector<PartPose>& pose) const;

    int CurrentState() const { return _state; }
    std::string_view CurrentStateName() const;
    AnimatorStateInfo CurrentStateInfo() const;
    bool InTransition() const { return _fadeDuration > 0; }
    const AnimatorController& Controller() const { return *_controller; }

private:
    int Parameter(std::string_view name, const char* use) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void Take(const AnimatorTransition& transition);
    AnimatorStateInfo InfoOf(int state, float time) const;
    void SampleState(int state, float time, std::vector<PartPose>& pose) const;

    const AnimatorController* _controller;
    std::vector<float> _values;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> _behaviours;
    int _state = 0;
    float _time = 0;
    int _previous = -1;
    float _previousTime = 0;
    float _fadeElapsed = 0;
    float _fadeDuration = 0;
    float _speed = 1;
    bool _entered = false;
    mutable std::vector<PartPose> _scratch;
};

}  // namespace Engine
