/*
 * Calls Localize() on two authored lists of labels when the component starts.
 */
#include "localization/GUILocalizationTool.h"

#include "engine/core/FieldVisitor.h"

namespace DTools {

GW_REGISTER_COMPONENT(GUILocalizationTool)

void GUILocalizationTool::Reflect(Engine::FieldVisitor& visitor) {
    Super::Reflect(visitor);
    visitor.Field("localizedTexts", localizedTexts);
    visitor.Field("localizedTextMPs", localizedTextMPs);
}

void GUILocalizationTool::Start() {
    // Taken by reference, so that Localize() works on the stored entry and not on a copy.
    for (LocalizedText& entry : localizedTexts) {
        entry.Localize();
    }
    for (LocalizedTextMP& entry : localizedTextMPs) {
        entry.Localize();
    }
}

}  // namespace DTools
