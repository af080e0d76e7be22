/*
 * Draws a volume card over the app from engine UI objects and takes it away after a while.
 * `Present` finds the one panel through a static handle, builds it if it is gone, activates it and
 * passes the new level to `Set`, which resizes the fill and pushes back the hiding time. `Update`
 * only deactivates the panel, so the next `Present` brings the same objects back.
 */
#include "app/SimVolumePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Gigglewick::Shell {

GW_REGISTER_COMPONENT(SimVolumePanel)

namespace {

Engine::Handle<SimVolumePanel>& Shown() {
    static Engine::Handle<SimVolumePanel> panel;
    return panel;
}

// The same point serves as both anchors and the pivot, so `position` is the offset between like
// points: with {1, 0.5} the middle of the box's right edge sits that far from the middle of its
// parent's.
Engine::RectTransform* Box(const char* name, Engine::GameObject* parent, Engine::Vector2 anchor,
                           Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject* go = Engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Engine::Image* Picture(Engine::RectTransform* rect, const char* sprite, Engine::Color colour,
                       bool sliced) {
    auto* image = rect->GetGameObject().AddComponent<Engine::Image>();
    image->SetSpriteKey(sprite);
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    if (sliced) {
        image->SetImageType(Engine::Image::ImageType::Sliced);
    }
    return image;
}

}  // namespace

bool SimVolumePanel::Present(int index, int max) {
    if (!Engine::Runtime::Exists()) {
        return false;
    }
    SimVolumePanel* panel = Shown().Get();
    // Taken before building, so that a new panel and a hidden one both count as appearing, while a
    // change to a visible panel logs nothing.
    const bool appears = !panel || !panel->GetGameObject().ActiveSelf();
    if (!panel) {
        panel = Build();
        Shown() = Engine::Handle<SimVolumePanel>(panel);
    }
    if (appears) {
        panel->GetGameObject().SetActive(true);
        Engine::Log::Info("[SimAudioManager] volume panel shown");
    }
    panel->Set(index, max);
    return true;
}

SimVolumePanel* SimVolumePanel::Build() {
    // The app's own palette: a white rounded card, the light track and the purple fill of its
    // volume slider, so the phone's panel sits well over any screen.
    Engine::GameObject* root = Engine::GameObject::Create("SimVolumePanel");
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetSortOrder(SortOrder);
    auto* scaler = root->AddComponent<Engine::CanvasScaler>();
    scaler->SetMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false);

    // As large as the card, but 4 units further right and 14 lower, so that it shows past the
    // card's edges.
    Engine::RectTransform* shadow = Box("Shadow", root, {1, 0.5f}, {-36, 186}, {132, 600});
    Picture(shadow, "sprites/panel", {0, 0, 0, 0.3f}, true);
    Engine::RectTransform* card = Box("Card", root, {1, 0.5f}, {-40, 200}, {132, 600});
    Picture(card, "sprites/panel", Engine::Color::White(), true);
    Engine::RectTransform* track =
        Box("Track", &card->GetGameObject(), {0.5f, 1}, {0, -40}, {44, 420});
    Picture(track, "sprites/panel", {0.906f, 0.878f, 1, 1}, true)->SetPixelsPerUnitMultiplier(2);
    Engine::RectTransform* fill = Box("Fill", &track->GetGameObject(), {0.5f, 0}, {0, 0}, {0, 0});
    // Spans the track's full width. Its size delta stays zero, so its height comes from the
    // anchors alone, and `Set` only has to move the upper one.
    fill->SetAnchors({0, 0}, {1, 0});
    fill->SetPivot({0.5f, 0});
    Picture(fill, "sprites/panel", {0.482f, 0.361f, 1, 1}, true)->SetPixelsPerUnitMultiplier(2);
    Engine::RectTransform* icon = Box("Icon", &card->GetGameObject(), {0.5f, 0}, {0, 30}, {76, 76});
    Picture(icon, "sprites/volume_up", {0.294f, 0.184f, 0.749f, 1}, false);

    auto* panel = root->AddComponent<SimVolumePanel>();
    panel->_fill = Engine::Handle<Engine::RectTransform>(fill);
    return panel;
}

// Example: 5 of 15 gives a third, which fills 140 of the track's 420 units. A `max` of 0 shows an
// empty track instead of dividing by zero, and an index beyond `max` shows a full one.
void SimVolumePanel::Set(int index, int max) {
    const float share = max > 0 ? std::clamp(static_cast<float>(index) / max, 0.0f, 1.0f) : 0;
    if (Engine::RectTransform* fill = _fill.Get()) {
        fill->SetAnchorMax({1, share});
    }
    _hideAt = Engine::Time::RealtimeSinceStartup() + ShowSeconds;
}

void SimVolumePanel::Update() {
    if (Engine::Time::RealtimeSinceStartup() >= _hideAt) {
        GetGameObject().SetActive(false);
    }
}

}  // namespace Gigglewick::Shell
