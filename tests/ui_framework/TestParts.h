#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ISoundService.h"
#include "core/Service.h"
#include "engine/core/Component.h"
#include "ui/IUIPartCloseDelay.h"
#include "ui/UIScreen.h"

namespace Velvik::Core::Services::UI::Testing {

/// What the probes saw, in order: "open Main", "changed Main->Category", "close Main", "back
/// Sound".
std::vector<std::string>& Journal();

/// A screen that writes its steps to the journal and keeps the arguments it was opened with.
class ProbeScreen : public UIScreen {
    GW_COMPONENT(ProbeScreen, UIScreen)
public:
    void OnOpen(std::shared_ptr<ScreenOpenProperties> args) override;
    void OnClose() override;
    void OnDeviceBackButton() override;
    std::shared_ptr<ScreenOpenProperties> openedWith;
};

/// A part with a fixed close delay.
class FixedCloseDelay : public Engine::Component, public IUIPartCloseDelay {
    GW_COMPONENT(FixedCloseDelay, Engine::Component)
public:
    float GetDelay() override { return delay; }
    void Reflect(Engine::FieldVisitor& v) override;
    float delay = 0;
};

/// A sound service that only writes down what it was asked to play ("pack 4", "clip").
class FakeSounds : public Service, public ISoundService {
    GW_COMPONENT(FakeSounds, Service)
public:
    void Init() override {}
    Engine::Handle<Engine::AudioSource> PlayRandomFromSoundPack(ProjectConstants::SoundType type,
                                                                bool loop) override;
    Engine::Handle<Engine::AudioSource> PlayFromSoundPackByIndex(ProjectConstants::SoundType type,
                                                                 int id, bool loop) override;
    Engine::Handle<Engine::AudioSource> PlayClip(std::shared_ptr<Engine::AudioClip> clip,
                                                 bool loop) override;
    std::vector<std::string> played;
};

std::string ScreenName(ProjectConstants::UIScreenType type);

}  // namespace Velvik::Core::Services::UI::Testing
