#pragma once

#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

/// Lays its children out in a grid of equal cells, filling rows (or columns) from a start
/// corner. The number of columns follows the width unless a constraint fixes the count of
/// columns or rows. The grid as a whole is placed by the child alignment.
class GridLayoutGroup : public LayoutGroup {
    GW_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { _cellSize = size; }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { _spacing = spacing; }
    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner) { _startCorner = corner; }
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis) { _startAxis = axis; }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { _constraint = constraint; }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count) { _constraintCount = count > 0 ? count : 1; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace Engine
