/*
 * Gives the UI tests parts that leave a readable trace of what was done to them. Screens append to
 * one journal shared by the whole process, which keeps the order of steps across several screens,
 * while each sound fake keeps its own list. Tests then compare these strings instead of looking
 * inside the UI code.
 */
#include "tests/ui_framework/TestParts.h"

#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services::UI::Testing {

GW_REGISTER_COMPONENT(ProbeScreen)
GW_REGISTER_COMPONENT(FixedCloseDelay)
GW_REGISTER_COMPONENT(FakeSounds)

Engine::Handle<Engine::AudioSource> FakeSounds::PlayRandomFromSoundPack(
    ProjectConstants::SoundType type, bool) {
    // The loop flag is not recorded. The returned handle is empty, as no audio source is started.
    played.push_back("pack " + std::to_string(static_cast<int>(type)));
    return {};
}

Engine::Handle<Engine::AudioSource> FakeSounds::PlayFromSoundPackByIndex(
    ProjectConstants::SoundType type, int id, bool) {
    // The index follows a hash sign, so type 4 with id 2 is noted as "pack 4 #2".
    played.push_back("pack " + std::to_string(static_cast<int>(type)) + " #" + std::to_string(id));
    return {};
}

Engine::Handle<Engine::AudioSource> FakeSounds::PlayClip(std::shared_ptr<Engine::AudioClip> clip,
                                                         bool) {
    played.push_back(clip ? "clip" : "no clip");
    return {};
}

std::vector<std::string>& Journal() {
    // Created on the first call and kept until the process ends, so entries of earlier tests
    // remain until someone clears the list.
    static std::vector<std::string> journal;
    return journal;
}

std::string ScreenName(ProjectConstants::UIScreenType type) {
    using T = ProjectConstants::UIScreenType;
    switch (type) {
        case T::Loading:
            return "Loading";
        case T::Main:
            return "Main";
        case T::Category:
            return "Category";
        case T::Sound:
            return "Sound";
        case T::GamesMenu:
            return "GamesMenu";
        case T::SoundMatchGame:
            return "SoundMatchGame";
        default:
            // A type without a name above is written as its number, which keeps journal entries
            // distinct.
            return std::to_string(static_cast<int>(type));
    }
}

void ProbeScreen::OnOpen(std::shared_ptr<ScreenOpenProperties> args) {
    // The base class runs first, so the journal entry is written after its work is done. The other
    // two overrides keep the same order.
    UIScreen::OnOpen(args);
    // Shares the caller's object, which lets a test compare pointers to prove that no copy was
    // made.
    openedWith = args;
    Journal().push_back("open " + ScreenName(ScreenType()));
}

void ProbeScreen::OnClose() {
    UIScreen::OnClose();
    Journal().push_back("close " + ScreenName(ScreenType()));
}

void ProbeScreen::OnDeviceBackButton() {
    UIScreen::OnDeviceBackButton();
    Journal().push_back("back " + ScreenName(ScreenType()));
}

void FixedCloseDelay::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("delay", delay);
}

}  // namespace Velvik::Core::Services::UI::Testing
