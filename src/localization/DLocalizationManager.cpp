#include "localization/DLocalizationManager.h"

#include <memory>

namespace DTools {
namespace {

std::unique_ptr<DLocalizationManager>& Shared() {
    static std::unique_ptr<DLocalizationManager> instance;
    return instance;
}

}  // namespace

DLocalizationManager& DLocalizationManager::Instance() {
    auto& instance = Shared();
    if (!instance) {
        instance = std::make_unique<DLocalizationManager>();
        instance->resource = "Localization";
        instance->runtimeLanguageDefinition = true;
        instance->Init(false);
    }
    return *instance;
}

void DLocalizationManager::ResetInstance() {
    Shared().reset();
}

}  // namespace DTools
