#pragma once

#include <vector>

#include "core/Service.h"
#include "engine/core/Object.h"

namespace Gigglewick {

class ModelIcon;

/// Lines the icon instances up side by side under its own object, `spacing` apart, so that no
/// icon's camera sees another icon's model. Removing an icon closes the row up.
class ModelIconPlacerService : public Velvik::Core::Services::Service {
    GW_COMPONENT(ModelIconPlacerService, Velvik::Core::Services::Service)
public:
    void Init() override;
    /// Registering an icon that is already in the row does nothing: users that register an icon
    /// themselves and the icon's own start may both call it.
    void AddIcon(ModelIcon* icon);
    void RemoveIcon(ModelIcon* icon);

    int Spacing() const { return spacing; }
    /// The registered icons in row order; an icon destroyed without asking for a texture stays
    /// as an empty handle holding its place.
    const std::vector<Engine::Handle<ModelIcon>>& Icons() const { return _icons; }

    void Reflect(Engine::FieldVisitor& visitor) override;

private:
    void Place(ModelIcon& icon, size_t index);

    int spacing = 10;
    std::vector<Engine::Handle<ModelIcon>> _icons;
};

}  // namespace Gigglewick
