#pragma once

#include <vector>

#include "engine/render/Rect.h"

namespace Engine {

class Canvas;
class Graphic;
class Shadow;

/// The graphics of every active canvas in drawing order: layers (root canvases and nested ones
/// that override sorting) from the lowest sort order up, and within a layer depth first,
/// children in order, so later siblings are on top. Each entry carries what its ancestors
/// decide: the clip of the masks above it and the canvas groups' opacity and raycast switch.
/// The renderer draws it front to back; the event system walks it backwards to find the
/// topmost target.
class UiDrawList {
public:
    struct Item {
        Graphic* graphic = nullptr;
        Canvas* layer = nullptr;
        /// Screen-space clip (pixels, y down) when `clipped`.
        Rect clip;
        bool clipped = false;
        float alpha = 1;
        bool blocksRaycasts = true;
        /// False for a mask's own graphic that is not shown (it still takes the pointer).
        bool visible = true;
        /// Set for the extra, drawn-only entry of a graphic's drop shadow (just before it).
        const Shadow* shadow = nullptr;
    };

    /// Sizes the root canvases for the screen, runs layout, and collects the items.
    void Build();
    const std::vector<Item>& Items() const { return _items; }

private:
    std::vector<Item> _items;
};

}  // namespace Engine
