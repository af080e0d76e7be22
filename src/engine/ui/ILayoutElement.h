#pragma once

namespace Engine {

/// What a component tells layout groups about the size it wants. A negative value means "no
/// opinion". Layout asks for the horizontal values first, then sets widths, then asks for the
/// vertical ones (a wrapped label's height depends on its width).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    /// The element with the higher priority on the same object wins.
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace Engine
