#pragma once

#include <string>
#include <utility>

#include "ui/UIScreenType.h"

namespace ProjectConstants {

/// The screen types by name, as scenarios write them and as objects that open a screen by a
/// fixed role are named after them ("SpecialDailyGamesMenu").
inline constexpr std::pair<const char*, UIScreenType> kUIScreenTypeNames[] = {
    {"Loading", UIScreenType::Loading},
    {"Main", UIScreenType::Main},
    {"Category", UIScreenType::Category},
    {"Sound", UIScreenType::Sound},
    {"GamesMenu", UIScreenType::GamesMenu},
    {"SoundMatchGame", UIScreenType::SoundMatchGame},
    {"SoundHitGame", UIScreenType::SoundHitGame},
    {"SoundRowGame", UIScreenType::SoundRowGame},
    {"RhythmMenu", UIScreenType::RhythmMenu},
    {"RhythmPlay", UIScreenType::RhythmPlay},
    {"RhythmWin", UIScreenType::RhythmWin},
    {"RhythmExtraLife", UIScreenType::RhythmExtraLife},
    {"RhythmFail", UIScreenType::RhythmFail},
    {"DailyGamesMenu", UIScreenType::DailyGamesMenu},
    {"VipGamesMenu", UIScreenType::VipGamesMenu},
    {"TalkingCactus", UIScreenType::TalkingCactus},
};

/// "DailyGamesMenu"; a value that names no type reads as its number.
inline std::string UIScreenTypeName(UIScreenType type) {
    for (const auto& [name, value] : kUIScreenTypeNames) {
        if (value == type) {
            return name;
        }
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace ProjectConstants
