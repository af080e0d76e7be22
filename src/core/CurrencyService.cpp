/*
 * Reads and changes amounts in a two-level list: currency entries, each holding placement entries.
 * Init picks the list, either the one inside the data service's live record or a private one, and
 * Datas hands it to both GetCurrency and SetCurrency. Adding, moving and spending compute a new
 * amount from GetCurrency and pass it to SetCurrency, which does all the writing, so their changes
 * are announced and saved the same way.
 */
#include "core/CurrencyService.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"

namespace Velvik::Core::Services {

GW_REGISTER_COMPONENT(CurrencyService)

namespace {
// Amounts have no bounds of their own, but int overflow must not wrap into nonsense.
int Saturate(long long value) {
    // The sum arrives as long long, so 2147483647 + 1 is still exact here and comes out as
    // 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
}  // namespace

void CurrencyService::Reflect(Engine::FieldVisitor& v) {
    Service::Reflect(v);
    v.Bind<ICurrencyService>();
    v.Inject("_dataService", &CurrencyService::_dataService);
}

void CurrencyService::Init() {
    if (!_dataService) {
        // Amounts then live for this run only; the scene must put the data service first.
        Engine::Log::Error("Currency Service: no data service, amounts will not be saved", this);
        _currencyDatas = &_detached;
        return;
    }
    _currencyDatas = &_dataService->Data().CurrencyData;
}

std::vector<CurrencyData>& CurrencyService::Datas() {
    // Until Init has run the pointer is null, and calls work on the detached list.
    return _currencyDatas ? *_currencyDatas : _detached;
}

int CurrencyService::GetCurrency(CurrencyType currency, CurrencyPlacementType placement) {
    auto& datas = Datas();
    auto data = std::find_if(datas.begin(), datas.end(),
                             [&](const CurrencyData& d) { return d.CurrencyType() == currency; });
    if (data == datas.end()) {
        return 0;
    }
    auto place = std::find_if(
        data->placements.begin(), data->placements.end(),
        [&](const PlacementData& p) { return p.CurrencyPlacementType() == placement; });
    return place == data->placements.end() ? 0 : place->count;
}

void CurrencyService::SetCurrency(CurrencyType currency, CurrencyPlacementType placement,
                                  int count) {
    auto& datas = Datas();
    auto data = std::find_if(datas.begin(), datas.end(),
                             [&](const CurrencyData& d) { return d.CurrencyType() == currency; });
    if (data == datas.end()) {
        datas.push_back(CurrencyData{}.Build(currency));
        // push_back may reallocate and invalidate the old iterator, so it is taken again from the
        // end.
        data = datas.end() - 1;
    }
    auto& placements = data->placements;
    auto place = std::find_if(placements.begin(), placements.end(), [&](const PlacementData& p) {
        return p.CurrencyPlacementType() == placement;
    });
    if (place == placements.end()) {
        placements.push_back(PlacementData{}.Build(placement));
        place = placements.end() - 1;
    }
    place->count = count;
    // The new count is already stored, so handlers read it through GetCurrency. The iterators are
    // not used past this point, because a handler that calls SetCurrency may reallocate the lists.
    if (_currencyChanged.HasSubscribers()) {
        _currencyChanged.Raise();
    }
    if (_dataService) {
        _dataService->Save();
    }
}

void CurrencyService::AddCurrency(CurrencyType currency, CurrencyPlacementType placement,
                                  int count) {
    SetCurrency(currency, placement,
                Saturate(static_cast<long long>(GetCurrency(currency, placement)) + count));
}

void CurrencyService::MoveCurrency(CurrencyType currency, CurrencyPlacementType placementFrom,
                                   CurrencyPlacementType placementTo) {
    int amount = GetCurrency(currency, placementFrom);
    // The source is cleared before the target is read, so moving onto the same placement keeps the
    // amount: 5 becomes 0, then 0 + 5.
    SetCurrency(currency, placementFrom, 0);
    SetCurrency(currency, placementTo,
                Saturate(static_cast<long long>(GetCurrency(currency, placementTo)) + amount));
}

bool CurrencyService::TrySpendCurrency(CurrencyType currency, CurrencyPlacementType placement,
                                       int count) {
    int amount = GetCurrency(currency, placement);
    if (amount < count) {
        return false;
    }
    // Here amount >= count, so the result cannot fall below 0.
    SetCurrency(currency, placement, Saturate(static_cast<long long>(amount) - count));
    return true;
}

bool CurrencyService::CheckEnoughCurrency(CurrencyType currency, CurrencyPlacementType placement,
                                          int count) {
    return GetCurrency(currency, placement) >= count;
}

}  // namespace Velvik::Core::Services
