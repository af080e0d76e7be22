#pragma once

#include "localization/DTextSource.h"

namespace DTools {

/// The shared dictionary that every text lookup of the app goes through. A scene may carry
/// one (loaded by its first lookup); otherwise the first use creates "Auto_DLocalizationManager"
/// in the active scene, reading the resource "Localization". That object ends with its scene,
/// and the next use after that creates a new one.
class DLocalizationManager : public DTextSource {
    GW_COMPONENT(DLocalizationManager, DTextSource)
public:
    static DLocalizationManager& Instance();

    /// Forgets the cached manager, so that the next use looks again (tests).
    static void ResetInstance();
};

}  // namespace DTools
