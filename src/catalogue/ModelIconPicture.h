#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class RawImage;
}

namespace Gigglewick {

class ModelIcon;

/// A UI element's own model icon shown in one of its raw images: makes the instance at the
/// image's on-screen size, copies each new picture into the image and destroys the instance
/// when its owner goes (the owner calls `Destroy` from its `OnDestroy`). Hiding it switches the
/// instance's object off, which stops its camera.
class ModelIconPicture {
public:
    ModelIconPicture() = default;
    ModelIconPicture(const ModelIconPicture&) = delete;
    ModelIconPicture& operator=(const ModelIconPicture&) = delete;

    /// Null (and an error) when the model key is empty.
    ModelIcon* Create(const std::string& modelKey, Engine::RawImage* image);
    /// Copies the latest picture when it changed; call once a frame.
    void Refresh();
    bool Visible() const;
    void SetVisible(bool visible);
    void SetLightsColors(Engine::Color bottom, Engine::Color top);
    ModelIcon* Icon() const { return _icon.Get(); }
    /// Destroys the instance's object (at the end of the frame).
    void Destroy();

private:
    Engine::Handle<ModelIcon> _icon;
    Engine::Handle<Engine::RawImage> _image;
    uint64_t _shown = 0;
};

}  // namespace Gigglewick
