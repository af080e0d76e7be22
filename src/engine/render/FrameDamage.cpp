/*
 * Compares the draw lists of two successive frames and reduces their differences to a few screen
 * rectangles that must be drawn again. Matching commands at both ends are skipped, those between
 * are compared in pairs or taken whole, and their areas are widened to whole pixels, clamped to
 * the screen and merged as they are collected. An empty result means nothing on the screen needs
 * drawing again.
 */
#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

bool SameQuad(const QuadParams& a, const QuadParams& b) {
    return a.destination == b.destination && a.source == b.source && a.tint == b.tint &&
           a.rotation == b.rotation && a.pivot == b.pivot && a.flipX == b.flipX &&
           a.flipY == b.flipY;
}

// Whole pixels, one more all round: linear filtering and edge antialiasing reach a pixel past
// a fractional edge.
Rect Pixels(const Rect& r, int width, int height) {
    if (r.Empty()) {
        return {};
    }
    const float l = std::max(0.0f, std::floor(r.x) - 1);
    const float t = std::max(0.0f, std::floor(r.y) - 1);
    const float right = std::min(static_cast<float>(width), std::ceil(r.Right()) + 1);
    const float bottom = std::min(static_cast<float>(height), std::ceil(r.Bottom()) + 1);
    // An x of 10.4 with width 5.2 ends at 15.6 and becomes 9 to 17. A rectangle well off the
    // screen ends up with zero width or height, which Add drops.
    return {l, t, std::max(0.0f, right - l), std::max(0.0f, bottom - t)};
}

// The comparisons are inclusive, so rectangles that share just an edge count as overlapping and
// get merged.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.Right() && b.x <= a.Right() && a.y <= b.Bottom() && b.y <= a.Bottom();
}

Rect Union(const Rect& a, const Rect& b) {
    const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.Right(), b.Right()) - l, std::max(a.Bottom(), b.Bottom()) - t};
}

void Add(std::vector<Rect>& rects, Rect r) {
    if (r.Empty()) {
        return;
    }
    // A new rectangle swallows every one it touches, and the result may touch others.
    for (bool merged = true; merged;) {
        // The scan restarts after a merge because the grown rectangle may reach entries already
        // passed. A merge removes one entry, so the loop ends, and the rectangles in the list do
        // not touch one another.
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (Overlap(rects[i], r)) {
                r = Union(rects[i], r);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(r);
}

}  // namespace

bool DrawCommand::SameAs(const DrawCommand& o) const {
    return textureVersion == o.textureVersion && SameButContent(o);
}

bool DrawCommand::SameButContent(const DrawCommand& o) const {
    return kind == o.kind && textureId == o.textureId && SameQuad(params, o.params) &&
           border == o.border && borderScale == o.borderScale && clip == o.clip &&
           vertices == o.vertices && indices == o.indices;
}

std::vector<Rect> FrameDamage(const std::vector<DrawCommand>& previous,
                              const std::vector<DrawCommand>& current, int screenWidth,
                              int screenHeight, size_t maxRects) {
    size_t head = 0;
    while (head < previous.size() && head < current.size() &&
           previous[head].SameAs(current[head])) {
        ++head;
    }
    size_t tail = 0;
    // The tail stops where the head ended, so no command is counted twice: from [A] to [A, A] the
    // head is 1 and the tail 0, leaving one new command in the middle.
    while (tail < previous.size() - head && tail < current.size() - head &&
           previous[previous.size() - 1 - tail].SameAs(current[current.size() - 1 - tail])) {
        ++tail;
    }
    std::vector<Rect> rects;
    const size_t oldMiddle = previous.size() - head - tail;
    const size_t newMiddle = current.size() - head - tail;
    if (oldMiddle == newMiddle) {
        // The same draws in the same order, some of them changed (icons animating).
        for (size_t i = head; i < head + newMiddle; ++i) {
            if (previous[i].SameAs(current[i])) {
                continue;
            }
            if (previous[i].SameButContent(current[i])) {
                // Transparent texels blend to nothing: only where either picture shows.
                Add(rects, Pixels(previous[i].visible, screenWidth, screenHeight));
                Add(rects, Pixels(current[i].visible, screenWidth, screenHeight));
            } else {
                Add(rects, Pixels(previous[i].bounds, screenWidth, screenHeight));
                Add(rects, Pixels(current[i].bounds, screenWidth, screenHeight));
            }
        }
    } else {
        // With unequal middles an inserted or removed draw shifts the pairs, so old places are
        // cleared and new ones drawn without pairing.
        for (const auto* list : {&previous, &current}) {
            for (size_t i = head; i + tail < list->size(); ++i) {
                Add(rects, Pixels((*list)[i].bounds, screenWidth, screenHeight));
            }
        }
    }
    // More rectangles than maxRects means at least one, so rects[0] exists even for a limit of 0.
    if (rects.size() > maxRects) {
        Rect all = rects[0];
        for (const Rect& r : rects) {
            all = Union(all, r);
        }
        rects = {all};
    }
    return rects;
}

}  // namespace Engine
