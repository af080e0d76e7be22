/*
 * Holds unlock and record values as plain data, with one visitor method that names the stored
 * fields and an equality test over the same set. The event stays out of both, so raising or
 * subscribing to it never makes two records differ.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// Unlock lists and game records.
struct IternalData {
    bool AdsDisabled = false;
    int32_t SessionNum = 0;
    std::vector<std::string> unlockedCategories;
    std::vector<std::string> UnlockedPremiums;
    bool RateUsShown = false;
    int32_t RowGameRecord = 0;
    int32_t HitGameRecord = 0;
    /// Raised by whoever adds to UnlockedPremiums. In memory only: never stored.
    Engine::Event<> EventUnlockedPremiums;

    void Reflect(Engine::FieldVisitor& v) {
        v.Field("AdsDisabled", AdsDisabled);
        v.Field("SessionNum", SessionNum);
        v.Field("unlockedCategories", unlockedCategories);
        v.Field("UnlockedPremiums", UnlockedPremiums);
        v.Field("RateUsShown", RateUsShown);
        v.Field("RowGameRecord", RowGameRecord);
        v.Field("HitGameRecord", HitGameRecord);
    }
    /// Compares the stored fields only.
    bool operator==(const IternalData& o) const {
        // Written by hand because a defaulted comparison would take in the event as well. A new
        // stored field must be added both here and in Reflect. Lists compare in order, so
        // {"a","b"} differs from {"b","a"}.
        return AdsDisabled == o.AdsDisabled && SessionNum == o.SessionNum &&
               unlockedCategories == o.unlockedCategories &&
               UnlockedPremiums == o.UnlockedPremiums && RateUsShown == o.RateUsShown &&
               RowGameRecord == o.RowGameRecord && HitGameRecord == o.HitGameRecord;
    }
};

}  // namespace Velvik::Core::Services
