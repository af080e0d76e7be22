#pragma once

#include <memory>

#include "catalogue/SoundsHolder.h"

namespace Gigglewick {

/// Counts the game screens and cards that use a category's clips. A category releases its
/// sounds only when its last user lets go: a game that closes while the next one already
/// deals the same category (a quick back and tap) would otherwise drop the new game's clips
/// and its clip-set subscriptions with its own.
class CategoryUsers {
public:
    static void Acquire(const std::shared_ptr<SoundsHolder::SoundCategory>& category);
    /// ReleaseSounds when this was the last user.
    static void Release(const std::shared_ptr<SoundsHolder::SoundCategory>& category);
    static int Count(const SoundsHolder::SoundCategory* category);
};

}  // namespace Gigglewick
