#pragma once

namespace Engine {

class GameObject;

/// Runs layout over a tree: first every element's horizontal input bottom-up and every
/// controller's widths top-down, then the same for heights. Controllers only set rectangles
/// that differ, so a settled layout changes nothing and bumps no version.
class LayoutRebuilder {
public:
    static void Rebuild(GameObject& root);
};

}  // namespace Engine
