/*
 * Finds the data service through the default locator and converts its data to JSON by way of text.
 */
#include "app/GameDataProbe.h"

#include "core/DataService.h"
#include "core/ServiceLocator.h"

namespace Gigglewick::Shell {

bool GameDataProbe::Snapshot(nlohmann::json& out, std::string& why) {
    using namespace Velvik::Core::Services;
    ServiceLocator* locator = ServiceLocator::Default();
    // On failure only `why` is set; `out` keeps its old value.
    if (!locator || !locator->HasService<DataService>()) {
        why = "no data service";
        return false;
    }
    out = nlohmann::json::parse(
        Engine::FieldCodec<GameData>::Write(locator->GetService<DataService>()->Data()).dump());
    return true;
}

}  // namespace Gigglewick::Shell
