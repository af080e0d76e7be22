#pragma once

namespace Engine {

/// A component that sets rectangles during layout: groups set their children's, fitters their
/// own. Widths are set for the whole tree before heights.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

}  // namespace Engine
