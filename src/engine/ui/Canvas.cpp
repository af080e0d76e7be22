/*
 * Keeps a registry of enabled canvases and works out from the object hierarchy which are roots,
 * how layers stack and how large each root rectangle is. OnEnable registers a canvas and OnDisable
 * or OnDestroy removes it; the static functions work on that registry. Root, scale and order
 * lookups walk up the parents at each call and skip disabled canvases, so their answers follow
 * reparenting at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiCast.h"

namespace Engine {

GW_REGISTER_COMPONENT(Canvas)

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
// Starts at 1, so serial 0 belongs to a canvas that was never enabled.
uint64_t gNextSerial = 1;
}  // namespace

void Canvas::Awake() {
    // Called for its side effect: it adds a RectTransform when the object's transform is not one
    // yet.
    GetRectTransform();
}

RectTransform& Canvas::GetRectTransform() {
    if (auto* rt = UiAs<RectTransform>(&GetGameObject().GetTransform())) {
        return *rt;
    }
    return *GetGameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    _serial = gNextSerial++;
    Registry().push_back(this);
    UpdateRootRect();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

void Canvas::OnDestroy() {
    // The registry holds raw pointers, so none may outlive its canvas. Erasing a pointer that
    // OnDisable already removed does nothing.
    std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::Active() {
    return Registry();
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* node = GetGameObject().Parent(); node; node = node->Parent()) {
        auto* canvas = UiFind<Canvas>(*node);
        if (canvas && canvas->Enabled()) {
            return false;
        }
    }
    return true;
}

// The result is overwritten on the way up, so the outermost enabled canvas wins; with none above,
// the canvas is its own root.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* node = GetGameObject().Parent(); node; node = node->Parent()) {
        auto* canvas = UiFind<Canvas>(*node);
        if (canvas && canvas->Enabled()) {
            root = canvas;
        }
    }
    return root;
}

int Canvas::EffectiveSortOrder() const {
    if (IsSortingRoot()) {
        return _sortOrder;
    }
    // A canvas that does not sort for itself takes the order of the nearest sorting root above it,
    // which need not be the outermost canvas.
    for (GameObject* node = GetGameObject().Parent(); node; node = node->Parent()) {
        auto* canvas = UiFind<Canvas>(*node);
        if (canvas && canvas->Enabled() && canvas->IsSortingRoot()) {
            return canvas->_sortOrder;
        }
    }
    return _sortOrder;
}

void Canvas::SetScaleFactor(float scale) {
    // Zero, negative and NaN scales become 1, because UpdateRootRect divides the screen size by
    // this factor.
    _scaleFactor = scale > 0 ? scale : 1.0f;
}

float Canvas::ScaleFactor() const {
    // A nested canvas's own factor is ignored: the root decides, and an enabled CanvasScaler
    // beside it wins over the stored factor. The cast only permits the call to the non-const
    // RootCanvas, which changes nothing.
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (auto* scaler = UiFind<CanvasScaler>(root->GetGameObject()); scaler && scaler->Enabled()) {
        return scaler->ScaleFactor();
    }
    return root->_scaleFactor;
}

std::vector<Canvas*> Canvas::LayersBottomToTop() {
    std::vector<Canvas*> layers;
    for (Canvas* c : Registry()) {
        if (c->IsSortingRoot()) {
            layers.push_back(c);
        }
    }
    std::stable_sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) {
        if (a->_sortOrder != b->_sortOrder) {
            return a->_sortOrder < b->_sortOrder;
        }
        // A nested layer with the same order as its host draws above it, like a later sibling.
        return a->_serial < b->_serial;
    });
    return layers;
}

void Canvas::UpdateRootCanvases() {
    for (Canvas* c : Registry()) {
        c->UpdateRootRect();
    }
}

void Canvas::ForceUpdateCanvases() {
    UpdateRootCanvases();
    // Layout may enable or disable canvases; walk a copy.
    const std::vector<Canvas*> canvases = Registry();
    for (Canvas* c : canvases) {
        if (c->IsRootCanvas()) {
            LayoutRebuilder::Rebuild(c->GetGameObject());
        }
    }
}

void Canvas::UpdateRootRect() {
    if (!IsRootCanvas()) {
        return;
    }
    const float scale = ScaleFactor();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    RectTransform& rt = GetRectTransform();
    // On a 1920x1080 screen with scale 2 the size becomes 960x540. Scaled by 2 it covers the
    // screen again, and the centred pivot at (960, 540) puts its lower-left corner on the anchor.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({w / scale, h / scale});
    rt.SetAnchoredPosition({w / 2, h / 2});
    if (!(rt.LocalScale() == Vector3{scale, scale, scale})) {
        rt.SetLocalScale({scale, scale, scale});
    }
    if (!(rt.LocalRotation() == Quaternion::Identity())) {
        rt.SetLocalRotation(Quaternion::Identity());
    }
}

void Canvas::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("sortingOrder", _sortOrder);
    v.Field("overrideSorting", _overrideSorting);
    v.Field("scaleFactor", _scaleFactor);
}

}  // namespace Engine
