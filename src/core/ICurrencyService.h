#pragma once

#include "core/CurrencyPlacementType.h"
#include "core/CurrencyType.h"
#include "engine/core/Event.h"

namespace Velvik::Core::Services {

/// Amounts of currency by kind and placement, kept in the game data. Every change is saved at
/// once and announced by CurrencyChanged.
class ICurrencyService {
public:
    virtual ~ICurrencyService() = default;

    /// Raised after every change.
    virtual Engine::Event<>& CurrencyChanged() = 0;
    /// 0 when the currency or placement has no entry; reading never creates entries.
    virtual int GetCurrency(CurrencyType currency, CurrencyPlacementType placement) = 0;
    /// Any value, negative included.
    virtual void SetCurrency(CurrencyType currency, CurrencyPlacementType placement, int count) = 0;
    virtual void AddCurrency(CurrencyType currency, CurrencyPlacementType placement, int count) = 0;
    /// Empties `placementFrom` into `placementTo` (two changes, two saves).
    virtual void MoveCurrency(CurrencyType currency, CurrencyPlacementType placementFrom,
                              CurrencyPlacementType placementTo) = 0;
    /// Takes `count` when at least that much is held; otherwise changes nothing.
    virtual bool TrySpendCurrency(CurrencyType currency, CurrencyPlacementType placement,
                                  int count) = 0;
    /// Whether at least `count` is held (the test TrySpendCurrency uses).
    virtual bool CheckEnoughCurrency(CurrencyType currency, CurrencyPlacementType placement,
                                     int count) = 0;
};

}  // namespace Velvik::Core::Services
