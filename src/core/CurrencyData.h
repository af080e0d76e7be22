#pragma once

#include <string>
#include <vector>

#include "core/CurrencyType.h"
#include "core/PlacementData.h"
#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// The amounts of one currency, at most one entry per placement.
class CurrencyData {
public:
    /// Sets the currency and its display name and empties the placements; returns the record.
    CurrencyData& Build(Services::CurrencyType type);
    Services::CurrencyType CurrencyType() const { return currencyType; }
    const std::string& InspectorName() const { return inspectorName; }

    std::vector<PlacementData> placements;

    void Reflect(Engine::FieldVisitor& v);
    bool operator==(const CurrencyData&) const = default;

private:
    std::string inspectorName;
    Services::CurrencyType currencyType = Services::CurrencyType::Coins;
};

}  // namespace Velvik::Core::Services
