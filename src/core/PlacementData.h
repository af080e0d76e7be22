#pragma once

#include <cstdint>
#include <string>

#include "core/CurrencyPlacementType.h"
#include "engine/core/FieldVisitor.h"

namespace Velvik::Core::Services {

/// The amount of one currency held in one placement.
class PlacementData {
public:
    /// Sets the placement and its display name; returns the record itself.
    PlacementData& Build(Services::CurrencyPlacementType type);
    Services::CurrencyPlacementType CurrencyPlacementType() const { return currencyPlacementType; }

    int32_t count = 0;

    void Reflect(Engine::FieldVisitor& v);
    bool operator==(const PlacementData&) const = default;

private:
    std::string inspectorName;  // shown only by the authoring tool
    Services::CurrencyPlacementType currencyPlacementType = Services::CurrencyPlacementType::Global;
};

}  // namespace Velvik::Core::Services
