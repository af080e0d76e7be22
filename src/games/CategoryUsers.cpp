/*
 * Keeps one process-wide map from category to user count. An Acquire must be matched by one
 * Release, and the Release that ends the count calls ReleaseSounds.
 */
#include "games/CategoryUsers.h"

#include <map>

namespace Gigglewick {

namespace {
// Held by the shared pointer, so a counted category's address is never reused.
std::map<std::shared_ptr<SoundsHolder::SoundCategory>, int>& Users() {
    static std::map<std::shared_ptr<SoundsHolder::SoundCategory>, int> users;
    return users;
}
}  // namespace

void CategoryUsers::Acquire(const std::shared_ptr<SoundsHolder::SoundCategory>& category) {
    if (category) {
        ++Users()[category];
    }
}

void CategoryUsers::Release(const std::shared_ptr<SoundsHolder::SoundCategory>& category) {
    if (!category) {
        return;
    }
    auto it = Users().find(category);
    // With a count of 2 this leaves 1 and returns; with 1 it reaches 0 and goes on. A category not
    // in the map goes on too.
    if (it != Users().end() && --it->second > 0) {
        return;
    }
    if (it != Users().end()) {
        Users().erase(it);
    }
    category->ReleaseSounds();
}

int CategoryUsers::Count(const SoundsHolder::SoundCategory* category) {
    for (const auto& [counted, users] : Users()) {
        if (counted.get() == category) {
            return users;
        }
    }
    return 0;
}

}  // namespace Gigglewick
