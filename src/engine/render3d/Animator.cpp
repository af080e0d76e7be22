/*
 * Steps a state machine through time and blends the poses of its states. Update moves the clocks
 * and may hand one transition to Take, which swaps states and sets up the fade; Evaluate then
 * reads those clocks and writes the pose. Values and behaviour lists are matched to the
 * controller's parameters and states by index, so those lists must keep their order and size while
 * an animator runs.
 */
#include "engine/render3d/Animator.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render3d/StateBehaviourRegistry.h"

namespace Engine {

Animator::Animator(const AnimatorController* controller) : _controller(controller) {
    for (const AnimatorParameter& p : _controller->parameters) {
        _values.push_back(p.defaultValue);
    }
    for (const AnimatorState& s : _controller->states) {
        // A state without behaviours still gets an empty list, so that _behaviours can be indexed
        // by state number.
        auto& list = _behaviours.emplace_back();
        for (const std::string& name : s.behaviours) {
            if (auto behaviour = StateBehaviourRegistry::Create(name)) {
                list.push_back(std::move(behaviour));
            }
        }
    }
    _state = _controller->states.empty() ? -1 : _controller->defaultState;
}

Animator::~Animator() = default;

int Animator::Parameter(std::string_view name, const char* use) const {
    int index = _controller->FindParameter(name);
    // A null use keeps the lookup silent, which HasParameter needs.
    if (index < 0 && use) {
        Log::Warning(std::string("Animator has no parameter '") + std::string(name) + "' (" + use +
                     ")");
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, "SetBool"); i >= 0) {
        _values[i] = value ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, "GetBool");
    return i >= 0 && _values[i] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, "SetFloat"); i >= 0) {
        _values[i] = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, "GetFloat");
    return i >= 0 ? _values[i] : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}

bool Animator::HasParameter(std::string_view name) const {
    return Parameter(name, nullptr) >= 0;
}

std::string_view Animator::CurrentStateName() const {
    return _state >= 0 ? std::string_view(_controller->states[_state].name) : std::string_view();
}

AnimatorStateInfo Animator::InfoOf(int state, float time) const {
    const AnimatorState& s = _controller->states[state];
    AnimatorStateInfo info;
    info.name = s.name;
    info.length = s.clip.length;
    // A clip without length counts as fully played. The time is not wrapped: 3 seconds into a
    // looping 2-second clip gives 1.5.
    info.normalizedTime = s.clip.length > 0 ? time / s.clip.length : 1.0f;
    info.loop = s.clip.loop;
    return info;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    return _state >= 0 ? InfoOf(_state, _time) : AnimatorStateInfo{};
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        float v = _values[c.parameter];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
        }
        if (!ok) {
            return false;
        }
    }
    // Without conditions or an exit time, a transition waits for the clip's end, as if exitTime
    // were 1. An exitTime of 0.75 on a 2-second clip holds it back until _time reaches 1.5.
    if (t.hasExitTime || t.conditions.empty()) {
        const AnimationClip& clip = _controller->states[_state].clip;
        float normalized = clip.length > 0 ? _time / clip.length : 1.0f;
        if (normalized < (t.hasExitTime ? t.exitTime : 1.0f)) {
            return false;
        }
    }
    return true;
}

void Animator::Take(const AnimatorTransition& t) {
    AnimatorStateInfo leaving = InfoOf(_state, _time);
    // A trigger is used up only once the transition is certain; a failed check in ConditionsHold
    // leaves it set.
    for (const AnimatorCondition& c : t.conditions) {
        if (_controller->parameters[c.parameter].type == AnimatorParameterType::Trigger) {
            _values[c.parameter] = 0;
        }
    }
    // The pose fades from the state being left, which keeps playing underneath the fade.
    _previous = t.duration > 0 ? _state : -1;
    _previousTime = _time;
    _fadeElapsed = 0;
    _fadeDuration = t.duration > 0 ? t.duration : 0;
    int from = _state;
    _state = t.to;
    _time = 0;
    // Behaviours run after the swap, so during OnStateExit the animator already reports the new
    // state; the old one is described by leaving.
    for (auto& b : _behaviours[from]) {
        b->OnStateExit(*this, leaving);
    }
    AnimatorStateInfo entering = InfoOf(_state, 0);
    for (auto& b : _behaviours[_state]) {
        b->OnStateEnter(*this, entering);
    }
}

void Animator::Update(float dt) {
    if (_state < 0) {
        return;
    }
    if (!_entered) {
        _entered = true;
        AnimatorStateInfo entering = InfoOf(_state, _time);
        for (auto& b : _behaviours[_state]) {
            b->OnStateEnter(*this, entering);
        }
    }
    float step = dt * _speed;
    _time += step * _controller->states[_state].speed;
    if (_fadeDuration > 0) {
        // _previous is a valid index whenever a fade runs: Take sets both together, and they are
        // cleared together below.
        _previousTime += step * _controller->states[_previous].speed;
        // The fade counts plain dt, not step, so a 0.2 second fade lasts 0.2 seconds at any
        // playback speed.
        _fadeElapsed += dt;
        if (_fadeElapsed >= _fadeDuration) {
            _fadeDuration = 0;
            _previous = -1;
        }
    }
    for (const AnimatorTransition& t : _controller->transitions) {
        // A negative from matches any state but cannot re-enter the current one; a transition that
        // names its own state as from can.
        bool fromHere = t.from == _state || (t.from < 0 && t.to != _state);
        if (fromHere && ConditionsHold(t)) {
            Take(t);
            break;
        }
    }
}

void Animator::SampleState(int state, float time, std::vector<PartPose>& pose) const {
    const AnimationClip& clip = _controller->states[state].clip;
    float local = clip.LocalTime(time);
    for (const AnimationTrack& track : clip.tracks) {
        if (track.partIndex < 0 || track.partIndex >= static_cast<int>(pose.size())) {
            continue;
        }
        PartPose& p = pose[track.partIndex];
        // The value already in p is the fallback, so a channel without keys keeps what it was
        // reset to.
        p.position = clip.Sample(track.position, local, p.position);
        p.rotation = clip.Sample(track.rotation, local, p.rotation);
        p.scale = clip.Sample(track.scale, local, p.scale);
    }
}

void Animator::Evaluate(std::vector<PartPose>& pose) const {
    for (PartPose& p : pose) {
        p = PartPose{};
    }
    if (_state < 0) {
        return;
    }
    SampleState(_state, _time, pose);
    if (_fadeDuration > 0 && _previous >= 0) {
        // The old state gets its own reset buffer, so a part that only one state animates blends
        // with the default pose. As _scratch is shared between calls, two threads must not
        // evaluate the same animator at once.
        _scratch.assign(pose.size(), PartPose{});
        SampleState(_previous, _previousTime, _scratch);
        // w is the new state's share: 0.05 seconds into a 0.2 second fade it is 0.25.
        float w = std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f);
        for (size_t i = 0; i < pose.size(); ++i) {
            pose[i].position = Vector3::Lerp(_scratch[i].position, pose[i].position, w);
            pose[i].rotation = Vector3::Lerp(_scratch[i].rotation, pose[i].rotation, w);
            pose[i].scale = Vector3::Lerp(_scratch[i].scale, pose[i].scale, w);
        }
    }
}

}  // namespace Engine
