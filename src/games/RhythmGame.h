#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "games/RhythmGamesConfig.h"
#include "games/RhythmMaterial.h"

namespace Engine {
class AudioSource;
class Transform;
struct TemplateAsset;
}  // namespace Engine

namespace Gigglewick {

class RhythmTrack;
class RhythmTrackPanel;

/// The rhythm game's play field: a ball that jumps from panel to panel along a track in time
/// with the music while the user drags it sideways. A landing within `tileRadiusDefault` of the
/// panel's centre scores, one within `tileRadiusBonus` builds a combo, a farther one fails the
/// run; landing on the track's last panel wins it. The jump, the panels' rise and dip and the
/// colour change are tweens on game time; the landing is judged in the jump's completion.
///
/// Made from its template by the play screen and not part of any screen, so it lives through
/// the extra-life screen; the rhythm screens destroy it when the user leaves the run.
class RhythmGame : public Engine::Component {
    GW_COMPONENT(RhythmGame, Engine::Component)
public:
    using RhythmData = RhythmGamesConfig::RhythmData;

    /// Starts loading the track; the game is ready (`EventGameInit`) once it is built.
    RhythmGame* Build(RhythmData data, std::function<void()> onGameWin,
                      std::function<void()> onGameFail);
    /// Continues a failed run: the ball returns to the panel it jumped from (0.5 s), then the
    /// next drag starts the music where it paused. Score and combo stay.
    RhythmGame* BuildExtraLife(std::function<void()> onGameWin, std::function<void()> onGameFail);
    /// `delta`: the pointer's horizontal movement in screen pixels since the last drag event.
    void MoveBall(float delta);
    /// 0 before the track is built, then the ball's way along the track, 0..1.
    float GetProgress() const;

    bool Inited() const { return _inited; }
    int Score() const { return _score; }
    int ComboMultiplier() const { return _comboMultiplier; }
    int ComboHits() const { return _comboHits; }
    const RhythmData& Data() const { return _data; }
    bool Started() const { return _gameStarted; }
    bool Stopped() const { return _gameStopped; }

    /// The ready game waits for input.
    Engine::Event<> EventGameInit;
    /// A bonus landing from the third in a row on.
    Engine::Event<> EventComboAdded;

    // What the play field's view draws.
    RhythmTrack* Track() const;
    const RhythmMaterial& BallMaterial() const { return _ballMaterial; }
    const RhythmMaterial& BackgroundMaterial() const { return _backgroundMaterial; }
    Engine::Color TrailStartColor() const { return _trailStartColor; }
    /// The panel the ball is jumping to, or null.
    RhythmTrackPanel* Target() const;

    void Reflect(Engine::FieldVisitor& v) override;

    Engine::Handle<Engine::Transform> camera;
    Engine::Handle<Engine::Transform> ball;
    Engine::Handle<RhythmTrackPanel> ballStartPlatform;
    /// The shared materials of the ball and the background sphere; the game draws copies.
    RhythmMaterial ballMaterial;
    RhythmMaterial backSphereMaterial;
    int showPanelCount = 6;
    float ballSensitivity = 4;  ///< world units sideways for a drag across the screen width
    float ballJumpHeight = 1.5f;
    /// Height factor over jump progress: keys (t, factor), straight between keys; none: a
    /// parabola 4t(1 - t).
    std::vector<Engine::Vector2> ballJumpCurve;
    float tileRadiusDefault = 0.9f;
    float tileRadiusBonus = 0.3f;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void TrackReady(std::shared_ptr<const Engine::TemplateAsset> track);
    Engine::Task FinishWhenTheMusicArrives();
    void FinishTrackReady();
    void ShowPanels();
    void SetColors();
    void Play();
    /// `carry`: seconds of the frame that ended the last jump that belong to this one.
    void BallJump(double carry = 0);
    void StepJump(float t);
    void OnBallJumpComplete(double carry);
    void Win();
    void Fail();
    float JumpCurve(float t) const;
    int IndexOf(const RhythmTrackPanel* panel) const;

    bool _inited = false;
    bool _gameStarted = false;
    bool _gameStopped = false;
    int _score = 0;
    int _comboMultiplier = 0;
    int _comboHits = 0;
    RhythmData _data;
    std::function<void()> _onGameWin;
    std::function<void()> _onGameFail;
    Engine::Handle<Engine::AudioSource> _audioSource;
    Engine::Handle<RhythmTrack> _trackInstance;
    Engine::Handle<RhythmTrackPanel> _ballFrom;
    Engine::Handle<RhythmTrackPanel> _ballTo;
    std::shared_ptr<const Engine::TemplateAsset> _trackTemplate;  // never released
    // The jump runs on game time in Update rather than as a tween: a tween made in the previous
    // jump's completion would start a frame late, and the lag would add up over a track until
    // the landings no longer fell on the beats.
    bool _jumping = false;
    double _jumpElapsed = 0;
    double _jumpDuration = 0;
    Engine::Vector3 _jumpFrom;
    Engine::Vector3 _jumpTo;
    RhythmMaterial _ballMaterial;
    RhythmMaterial _backgroundMaterial;
    Engine::Color _trailStartColor{1, 1, 1, 1};
};

}  // namespace Gigglewick
