/*
 * Hands `key` to the visitor; LocalizedTextMP calls this first, then visits its own `text`.
 */
#include "localization/Localized.h"

#include "engine/core/FieldVisitor.h"

namespace DTools {

void Localized::Reflect(Engine::FieldVisitor& visitor) {
    visitor.Field("key", key);
}

}  // namespace DTools
