#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/SoundControllIcon.h"
#include "catalogue/SoundScreen.h"
#include "catalogue/SoundsHolder.h"
#include "core/SystemVolumeControllService.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/TestWorld.h"

namespace Gigglewick::Testing {

/// A headless world with the sound screen's real template opened on a sound whose clip is a
/// 0.5 s tone, a service locator holding the sound service and the volume service, and a
/// pointer that works the screen through the event system (layout only, no pictures).
class SoundScreenFixture : public ::testing::Test {
protected:
    static constexpr float ClipSeconds = 0.5f;

    void SetUp() override;
    void TearDown() override;

    /// Opens the screen; `icon` is the transform the fly-in starts from (may be empty).
    void Open(Engine::Handle<Engine::Transform> icon = nullptr);
    void Frames(int n) { world->Frames(n); }
    void Seconds(double s) { world->Seconds(s); }

    /// Pointer down on the play control, delivered in the next frame (which this steps).
    void Press();
    /// Pointer up where it went down, delivered in the next frame.
    void Release();
    /// A click on an object's rectangle (down, frame, up, frame).
    void Click(Engine::GameObject& object);

    Engine::AudioSource* Player() const { return control->PlayingSource(); }
    /// Frames until the current repetition of the player has played (pitch included).
    int FramesOfRepetition() const;
    Engine::Vector3 ControlScale() const;
    float EqualizerAlpha() const;

    std::unique_ptr<Engine::Testing::TestWorld> world;
    std::unique_ptr<Engine::EventSystem> events;
    std::unique_ptr<Engine::UIRenderer> ui;
    std::shared_ptr<Engine::AudioClip> clip;
    std::shared_ptr<SoundsHolder::Sound> sound;
    Velvik::Core::Services::SystemVolumeControllService* volume = nullptr;
    SoundScreen* screen = nullptr;
    SoundControllIcon* control = nullptr;
    int spawned = 0;

private:
    Engine::Vector2 _pointer;
};

}  // namespace Gigglewick::Testing
