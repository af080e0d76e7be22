#pragma once

#include <cstdint>
#include <vector>

#include "core/CurrencyData.h"
#include "core/DailyRewardData.h"
#include "core/IternalData.h"
#include "core/LevelManagerAddressablesData.h"
#include "core/PlayerData.h"
#include "core/Settings.h"
#include "core/TrackData.h"
#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// The one persisted record. The order of Reflect is the order of keys in the stored file.
/// Members are spelled like their types, so the types are written qualified here.
struct GameData {
    std::vector<Services::CurrencyData> CurrencyData;
    Services::PlayerData PlayerData;
    Services::Settings Settings;
    Services::IternalData IternalData;
    Services::LevelManagerAddressablesData levelManagerAddressablesData;
    int64_t RhythmTotalScore = 0;
    std::vector<Services::TrackData> TrackDatas;
    Services::DailyRewardData DailyData;

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("CurrencyData", CurrencyData);
        v.Field("PlayerData", PlayerData);
        v.Field("Settings", Settings);
        v.Field("IternalData", IternalData);
        v.Field("levelManagerAddressablesData", levelManagerAddressablesData);
        v.Field("RhythmTotalScore", RhythmTotalScore);
        v.Field("TrackDatas", TrackDatas);
        v.Field("DailyData", DailyData);
    }
    bool operator==(const GameData&) const = default;
};

}  // namespace Velvik::Core::Services
