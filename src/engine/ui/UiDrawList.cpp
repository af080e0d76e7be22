/*
 * Flattens the canvas trees into one list in drawing order. Build sizes the root canvases and lays
 * them out first, then walks each layer from its root with a context of group state and clip
 * gathered from above. Visit emits a node's graphics, narrows the context by the node's mask and
 * hands it to the children. The items hold plain pointers into the tree and are collected anew by
 * each Build.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/UiCast.h"
#include "engine/ui/UiDrawContext.h"

namespace Engine {

namespace {

// Visit takes this by value, so what one branch adds to the clip or the opacity never reaches its
// siblings.
struct Context {
    CanvasGroup::State group;
    Rect clip;
    bool clipped = false;
};

// Folds one node's groups into the state from above. A group at 0.5 under a parent at 0.5 yields
// 0.25, but with parent groups ignored the state is reset first and it yields its own 0.5 from a
// full start.
void ApplyGroups(const GameObject& node, CanvasGroup::State& state) {
    for (const auto& c : node.Components()) {
        auto* group = UiAs<CanvasGroup>(c.get());
        if (!group || !group->Enabled()) {
            continue;
        }
        if (group->IgnoreParentGroups()) {
            state = {};
        }
        state.alpha *= group->Alpha();
        state.interactable = state.interactable && group->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
    }
}

// The clip a mask on `node` puts on its children, or false when it has none.
bool MaskClip(const GameObject& node, Rect& out) {
    auto* rt = UiAs<RectTransform>(&node.GetTransform());
    if (!rt) {
        return false;
    }
    if (auto* mask = UiFind<Mask>(node); mask && mask->Enabled()) {
        out = UiDrawContext::ScreenBounds(*rt);
        return true;
    }
    if (auto* mask = UiFind<RectMask2D>(node); mask && mask->Enabled()) {
        Rect r = UiDrawContext::ScreenBounds(*rt);
        const RectMask2D::Insets pad = mask->Padding();
        // Padding is in local units and the bounds in pixels. A rectangle 100 wide that covers 200
        // pixels gives k = 2, so a left inset of 10 moves the edge by 20. Insets larger than the
        // rectangle leave a zero size, not a negative one.
        const float k = rt->GetRect().w > 0 ? r.w / rt->GetRect().w : 1.0f;
        out = {r.x + pad.left * k, r.y + pad.top * k,
               std::max(0.0f, r.w - (pad.left + pad.right) * k),
               std::max(0.0f, r.h - (pad.top + pad.bottom) * k)};
        return true;
    }
    return false;
}

void AddClip(Context& ctx, const Rect& clip) {
    // Until the first mask is met the stored rectangle means nothing, so that mask's clip is taken
    // as it is and later ones can only shrink it.
    ctx.clip = ctx.clipped ? Rect::Intersect(ctx.clip, clip) : clip;
    ctx.clipped = true;
}

void Visit(GameObject& node, Canvas* layer, Context ctx, std::vector<UiDrawList::Item>& out,
           bool isLayerRoot) {
    if (!node.ActiveSelf()) {
        return;
    }
    // The layer root must pass both steps: the override test would make it skip itself, and its
    // group state has already been resolved by Build.
    if (!isLayerRoot) {
        if (auto* canvas = UiFind<Canvas>(node);
            canvas && canvas->Enabled() && canvas->OverrideSorting()) {
            return;  // drawn as a layer of its own
        }
        ApplyGroups(node, ctx.group);
    }
    const Mask* mask = UiFind<Mask>(node);
    const bool hiddenMaskGraphic = mask && mask->Enabled() && !mask->ShowMaskGraphic();
    for (const auto& c : node.Components()) {
        auto* graphic = UiAs<Graphic>(c.get());
        if (!graphic || !graphic->Enabled()) {
            continue;
        }
        UiDrawList::Item item;
        item.graphic = graphic;
        item.layer = layer;
        item.clip = ctx.clip;
        item.clipped = ctx.clipped;
        item.alpha = ctx.group.alpha;
        item.blocksRaycasts = ctx.group.blocksRaycasts;
        item.visible = !hiddenMaskGraphic;
        // The shadow's entry copies the item and is pushed first, so it is drawn beneath the
        // graphic with the same clip and opacity.
        if (const Shadow* shadow = UiFind<Shadow>(node); shadow && shadow->Enabled()) {
            UiDrawList::Item under = item;
            under.shadow = shadow;
            out.push_back(under);
        }
        out.push_back(item);
    }
    // The node's own mask joins the clip only after its graphics are emitted, so it limits the
    // children and not the node itself.
    Rect clip;
    if (MaskClip(node, clip)) {
        AddClip(ctx, clip);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Visit(*node.Child(i), layer, ctx, out, false);
    }
}

}  // namespace

void UiDrawList::Build() {
    Canvas::UpdateRootCanvases();
    const std::vector<Canvas*> layers = Canvas::LayersBottomToTop();
    // Layout has to finish before the walk, since the mask clips are computed from the final
    // rectangles.
    for (Canvas* layer : layers) {
        if (layer->IsRootCanvas()) {
            LayoutRebuilder::Rebuild(layer->GetGameObject());
        }
    }
    _items.clear();
    for (Canvas* layer : layers) {
        GameObject& root = layer->GetGameObject();
        if (!root.ActiveInHierarchy()) {
            continue;
        }
        Context ctx;
        ctx.group = CanvasGroup::Resolve(root);
        // Masks above a nested layer still clip it.
        for (GameObject* up = root.Parent(); up; up = up->Parent()) {
            Rect clip;
            if (MaskClip(*up, clip)) {
                AddClip(ctx, clip);
            }
        }
        Visit(root, layer, ctx, _items, true);
    }
}

}  // namespace Engine
