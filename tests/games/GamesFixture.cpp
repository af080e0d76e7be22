/*
 * Runs the app's main scene on loopback audio, so tests can step frames and then ask what plays,
 * what was logged and which screen is open. The audio system is made before the world and dropped
 * after it, because a hook in the runtime's Audio phase renders it. Effect clips are kept by pack
 * name, and Playing matches sources to them by pointer. Restart replaces the world but keeps the
 * audio system.
 */
#include "tests/games/GamesFixture.h"

#include <algorithm>

#include "core/ServiceLocator.h"
#include "core/SoundService.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "games/SoundHitGame.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {

using ProjectConstants::UIScreenType;

void GamesFixture::SetUp() {
    SoundHitGame::ResetScore();
    // Loopback output: players really play, and a one-shot ends when its samples are out.
    _audio = std::make_unique<Engine::AudioSystem>(Engine::AudioSettings::Loopback(48000));
    MenuFixture::SetUp();
    HookAudio();
    // The effect packs' clips, shared with the sound service by key.
    for (const char* kind :
         {"MatchGamePositive", "MatchGameNegative", "Hit", "RowGameFail", "HitRowGameWin"}) {
        // Three clips a pack, such as GameSounds/Hit/0.wav to 2.wav. One that arrives null is left
        // out; a pack with none gets no entry, which Playing reports as a failure.
        for (int i = 0; i < 3; ++i) {
            world->runtime().Assets().Load<Engine::AudioClip>(
                std::string("GameSounds/") + kind + "/" + std::to_string(i) + ".wav",
                [this, kind](std::shared_ptr<Engine::AudioClip> clip) {
                    if (clip) {
                        _effects[kind].push_back(std::move(clip));
                    }
                });
        }
    }
    // Added after the base set-up, so LogCount leaves out what was logged while the world started.
    _sink = Engine::Log::AddSink([this](const Engine::LogEntry& e) { _log.push_back(e.message); });
    SkipLoading();
    Frames(2);
}

void GamesFixture::TearDown() {
    // The sink writes to _log through this, so it goes before anything else is torn down.
    Engine::Log::RemoveSink(_sink);
    MenuFixture::TearDown();
    _audio.reset();
}

void GamesFixture::HookAudio() {
    _hook = world->runtime().AddHook(Engine::Runtime::Phase::Audio,
                                     [this] { _audio->RenderNextFrame(60); });
}

void GamesFixture::Restart() {
    MenuFixture::Restart();
    HookAudio();
}

// A failed ASSERT leaves only this method and the calling test runs on, so callers must not take
// the game for open without a check.
void GamesFixture::OpenGame(UIScreenType game) {
    Engine::GameObject* nav = nullptr;
    for (auto* button : world->runtime().FindComponents<Engine::Button>()) {
        if (button->GetGameObject().Name() == "NavGamesMenu") {
            nav = &button->GetGameObject();
        }
    }
    ASSERT_NE(nav, nullptr);
    nav->GetComponent<Engine::Button>()->Press();
    ASSERT_EQ(OpenType(), UIScreenType::GamesMenu);
    Frames(1);
    const std::string name =
        "Game" + std::string(game == UIScreenType::SoundMatchGame ? "SoundMatchGame"
                             : game == UIScreenType::SoundHitGame ? "SoundHitGame"
                             : game == UIScreenType::RhythmMenu   ? "RhythmMenu"
                                                                  : "SoundRowGame");
    Engine::GameObject* entry = Ui().Screens().OpenedScreen()->GetGameObject().Find("List/" + name);
    ASSERT_NE(entry, nullptr) << name;
    entry->GetComponent<Engine::Button>()->Press();
    ASSERT_EQ(OpenType(), game);
}

UIScreenType GamesFixture::OpenType() const {
    auto* screen = Ui().Screens().OpenedScreen();
    return screen ? screen->ScreenType() : UIScreenType::Loading;
}

void GamesFixture::Back() {
    Engine::Input::InjectKeyPress(Engine::KeyCode::Escape);
    Frames(1);
}

bool GamesFixture::FramesUntil(const std::function<bool()>& done, double seconds) {
    // One second gives up to 60 steps. The condition is tried before each step, so one already
    // true costs no frame, and once more after the last.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (done()) {
            return true;
        }
        Frames(1);
    }
    return done();
}

int GamesFixture::LogCount(const std::string& text) const {
    return static_cast<int>(std::count_if(_log.begin(), _log.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

int GamesFixture::Playing(const std::string& kind) const {
    int n = 0;
    auto it = _effects.find(kind);
    EXPECT_TRUE(it != _effects.end()) << kind;
    if (it != _effects.end()) {
        for (const auto& clip : it->second) {
            n += Playing(clip);
        }
    }
    return n;
}

int GamesFixture::Playing(const std::shared_ptr<Engine::AudioClip>& clip) const {
    int n = 0;
    for (auto* source : world->runtime().FindComponents<Engine::AudioSource>()) {
        // The null check keeps sources without a clip from matching a null argument.
        n += source->IsPlaying() && clip && source->Clip() == clip ? 1 : 0;
    }
    return n;
}

}  // namespace Gigglewick::Testing
