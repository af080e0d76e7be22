#pragma once

#include <cstdint>

#include "ui/UIScreenType.h"

namespace ProjectConstants {

/// A set of screens: the values of UIScreenType, several bits at once.
enum class UIScreenTypes : int32_t {
    None = 0,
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

constexpr UIScreenTypes operator|(UIScreenTypes a, UIScreenTypes b) {
    return static_cast<UIScreenTypes>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr UIScreenTypes operator|(UIScreenTypes a, UIScreenType b) {
    return static_cast<UIScreenTypes>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
/// Whether the set holds the screen.
constexpr bool Contains(UIScreenTypes set, UIScreenType type) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(type)) != 0;
}

}  // namespace ProjectConstants
