/*
 * Keeps the playing flag of a level and turns each real change of it into calls to the handlers
 * below the level's object. Repeated starts or stops are ignored. The data pointer is handed on
 * unchecked, so handlers must cope with null if a subclass passes it.
 */
#include "core/LevelProcessor.h"

#include "core/ILevelEndHandler.h"
#include "core/ILevelStartHandler.h"
#include "engine/core/GameObject.h"

namespace Velvik::Core::Services {

GW_REGISTER_COMPONENT(LevelProcessor)

void LevelProcessor::StartLevel(const StartData* data) {
    if (_isLevelPlaying) {
        return;
    }
    // Set first, so a handler that asks to start again is not called twice.
    _isLevelPlaying = true;
    for (ILevelStartHandler* handler :
         GetGameObject().GetComponentsInChildren<ILevelStartHandler>(true)) {
        handler->OnLevelStarted(data);
    }
}

void LevelProcessor::StopLevel(const StopData* data) {
    if (!_isLevelPlaying) {
        return;
    }
    // Cleared before the handlers run, so a nested stop request returns at once.
    _isLevelPlaying = false;
    for (ILevelEndHandler* handler :
         GetGameObject().GetComponentsInChildren<ILevelEndHandler>(true)) {
        handler->OnLevelEnded(data);
    }
}

}  // namespace Velvik::Core::Services
