#pragma once

#include <vector>

#include "core/CurrencyData.h"
#include "core/DataService.h"
#include "core/ICurrencyService.h"
#include "core/Service.h"

namespace Velvik::Core::Services {

/// Registered as ICurrencyService. Works on the live GameData.CurrencyData list, taken at Init:
/// the first entry of a currency (and of a placement inside it) is the one used; entries are
/// appended on the first SetCurrency and never removed.
class CurrencyService : public Service, public ICurrencyService {
    GW_COMPONENT(CurrencyService, Service)
public:
    void Init() override;

    Engine::Event<>& CurrencyChanged() override { return _currencyChanged; }
    int GetCurrency(CurrencyType currency, CurrencyPlacementType placement) override;
    void SetCurrency(CurrencyType currency, CurrencyPlacementType placement, int count) override;
    void AddCurrency(CurrencyType currency, CurrencyPlacementType placement, int count) override;
    void MoveCurrency(CurrencyType currency, CurrencyPlacementType placementFrom,
                      CurrencyPlacementType placementTo) override;
    bool TrySpendCurrency(CurrencyType currency, CurrencyPlacementType placement,
                          int count) override;
    bool CheckEnoughCurrency(CurrencyType currency, CurrencyPlacementType placement,
                             int count) override;

    void Reflect(Engine::FieldVisitor& v) override;

private:
    std::vector<CurrencyData>& Datas();

    Engine::Handle<DataService> _dataService;
    std::vector<CurrencyData>* _currencyDatas = nullptr;
    std::vector<CurrencyData> _detached;  // only when there is no data service to keep amounts
    Engine::Event<> _currencyChanged;
};

}  // namespace Velvik::Core::Services
