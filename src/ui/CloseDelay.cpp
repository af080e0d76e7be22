/*
 * Takes the maximum, not the sum: delays of 0.2 and 0.5 give 0.5. Starting at 0 keeps negative
 * delays from lowering the result.
 */
#include "ui/CloseDelay.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "ui/IUIPartCloseDelay.h"

namespace Velvik::Core::Services::UI {

float CloseDelay::Longest(const Engine::GameObject& root) {
    float longest = 0;
    for (IUIPartCloseDelay* part : root.GetComponentsInChildren<IUIPartCloseDelay>()) {
        longest = std::max(longest, part->GetDelay());
    }
    return longest;
}

}  // namespace Velvik::Core::Services::UI
