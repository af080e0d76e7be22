/*
 * Picks the level to play, creates it asynchronously and passes start, stop and progress calls on
 * to it. The index comes from the completed count while that lies within the authored list, and
 * afterwards from the front of the pending random order. IncrementLevelId only moves the progress
 * on; a SpawnCurrentLevel call must follow to replace the level on screen. Until the load finishes
 * there is no current level, so start and stop requests made meanwhile are dropped.
 */
#include "core/LevelManagerAddressablesService.h"

#include <algorithm>

#include "engine/core/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace Velvik::Core::Services {

GW_REGISTER_COMPONENT(LevelManagerAddressablesService)

void LevelManagerAddressablesService::Reflect(Engine::FieldVisitor& v) {
    Service::Reflect(v);
    v.Bind<ILevelManagerService>();
    v.Field("editorMode", editorMode);
    v.Field("levelHolder", levelHolder);
    v.Field("levels", levels);
    v.Inject("_dataService", &LevelManagerAddressablesService::_dataService);
}

void LevelManagerAddressablesService::Init() {
    // Overrides whatever the authored data put in this field.
    editorMode = false;
    if (!_dataService) {
        Engine::Log::Error("Level Service: no data service, progress will not be saved", this);
    }
}

LevelManagerAddressablesData& LevelManagerAddressablesService::Progress() {
    // Without a data service the progress lives in this component, so it still advances but is
    // lost with the object.
    return _dataService ? _dataService->Data().levelManagerAddressablesData : _detached;
}

void LevelManagerAddressablesService::SaveProgress() {
    if (_dataService) {
        _dataService->Save();
    }
}

Engine::GameObject* LevelManagerAddressablesService::Holder() {
    return levelHolder ? levelHolder.Get() : &GetGameObject();
}

int LevelManagerAddressablesService::GetCurrentLevelIndex() {
    LevelManagerAddressablesData& progress = Progress();
    const int count = static_cast<int>(levels.size());
    // With 5 levels, counts 0 to 4 map straight to an index and 5 or more go to the random order.
    // If a later build has 8 levels, a stored count of 5 returns to the authored order at index 5.
    if (progress.CurrentLevelCount >= 0 && progress.CurrentLevelCount < count) {
        return progress.CurrentLevelCount;
    }
    // A stored order may name levels that a later build no longer has.
    auto& pending = progress.RandomLevels;
    const size_t before = pending.size();
    std::erase_if(pending, [count](int32_t index) { return index < 0 || index >= count; });
    if (!pending.empty()) {
        // Only a list that was actually trimmed is worth a save; the usual call just reads the
        // front.
        if (pending.size() != before) {
            SaveProgress();
        }
        // The entry stays in the list, so repeated calls give the same level until
        // IncrementLevelId removes it.
        return pending.front();
    }
    for (int i = 0; i < count; ++i) {
        if (levels[static_cast<size_t>(i)].addToRandomList) {
            pending.push_back(i);
        }
    }
    Engine::Random::Shared().Shuffle(pending);
    // A fresh shuffle may start with the level that ended the previous round. With LastLevelIndex
    // 4, {4,0,2} becomes {0,4,2} or {2,0,4}. A list of one entry has nothing to swap with and
    // repeats.
    if (pending.size() > 1 && pending.front() == progress.LastLevelIndex) {
        int other = Engine::Random::Shared().Range(1, static_cast<int>(pending.size()));
        std::swap(pending.front(), pending[static_cast<size_t>(other)]);
    }
    // Saved at once, so a restart continues the same order instead of drawing a new one.
    SaveProgress();
    if (pending.empty()) {
        Engine::Log::Error("Level Service: no level is marked for the random order", this);
        return -1;
    }
    return pending.front();
}

void LevelManagerAddressablesService::IncrementLevelId() {
    LevelManagerAddressablesData& progress = Progress();
    progress.CurrentLevelCount += 1;
    // The front entry is the level just completed; removing it makes the next one current. Once
    // the last entry goes, the next index query builds a new order.
    if (!progress.RandomLevels.empty()) {
        progress.RandomLevels.erase(progress.RandomLevels.begin());
    }
    SaveProgress();
}

void LevelManagerAddressablesService::SpawnCurrentLevel() {
    _isInstantiatingLevel = true;
    Engine::GameObject* holder = Holder();
    // Clears everything under the holder, not just the previous level, so nothing else that must
    // survive a spawn may be parented there.
    for (const auto& child : holder->Children()) {
        Engine::Destroy(child.get());
    }
    _currentLevel = nullptr;
    const int index = GetCurrentLevelIndex();
    if (index < 0 || index >= static_cast<int>(levels.size())) {
        _isInstantiatingLevel = false;
        return;
    }
    // Recorded before the load starts, so the next shuffle can avoid this level even if the load
    // fails.
    Progress().LastLevelIndex = index;
    SaveProgress();

    const std::string key = "Levels/" + levels[static_cast<size_t>(index)].key;
    // Each spawn takes a new number. If spawn 2 begins while 1 is loading, the callback of 1 finds
    // 1 != 2, destroys its copy and leaves the loading flag to spawn 2.
    const unsigned request = ++_spawnRequest;
    // The load may finish after this component is gone, so the callback holds a handle it can test
    // rather than a bare this.
    Engine::Handle<LevelManagerAddressablesService> self(this);
    Engine::Runtime::Current().Assets().InstantiateAsync(
        key, holder, [self, key, request](Engine::GameObject* copy) {
            if (!self) {
                return;
            }
            LevelManagerAddressablesService& service = *self.Get();
            if (request != service._spawnRequest) {
                if (copy) {
                    Engine::Destroy(copy);  // superseded by a later spawn
                }
                return;
            }
            if (!copy) {
                Engine::Log::Error("Level Service: Prefab with key " + key + " not found",
                                   &service);
            } else if (auto* level = copy->GetComponentInChildren<LevelProcessor>(true)) {
                service._currentLevel = level;
            } else {
                Engine::Log::Error("Level Service: Level component not found", &service);
            }
            // Reached on failure too, so code waiting for the flag does not wait forever.
            service._isInstantiatingLevel = false;
            service._firstLevelSpawn = false;
        });
}

float LevelManagerAddressablesService::GetCurrentLevelProgress() {
    if (!_currentLevel) {
        Engine::Log::Error("Level Service: no current level", this);
        return 0;
    }
    return _currentLevel->GetLevelProgress();
}

void LevelManagerAddressablesService::TryStartCurrentLevel(const LevelProcessor::StartData* data) {
    if (_currentLevel) {
        _currentLevel->TryStartLevel(data);
    }
}

void LevelManagerAddressablesService::TryStopCurrentLevel(const LevelProcessor::StopData* data) {
    if (_currentLevel) {
        _currentLevel->TryStopLevel(data);
    }
}

}  // namespace Velvik::Core::Services
