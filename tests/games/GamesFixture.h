#pragma once

#include <functional>
#include <string>
#include <vector>

#include <map>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "tests/menu/MenuFixture.h"
#include "ui/UIScreenType.h"
#include "ui/UIService.h"

namespace Gigglewick::Testing {

/// The app's main scene past the loading screen, with helpers to reach the games and to read
/// the log and the effect sounds the sound service plays.
class GamesFixture : public MenuFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Opens the games menu from the bottom bar, then the game through its menu button.
    void OpenGame(ProjectConstants::UIScreenType game);
    ProjectConstants::UIScreenType OpenType() const;
    template <class T>
    T* Opened() const {
        auto* screen = Ui().Screens().OpenedScreen();
        return screen ? dynamic_cast<T*>(screen) : nullptr;
    }
    void Back();
    /// Steps single frames until `done` holds; false after `seconds`.
    bool FramesUntil(const std::function<bool()>& done, double seconds);

    /// Log lines containing `text` since the test began.
    int LogCount(const std::string& text) const;
    /// Sources now playing one of the clips of an effect pack ("Hit", "MatchGamePositive"...).
    int Playing(const std::string& kind) const;
    /// Sources now playing this clip.
    int Playing(const std::shared_ptr<Engine::AudioClip>& clip) const;

    /// Tears the world down and starts it again on the same save, with the audio hooked again.
    void Restart();

private:
    void HookAudio();

    std::unique_ptr<Engine::AudioSystem> _audio;
    std::map<std::string, std::vector<std::shared_ptr<Engine::AudioClip>>> _effects;
    int _hook = 0;
    int _sink = 0;
    std::vector<std::string> _log;
};

}  // namespace Gigglewick::Testing
