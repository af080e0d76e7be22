#include "localization/LocalizedTextMP.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RichText.h"
#include "localization/DLocalizationManager.h"

namespace DTools {

void LocalizedTextMP::Reflect(Engine::FieldVisitor& visitor) {
    Localized::Reflect(visitor);
    visitor.Field("text", text);
}

void LocalizedTextMP::Localize() {
    // Looked up even without a label, so that a wrong key still shows in the log.
    std::string value = DLocalizationManager::Instance().GetLocalText(key);
    if (text) {
        text->SetText(std::move(value));
    }
}

}  // namespace DTools
