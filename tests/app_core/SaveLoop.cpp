// Saves the game data in a tight loop until it is killed. Each record is self-checking: its
// session number decides its other fields, so a torn or mixed file cannot pass for a good one.
// Usage: gw_app_core_save_loop DATA_DIR; writes one byte to standard output once it is saving.
#include <unistd.h>

#include <memory>

#include "core/DataService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/sim/SimDevice.h"

using Velvik::Core::Services::DataService;
using Velvik::Core::Services::GameData;

namespace {

void Fill(GameData& data, int session) {
    data.IternalData.SessionNum = session;
    data.IternalData.unlockedCategories.clear();
    for (int i = 0; i < session % 40; ++i) {
        data.IternalData.unlockedCategories.push_back("category_" + std::to_string(session) + "_" +
                                                      std::to_string(i));
    }
    data.RhythmTotalScore = static_cast<int64_t>(session) * 1000003;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    Engine::Log::SetConsoleEnabled(false);
    Platform::Sim::SimDevice device(argv[1]);
    Platform::Services::SetDevice(&device);
    Engine::Runtime runtime(std::make_unique<Engine::FixedStepClock>(60));
    auto* service = Engine::GameObject::Create("DataService")->AddComponent<DataService>();
    service->Load();
    int session = service->Data().IternalData.SessionNum;
    Fill(service->Data(), ++session);
    if (!service->Save()) {
        return 3;
    }
    if (::write(STDOUT_FILENO, "R", 1) != 1) {
        return 4;
    }
    for (;;) {
        Fill(service->Data(), ++session);
        if (!service->Save()) {
            return 3;
        }
    }
}
