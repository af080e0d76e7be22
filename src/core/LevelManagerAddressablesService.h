#pragma once

#include <string>
#include <vector>

#include "core/DataService.h"
#include "core/ILevelManagerService.h"
#include "core/LevelManagerAddressablesData.h"
#include "core/LevelProcessor.h"
#include "core/Service.h"

namespace Velvik::Core::Services {

/// Registered as ILevelManagerService. Levels come first in authored order, then in an endless
/// random order of the levels marked for it that never repeats the last level twice in a row.
/// A level is the template "Levels/<key>", created under `levelHolder` (none: this object).
/// Progress lives in GameData.levelManagerAddressablesData and is saved on every change.
class LevelManagerAddressablesService : public Service, public ILevelManagerService {
    GW_COMPONENT(LevelManagerAddressablesService, Service)
public:
    /// One authored level.
    struct LevelOptions {
        bool addToRandomList = true;
        std::string key;  ///< below the folder "Levels/"
        bool AddToRandomList() const { return addToRandomList; }
        const std::string& Key() const { return key; }
        void Reflect(Engine::FieldVisitor& v) {
            v.Field("addToRandomList", addToRandomList);
            v.Field("key", key);
        }
    };

    void Init() override;

    bool IsInstantiatingLevel() override { return _isInstantiatingLevel; }
    int GetCurrentLevelCount() override { return Progress().CurrentLevelCount; }
    int GetCurrentLevelIndex() override;
    void SpawnCurrentLevel() override;
    void IncrementLevelId() override;
    float GetCurrentLevelProgress() override;
    void TryStartCurrentLevel(const LevelProcessor::StartData* data) override;
    void TryStopCurrentLevel(const LevelProcessor::StopData* data) override;
    void SpawnLevelInDebugMode(const std::string& key) { (void)key; }

    LevelProcessor* CurrentLevel() const { return _currentLevel.Get(); }

    void Reflect(Engine::FieldVisitor& v) override;

private:
    LevelManagerAddressablesData& Progress();
    void SaveProgress();
    Engine::GameObject* Holder();

    bool editorMode = false;
    Engine::Handle<Engine::GameObject> levelHolder;
    std::vector<LevelOptions> levels;
    Engine::Handle<DataService> _dataService;
    bool _firstLevelSpawn = true;
    bool _isInstantiatingLevel = false;
    Engine::Handle<LevelProcessor> _currentLevel;
    unsigned _spawnRequest = 0;              // a newer spawn supersedes one still loading
    LevelManagerAddressablesData _detached;  // only when there is no data service
};

}  // namespace Velvik::Core::Services
