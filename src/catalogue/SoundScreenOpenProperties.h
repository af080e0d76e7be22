#pragma once

#include <memory>
#include <utility>

#include "catalogue/SoundsHolder.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "ui/ScreenOpenProperties.h"

namespace Gigglewick {

/// The arguments of the sound screen: the sound to play and the transform of the icon that was
/// tapped on the category screen, from where the sound screen's icon flies in. The screen
/// processor keeps this very record in its history, so going back to the sound screen (never
/// done today, but allowed) would find the same sound.
class SoundScreenOpenProperties : public Velvik::Core::Services::UI::ScreenOpenProperties {
public:
    SoundScreenOpenProperties(std::shared_ptr<SoundsHolder::Sound> sound,
                              Engine::Handle<Engine::Transform> iconTransform)
        : ScreenOpenProperties(ProjectConstants::UIScreenType::Sound),
          Sound(std::move(sound)),
          IconTransform(iconTransform) {}

    std::shared_ptr<SoundsHolder::Sound> Sound;
    /// Empty when the caller had no icon to fly from; the fly-in is then skipped.
    Engine::Handle<Engine::Transform> IconTransform;
};

}  // namespace Gigglewick
