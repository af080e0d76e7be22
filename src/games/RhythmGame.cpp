/*
 * Runs a game in which a ball hops from panel to panel at the music's pace while drags steer it
 * sideways. `Build` requests the track, and once its panels and music are ready `EventGameInit` is
 * raised and the first drag starts play. `Update` then advances the current hop, and
 * `OnBallJumpComplete` judges the landing, scores it and either starts the next hop or ends the
 * run through a callback. `_ballFrom` and `_ballTo` describe the current hop and stay unchanged on
 * a failure, which lets `BuildExtraLife` resume from the last panel landed on.
 */
#include "games/RhythmGame.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Screen.h"
#include "games/RhythmTrack.h"
#include "games/RhythmTrackPanel.h"

namespace Gigglewick {
namespace {
Engine::Transform* TransformOf(Engine::Component* c) {
    return c ? &c->GetGameObject().GetTransform() : nullptr;
}
float Distance(Engine::Vector3 a, Engine::Vector3 b) {
    return (a - b).Length();
}
Engine::Color Mix(Engine::Color a, Engine::Color b, float t) {
    return Engine::Color::Lerp(a, b, Engine::Mathf::Clamp01(t));
}
}  // namespace

GW_REGISTER_COMPONENT(RhythmGame)

void RhythmGame::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("camera", camera);
    v.Field("ball", ball);
    v.Field("ballStartPlatform", ballStartPlatform);
    v.Field("ballMaterial", ballMaterial);
    v.Field("backSphereMaterial", backSphereMaterial);
    v.Field("showPanelCount", showPanelCount);
    v.Field("ballSensitivity", ballSensitivity);
    v.Field("ballJumpHeight", ballJumpHeight);
    v.Field("ballJumpCurve", ballJumpCurve);
    v.Field("tileRadiusDefault", tileRadiusDefault);
    v.Field("tileRadiusBonus", tileRadiusBonus);
}

RhythmTrack* RhythmGame::Track() const {
    return _trackInstance.Get();
}

RhythmTrackPanel* RhythmGame::Target() const {
    return _ballTo.Get();
}

RhythmGame* RhythmGame::Build(RhythmData data, std::function<void()> onGameWin,
                              std::function<void()> onGameFail) {
    _data = std::move(data);
    _onGameWin = std::move(onGameWin);
    _onGameFail = std::move(onGameFail);
    // Working copies: the colour fade changes these and leaves the configured materials as they
    // were.
    _ballMaterial = ballMaterial;
    _backgroundMaterial = backSphereMaterial;
    // The track may arrive after this game has been destroyed; the handle then turns the callback
    // into a no-op.
    Engine::Handle<RhythmGame> self(this);
    _data.LoadTrack([self](std::shared_ptr<const Engine::TemplateAsset> track) {
        if (self) {
            self->TrackReady(std::move(track));
        }
    });
    return this;
}

void RhythmGame::TrackReady(std::shared_ptr<const Engine::TemplateAsset> track) {
    _trackTemplate = track;
    _audioSource = GetComponent<Engine::AudioSource>();
    if (!_audioSource) {
        _audioSource = GetGameObject().AddComponent<Engine::AudioSource>();
    }
    Engine::GameObject* copy = Engine::Prefab::Instantiate(*track, &GetGameObject());
    RhythmTrack* instance = copy ? copy->GetComponent<RhythmTrack>() : nullptr;
    if (!instance) {
        // Both error exits leave `_inited` false and raise no event, so the game stays unready and
        // drags are ignored.
        Engine::Log::Error("Rhythm track " + _data.track + " has no RhythmTrack at its root", this);
        return;
    }
    _trackInstance = instance->Init();
    if (instance->Panels().empty()) {
        Engine::Log::Error("Rhythm track " + _data.track + " has no panels", this);
        return;
    }
    if (ballStartPlatform) {
        ballStartPlatform->SetMaterials(instance->TileMaterials());
    }
    // The first hop goes from the start platform to the track's first panel. `ShowPanels` needs
    // `_ballTo` to know where its window begins, so this must come before it.
    _ballFrom = ballStartPlatform;
    _ballTo = instance->Panels().front();
    // Panels start one unit down at zero scale, hidden until `ShowPanels` brings them up.
    for (const auto& panel : instance->Panels()) {
        Engine::Transform* t = TransformOf(panel.Get());
        Engine::Vector3 p = t->LocalPosition();
        t->SetLocalPosition({p.x, -1, p.z});
        t->SetLocalScale({0, 0, 0});
    }
    ShowPanels();
    SetColors();
    // The track's music loads from its Awake and arrives in a later frame; the game is ready
    // only with it, or the first drag would start a run without music.
    if (instance->ClipLoading()) {
        StartCoroutine(FinishWhenTheMusicArrives());
        return;
    }
    FinishTrackReady();
}

Engine::Task RhythmGame::FinishWhenTheMusicArrives() {
    // The wait also ends when the track is gone, or the coroutine would never finish; the check
    // after it then skips the setup.
    co_await Engine::Until([this] {
        RhythmTrack* track = _trackInstance.Get();
        return !track || !track->ClipLoading();
    });
    if (_trackInstance) {
        FinishTrackReady();
    }
}

void RhythmGame::FinishTrackReady() {
    if (RhythmTrack* track = _trackInstance.Get(); track && _audioSource) {
        // The clip is set before the event is raised, so a listener that starts play at once
        // already has its music.
        _audioSource->SetClip(track->Clip());
    }
    _inited = true;
    EventGameInit.Raise();
}

int RhythmGame::IndexOf(const RhythmTrackPanel* panel) const {
    if (!_trackInstance) {
        return -1;
    }
    const auto& panels = _trackInstance->Panels();
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i].Get() == panel) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Raises the panels from the current target onwards. With 20 panels, a target at index 17 and
// `showPanelCount` at 5, the end is min(20, 22) = 20, so only 17 to 19 are touched. With no target
// in the list there is nothing to show.
void RhythmGame::ShowPanels() {
    const int from = IndexOf(_ballTo.Get());
    if (from < 0) {
        return;
    }
    const auto& panels = _trackInstance->Panels();
    const int end = std::min<int>(static_cast<int>(panels.size()), from + showPanelCount);
    auto& tweens = Engine::Tweens();
    for (int i = from; i < end; ++i) {
        Engine::Transform* t = TransformOf(panels[i].Get());
        // Successive calls cover overlapping windows. `SetTarget` below ties the tweens to the
        // transform, so a panel still on its way up is found here and doesn't get a second pair.
        if (!t || tweens.IsTweening(t->Id())) {
            continue;
        }
        tweens
            .To([t] { return t->LocalPosition().y; },
                [t](float y) {
                    Engine::Vector3 p = t->LocalPosition();
                    t->SetLocalPosition({p.x, y, p.z});
                },
                0.0f, 0.2f)
            .SetEase(Engine::Ease::OutBack)
            .SetTarget(t);
        tweens
            .To([t] { return t->LocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
                Engine::Vector3::One(), 0.2f)
            .SetEase(Engine::Ease::OutBack)
            .SetTarget(t);
    }
}

void RhythmGame::SetColors() {
    RhythmTrack* track = _trackInstance.Get();
    _trailStartColor = track->ballColor;
    // The starting colours are captured once. Mixing from the live colour instead would compound
    // the blend and bend the fade.
    const Engine::Color a = _ballMaterial._BaseColor;
    const Engine::Color b = _backgroundMaterial._BaseColor;
    const Engine::Color ballTo = track->ballColor;
    const Engine::Color backTo = track->backgroundColor;
    Engine::Tweens()
        .FromTo(
            [this, a, b, ballTo, backTo](float t) {
                _ballMaterial._BaseColor = Mix(a, ballTo, t);
                _backgroundMaterial._BaseColor = Mix(b, backTo, t);
            },
            0.0f, 1.0f, 0.25f)
        .SetTarget(this);
}

void RhythmGame::MoveBall(float delta) {
    if (_gameStopped || !_inited || !ball) {
        return;
    }
    if (!_gameStarted) {
        Play();
    }
    const int screenWidth = std::max(1, Engine::Screen::Width());
    const float half = _trackInstance->width / 2;
    Engine::Vector3 p = ball->LocalPosition();
    // Dividing by the screen width makes a swipe count by its share of the screen: at sensitivity
    // 10, 100 pixels of 1000 move the ball one unit. A track width of 6 keeps x between -3 and 3.
    p.x =
        std::clamp(p.x + ballSensitivity * (delta / static_cast<float>(screenWidth)), -half, half);
    ball->SetLocalPosition(p);
}

void RhythmGame::Play() {
    if (_audioSource) {
        _audioSource->Play();
    }
    _gameStarted = true;
    // The music is heard from this frame's audio on, and this frame's Update adds its whole
    // time step to the jump: starting a step behind keeps the landings on the music's beats
    // instead of a frame ahead of them.
    BallJump(-Engine::Time::DeltaTime());
}

// Gives the hop's relative height at time `t`. Without keys it is a parabola, 0 at both ends and 1
// at 0.5. With keys it interpolates linearly and holds the end values outside them, so keys must
// be in ascending x: (0, 0), (0.5, 1), (1, 0) give 0.5 at 0.25.
float RhythmGame::JumpCurve(float t) const {
    if (ballJumpCurve.empty()) {
        return 4 * t * (1 - t);
    }
    if (t <= ballJumpCurve.front().x) {
        return ballJumpCurve.front().y;
    }
    for (size_t i = 1; i < ballJumpCurve.size(); ++i) {
        const Engine::Vector2 k0 = ballJumpCurve[i - 1];
        const Engine::Vector2 k1 = ballJumpCurve[i];
        if (t <= k1.x) {
            const float span = k1.x - k0.x;
            return span > 0 ? k0.y + (k1.y - k0.y) * ((t - k0.x) / span) : k1.y;
        }
    }
    return ballJumpCurve.back().y;
}

// `carry` is how many seconds of this hop have already passed: negative from `Play`, zero or
// positive after a landing. If either panel is missing, no hop starts.
void RhythmGame::BallJump(double carry) {
    Engine::Transform* fromT = TransformOf(_ballFrom.Get());
    Engine::Transform* toT = TransformOf(_ballTo.Get());
    if (!fromT || !toT || !ball) {
        return;
    }
    _jumpFrom = fromT->Position();
    _jumpTo = toT->Position();
    const float speed = std::max(1e-3f, _trackInstance->speed);
    // Distance sets the timing: 6 units at speed 12 take 0.5 s. The full distance counts, sideways
    // offset included, so moving a panel also shifts its beat. The floor on speed prevents a
    // division by zero.
    _jumpDuration = Distance(_jumpFrom, _jumpTo) / speed;
    _jumpElapsed = carry;
    _jumping = true;
    // Time left over from the last hop is shown at once, so the ball doesn't rest on the panel for
    // an extra frame.
    if (carry > 0) {
        StepJump(static_cast<float>(carry / _jumpDuration));
    }
}

void RhythmGame::StepJump(float t) {
    if (!ball) {
        return;
    }
    const float z = _jumpFrom.z + (_jumpTo.z - _jumpFrom.z) * Engine::Mathf::Clamp01(t);
    // x is kept because it belongs to the player's drags. Height is measured from the panel the
    // ball left, and the camera follows along z alone.
    ball->SetPosition({ball->Position().x, _jumpFrom.y + JumpCurve(t) * ballJumpHeight, z});
    if (camera) {
        Engine::Vector3 c = camera->Position();
        camera->SetPosition({c.x, c.y, z});
    }
}

void RhythmGame::Update() {
    if (!_jumping) {
        return;
    }
    _jumpElapsed += Engine::Time::DeltaTime();
    // Within 10 µs of the end counts as the end, as for tweens, so sums of frame times land.
    const bool done = _jumpElapsed >= _jumpDuration - 1e-5;
    StepJump(done ? 1.0f : static_cast<float>(_jumpElapsed / _jumpDuration));
    if (done) {
        // Cleared before the landing is handled, because `BallJump` sets it again for the next
        // hop. The overshoot is passed on: a 0.5 s hop ending at 0.51 s gives 0.01 s to the next,
        // so frame rounding doesn't pile up against the music.
        _jumping = false;
        OnBallJumpComplete(std::max(0.0, _jumpElapsed - _jumpDuration));
    }
}

void RhythmGame::OnBallJumpComplete(double carry) {
    RhythmTrackPanel* target = _ballTo.Get();
    if (!target || !ball) {
        return;
    }
    const float d = Distance(ball->Position(), TransformOf(target)->Position());
    if (d > tileRadiusDefault) {
        Fail();
    } else {
        if (d <= tileRadiusBonus) {
            // The multiplier uses the number of bonus landings before this one. At 10 points a
            // panel, four in a row score 10, 10, 20 and 30, and the combo event comes with the
            // third and fourth. A landing outside the bonus radius resets the count.
            _comboMultiplier = _comboHits >= 2 ? _comboHits : 1;
            const bool combo = _comboHits >= 2;
            ++_comboHits;
            if (combo) {
                EventComboAdded.Raise();
            }
        } else {
            _comboMultiplier = 1;
            _comboHits = 0;
        }
        _score += _trackInstance->scorePerPlane * _comboMultiplier;
        Engine::Transform* trackT = TransformOf(_trackInstance.Get());
        Engine::Transform* panelT = TransformOf(target);
        // The end is decided by child order under the track, not by the panel list, so the final
        // panel must be the track's last child.
        const bool last =
            trackT->ChildCount() > 0 && trackT->GetChild(trackT->ChildCount() - 1) == panelT;
        if (last) {
            ball->SetParent(panelT, true);  // it rides the panel's dip
            target->PlayJumpEffect(true);
            Win();
        } else {
            target->PlayJumpEffect(false);
            // Both ends of the hop must move on before `BallJump` reads them. A panel not found
            // gives `next` = 0, which the range check rejects, leaving the target empty.
            _ballFrom = _ballTo;
            const int next = IndexOf(target) + 1;
            const auto& panels = _trackInstance->Panels();
            _ballTo = next > 0 && next < static_cast<int>(panels.size())
                          ? panels[next]
                          : Engine::Handle<RhythmTrackPanel>();
            Engine::Transform* b = ball.Get();
            // The squash is set directly so that the tween starts from 0.6 and springs back to
            // full height.
            b->SetLocalScale({1, 0.6f, 1});
            Engine::Tweens()
                .To([b] { return b->LocalScale().y; },
                    [b](float y) {
                        Engine::Vector3 s = b->LocalScale();
                        b->SetLocalScale({s.x, y, s.z});
                    },
                    1.0f, 0.25f)
                .SetEase(Engine::Ease::OutBack)
                .SetTarget(b);
            BallJump(carry);
        }
    }
    // Runs after the target has moved on, so each successful hop brings one more panel into the
    // window.
    ShowPanels();
}

void RhythmGame::Win() {
    if (_audioSource) {
        _audioSource->Stop();
    }
    // Set before the callback, so the callback finds the game stopped and drags no longer move the
    // ball.
    _gameStopped = true;
    if (_onGameWin) {
        _onGameWin();
    }
}

void RhythmGame::Fail() {
    if (_audioSource) {
        // Paused rather than stopped as in `Win`, since `BuildExtraLife` can let this run go on.
        _audioSource->Pause();
    }
    _gameStopped = true;
    if (_onGameFail) {
        _onGameFail();
    }
}

// Glides the ball and the camera back to the panel the failed hop started from. Score and combo
// are kept. The next drag then starts play again and repeats the same hop, as its two ends haven't
// changed.
RhythmGame* RhythmGame::BuildExtraLife(std::function<void()> onGameWin,
                                       std::function<void()> onGameFail) {
    _onGameWin = std::move(onGameWin);
    _onGameFail = std::move(onGameFail);
    Engine::Transform* fromT = TransformOf(_ballFrom.Get());
    if (fromT && ball && camera) {
        const Engine::Vector3 target = fromT->Position();
        Engine::Transform* cam = camera.Get();
        Engine::Tweens()
            .To([cam] { return cam->Position().z; },
                [cam](float z) {
                    Engine::Vector3 c = cam->Position();
                    cam->SetPosition({c.x, c.y, z});
                },
                target.z, 0.5f)
            .SetTarget(cam);
        Engine::Transform* b = ball.Get();
        Engine::Tweens()
            .To([b] { return b->Position(); }, [b](Engine::Vector3 p) { b->SetPosition(p); },
                target, 0.5f)
            .SetTarget(b)
            .OnComplete([this] {
                // Cleared only when the glide ends, so drags during that half second are ignored
                // and can't start a hop from the wrong place. `EventGameInit` is raised earlier,
                // while the ball is still moving.
                _gameStarted = false;
                _gameStopped = false;
            });
    }
    EventGameInit.Raise();
    return this;
}

// Share of the way to the last panel along z: a ball at 30 with the last panel at 120 gives 0.25.
// It is 0 until the game is ready or when the last panel lies at z 0, which would divide by zero.
// The result isn't clamped.
float RhythmGame::GetProgress() const {
    if (!_inited || !ball || !_trackInstance || _trackInstance->Panels().empty()) {
        return 0;
    }
    Engine::Transform* last = TransformOf(_trackInstance->Panels().back().Get());
    const float end = last ? last->LocalPosition().z : 0;
    if (end == 0) {
        return 0;
    }
    // In the game's own space: after the win the ball rides the last panel and its local z
    // is that panel's, not the way it came.
    const Engine::Vector3 local =
        GetGameObject().GetTransform().WorldToLocal().MultiplyPoint(ball->Position());
    return local.z / end;
}

void RhythmGame::OnDestroy() {
    _jumping = false;
    // The colour fade captures this object and has it as its target, so it is ended here before it
    // can write to a destroyed game.
    Engine::Tweens().Kill(Id());
}

}  // namespace Gigglewick
