#pragma once

#include <cstdint>

namespace ProjectConstants {

/// The app's screens, one bit each, stored and compared as a 32-bit integer.
enum class UIScreenType : int32_t {
    Loading = 1,
    Main = 2,
    Category = 4,
    Sound = 8,
    GamesMenu = 16,
    SoundMatchGame = 32,
    SoundHitGame = 64,
    SoundRowGame = 128,
    RhythmMenu = 256,
    RhythmPlay = 512,
    RhythmWin = 1024,
    RhythmExtraLife = 2048,
    RhythmFail = 4096,
    DailyGamesMenu = 8192,
    VipGamesMenu = 16384,
    TalkingCactus = 32768,
};

}  // namespace ProjectConstants
