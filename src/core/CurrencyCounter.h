#pragma once

#include <string>

#include "core/CurrencyPlacementTypes.h"
#include "core/CurrencyType.h"
#include "core/ICurrencyService.h"
#include "core/ITextLabel.h"
#include "engine/core/Component.h"

namespace Velvik::Core::Services {

/// Shows the sum of the chosen placements of one currency on the text label of its object,
/// as leftModificator + sum + rightModificator, refreshed on every currency change while
/// active.
class CurrencyCounter : public Engine::Component {
    GW_COMPONENT(CurrencyCounter, Engine::Component)
public:
    void Refresh();
    void Reflect(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CurrencyType currencyType = CurrencyType::Coins;
    CurrencyPlacementTypes currencyPlacementTypes = CurrencyPlacementTypes::Global;
    std::string leftModificator;
    std::string rightModificator = "<sprite index=0>";  // the label's first inline picture
    Engine::Handle<ICurrencyService> _currencyService;
    Engine::Handle<Tools::ITextLabel> _tmp;
    Engine::Event<>::Token _subscription = 0;
};

}  // namespace Velvik::Core::Services
