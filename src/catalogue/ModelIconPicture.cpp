/*
 * Ties one ModelIcon to one raw image: Create makes the icon and its texture, Refresh hands the
 * drawn pixels to the image, and Destroy removes the icon's object. The icon is held by handle and
 * looked up on each use, so calls after it is gone have no effect. Refresh has to be called
 * repeatedly, since a picture arrives only after the camera has drawn.
 */
#include "catalogue/ModelIconPicture.h"

#include "catalogue/ModelIcon.h"
#include "catalogue/UiRectUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Gigglewick {

ModelIcon* ModelIconPicture::Create(const std::string& modelKey, Engine::RawImage* image) {
    Destroy();
    if (modelKey.empty()) {
        Engine::Log::Error("Model icon picture: the entry names no model icon");
        return nullptr;
    }
    ModelIcon* icon = ModelIcon::Create(modelKey);
    _icon = Engine::Handle<ModelIcon>(icon);
    _image = Engine::Handle<Engine::RawImage>(image);
    _shown = 0;
    if (icon && image) {
        // Asking at once also matters at the end: ModelIcon::OnDestroy does not take the icon off
        // the placer when no texture was ever made.
        icon->GetTexture(UiRectUtility::GetScreenSize(image->GetRectTransform()));
    }
    return icon;
}

void ModelIconPicture::Refresh() {
    ModelIcon* icon = _icon.Get();
    Engine::RawImage* image = _image.Get();
    if (!icon || !image) {
        return;
    }
    const auto& texture = icon->CurrentTexture();
    // The camera drew in the last frame; the image reads the picture only when it is drawn.
    if (texture && texture->contentHash != 0 && texture->contentHash != _shown) {
        // This shared pointer owns the whole texture but points at its pixels, so they live as
        // long as a copy of it is held.
        image->SetSharedPixels({texture, &texture->pixels}, texture->width, texture->height,
                               Engine::AlphaMode::Premultiplied, texture->contentHash);
        _shown = texture->contentHash;
    }
}

bool ModelIconPicture::Visible() const {
    const ModelIcon* icon = _icon.Get();
    return icon && icon->GetGameObject().ActiveSelf();
}

void ModelIconPicture::SetVisible(bool visible) {
    if (ModelIcon* icon = _icon.Get()) {
        icon->GetGameObject().SetActive(visible);
    }
}

void ModelIconPicture::SetLightsColors(Engine::Color bottom, Engine::Color top) {
    if (ModelIcon* icon = _icon.Get()) {
        icon->SetLightsColors(bottom, top);
    }
}

void ModelIconPicture::Destroy() {
    if (ModelIcon* icon = _icon.Get()) {
        Engine::Destroy(&icon->GetGameObject());
    }
    _icon = {};
}

}  // namespace Gigglewick
