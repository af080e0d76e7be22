#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "localization/LocalizedText.h"
#include "localization/LocalizedTextMP.h"

namespace DTools {

/// Localizes a list of labels at once when it starts: the plain ones first, then the rich ones,
/// each in list order, all from the shared dictionary.
class GUILocalizationTool : public Engine::Component {
    GW_COMPONENT(GUILocalizationTool, Engine::Component)
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    std::vector<LocalizedText> localizedTexts;
    std::vector<LocalizedTextMP> localizedTextMPs;

protected:
    void Start() override;
};

}  // namespace DTools
