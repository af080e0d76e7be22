/*
 * Keeps a text label showing a currency total. Awake obtains the service and the label, OnEnable
 * subscribes to currency changes, and OnDisable drops that subscription; Refresh does nothing
 * while either the service or the label is absent.
 */
#include "core/CurrencyCounter.h"

#include "core/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Velvik::Core::Services {

GW_REGISTER_COMPONENT(CurrencyCounter)

void CurrencyCounter::Reflect(Engine::FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("currencyType", currencyType);
    v.Field("currencyPlacementTypes", currencyPlacementTypes);
    v.Field("leftModificator", leftModificator);
    v.Field("rightModificator", rightModificator);
    v.Inject("_currencyService", &CurrencyCounter::_currencyService);
}

void CurrencyCounter::Awake() {
    ServiceLocator::InjectServicesInComponent(ServiceLocator::Default(), this);
    _tmp = GetComponent<Tools::ITextLabel>();
    if (!_tmp) {
        Engine::Log::Error("Currency Counter: no text label on the object", this);
    }
}

void CurrencyCounter::OnEnable() {
    if (_currencyService) {
        _subscription = _currencyService->CurrencyChanged().Add(this, [this] { Refresh(); });
    }
    // Changes made while the counter was disabled were not heard, so the text is brought up to
    // date at once.
    Refresh();
}

void CurrencyCounter::OnDisable() {
    if (_currencyService && _subscription != 0) {
        _currencyService->CurrencyChanged().Remove(_subscription);
    }
    // Zero stands for no subscription, which keeps a repeated disable from removing a token twice.
    _subscription = 0;
}

void CurrencyCounter::Refresh() {
    if (!_currencyService || !_tmp) {
        return;
    }
    long long sum = 0;
    // With 120 Global and 30 Level, choosing both shows 150 and Global alone shows 120. A new
    // placement must be added to this list to be counted.
    for (CurrencyPlacementType placement :
         {CurrencyPlacementType::Global, CurrencyPlacementType::Level}) {
        if (Contains(currencyPlacementTypes, placement)) {
            sum += _currencyService->GetCurrency(currencyType, placement);
        }
    }
    _tmp->SetText(leftModificator + std::to_string(sum) + rightModificator);
}

}  // namespace Velvik::Core::Services
