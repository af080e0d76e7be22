/*
 * Builds a fresh headless world for each sound screen test, opens the screen on a generated tone
 * and works it with injected pointer events. SetUp makes the world first, because the event system
 * and the renderer are built on its runtime, and TearDown drops them in the reverse order. Open
 * has to run before the pointer helpers and the getters, since these go through the screen and
 * control pointers that it fills in. Injected input is delivered by stepping frames, so Press,
 * Release and Click step them themselves.
 */
#include "tests/soundscreen/SoundScreenFixture.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiQuery.h"
#include "localization/DLocalizationManager.h"

namespace Gigglewick::Testing {

void SoundScreenFixture::SetUp() {
    Engine::Input::Reset();
    Engine::Screen::SetSize(1080, 1920);
    Engine::Screen::SetDensityScale(1);
    DTools::DLocalizationManager::ResetInstance();
    world = std::make_unique<Engine::Testing::TestWorld>();
    events = std::make_unique<Engine::EventSystem>(world->runtime());
    ui = std::make_unique<Engine::UIRenderer>(world->runtime(), nullptr);

    // The volume service sits on a child named "Volume" because the lookup below finds it by that
    // name. The fixture keeps only a raw pointer to it; the object belongs to the world.
    nlohmann::json services = {
        {"name", "Services"},
        {"components", {{{"type", "ServiceLocator"}}}},
        {"children",
         {{{"name", "SoundService"}, {"components", {{{"type", "SoundService"}}}}},
          {{"name", "Volume"}, {"components", {{{"type", "SystemVolumeControllService"}}}}}}}};
    Engine::TemplateAsset asset{"soundscreen-test/Services.json", services};
    Engine::GameObject* root = Engine::Prefab::Instantiate(asset, nullptr);
    ASSERT_NE(root, nullptr);
    volume =
        root->Find("Volume")->GetComponent<Velvik::Core::Services::SystemVolumeControllService>();

    const int rate = 48000;
    // 48000 samples a second for 0.5 s gives 24000 mono samples.
    std::vector<float> samples(static_cast<size_t>(rate * ClipSeconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / rate);
    }
    clip = std::make_shared<Engine::AudioClip>("Tone", 1, rate, std::move(samples));
    sound = std::make_shared<SoundsHolder::Sound>();
    sound->nameKey = "sound_farts_wet_fart";
    sound->spriteIcon = {"sprites/icons/WhoopeeCushion.png"};
    sound->SetClip(clip);
}

void SoundScreenFixture::TearDown() {
    ui.reset();
    events.reset();
    world.reset();
    Engine::Input::Reset();
}

void SoundScreenFixture::Open(Engine::Handle<Engine::Transform> icon) {
    Engine::GameObject* copy = Engine::Prefab::Instantiate("templates/screens/Sound.json", nullptr);
    ASSERT_NE(copy, nullptr);
    screen = copy->GetComponent<SoundScreen>();
    ASSERT_NE(screen, nullptr);
    screen->Open(std::make_shared<SoundScreenOpenProperties>(sound, icon));
    control = screen->SoundControll();
    ASSERT_NE(control, nullptr);
    // Added after the screen has opened, so spawned counts only the sounds started from here on.
    control->SoundSpawned.Add([this] { ++spawned; });
    Frames(1);
}

void SoundScreenFixture::Press() {
    auto centre = Engine::UiQuery::ScreenCentre(control->GetGameObject());
    ASSERT_TRUE(centre);
    // Kept so that Release lifts the pointer where it went down, even if the control has moved or
    // changed size meanwhile.
    _pointer = *centre;
    Engine::Input::InjectPointerDown(_pointer);
    Frames(1);
}

void SoundScreenFixture::Release() {
    Engine::Input::InjectPointerUp(_pointer);
    Frames(1);
}

void SoundScreenFixture::Click(Engine::GameObject& object) {
    auto centre = Engine::UiQuery::ScreenCentre(object);
    ASSERT_TRUE(centre);
    Engine::Input::InjectPointerDown(*centre);
    Frames(1);
    Engine::Input::InjectPointerUp(*centre);
    Frames(1);
}

int SoundScreenFixture::FramesOfRepetition() const {
    const Engine::AudioSource* source = Player();
    // At pitch 0.8 the 0.5 s clip lasts 0.625 s, or 37.5 frames at 60 fps, which rounds up to 38.
    // The 60 has to match the frame rate of the TestWorld. With nothing playing the answer is 0.
    return source ? static_cast<int>(std::ceil(ClipSeconds / source->Pitch() * 60.0)) : 0;
}

Engine::Vector3 SoundScreenFixture::ControlScale() const {
    return control->GetTransform().LocalScale();
}

float SoundScreenFixture::EqualizerAlpha() const {
    auto* root = screen->GetGameObject().Find("IconDisplay/EqualizerRoot");
    // -1 is no real alpha, so a missing root can't pass for a fully transparent one.
    return root ? root->GetComponent<Engine::CanvasGroup>()->Alpha() : -1.0f;
}

}  // namespace Gigglewick::Testing
