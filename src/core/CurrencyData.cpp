/*
 * Fills and serialises the two nested records that hold currency amounts, a currency with its
 * placements; each Build returns its own object, so a temporary can be built and stored in one
 * expression.
 */
#include "core/CurrencyData.h"

namespace Velvik::Core::Services {

CurrencyData& CurrencyData::Build(Services::CurrencyType type) {
    currencyType = type;
    inspectorName = CurrencyTypeName(type);
    placements.clear();
    return *this;
}

void CurrencyData::Reflect(Engine::FieldVisitor& v) {
    v.Field("inspectorName", inspectorName);
    v.Field("currencyType", currencyType);
    v.Field("placements", placements);
}

PlacementData& PlacementData::Build(Services::CurrencyPlacementType type) {
    currencyPlacementType = type;
    // The name is derived from the type; count keeps its value here.
    inspectorName = CurrencyPlacementTypeName(type);
    return *this;
}

void PlacementData::Reflect(Engine::FieldVisitor& v) {
    v.Field("inspectorName", inspectorName);
    v.Field("currencyPlacementType", currencyPlacementType);
    v.Field("count", count);
}

}  // namespace Velvik::Core::Services
