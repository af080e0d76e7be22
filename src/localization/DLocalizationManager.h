#pragma once

#include "localization/DTextSource.h"

namespace DTools {

/// The shared dictionary that every text lookup of the app goes through.
class DLocalizationManager : public DTextSource {
public:
    /// The shared dictionary, created on first use from the resource "Localization" and
    /// loaded at once.
    static DLocalizationManager& Instance();

    /// Drops the shared dictionary, so that the next use builds a fresh one (scene end, tests).
    static void ResetInstance();
};

}  // namespace DTools
