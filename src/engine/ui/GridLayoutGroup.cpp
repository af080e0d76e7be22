/*
 * Sizes and places children as equal cells in rows and columns. The two calculate methods report
 * how much room the grid wants on each axis, and the two set methods apply it. The order matters:
 * the flexible height is worked out from the width the rectangle already has, and positions are
 * set in the vertical pass, once both dimensions are known. Children() supplies the cells in
 * order, so a child's index alone decides its row and column.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

GW_REGISTER_COMPONENT(GridLayoutGroup)

namespace {
// Rounds up, so a partly filled last row still counts: 7 children in 3 columns give (7 + 2) / 3 =
// 3 rows. A divisor of zero or less returns a instead of dividing.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : a;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(Children().size());
    int minColumns = 1, preferredColumns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, _constraintCount);
    } else {
        // Without a constraint the grid prefers to be roughly square: 10 children ask for 4
        // columns, while the minimum stays at 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float pad = _padding.Horizontal();
    // Each column brings one gap, so the last one is taken off again: 3 columns of 100 with
    // spacing 10 and padding 20 give 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (_cellSize.x + _spacing.x) * minColumns - _spacing.x,
                          pad + (_cellSize.x + _spacing.x) * preferredColumns - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(Children().size());
    int rows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = _constraintCount;
    } else {
        const float width = Rect().Size().x;
        // The extra spacing makes up for the last column having no gap after it, and 0.001 keeps
        // float rounding from losing a column that fits exactly: (340 - 20 + 10) / 110 is 3. At
        // least one column is kept even when the width is too small.
        const int columns = std::max(
            1, static_cast<int>(std::floor((width - _padding.Horizontal() + _spacing.x + 0.001f) /
                                           (_cellSize.x + _spacing.x))));
        rows = CeilDiv(count, columns);
    }
    const float h = _padding.Vertical() + (_cellSize.y + _spacing.y) * rows - _spacing.y;
    SetLayoutInputForAxis(h, h, -1, 1);
}

// Only anchors and sizes are set here; positions wait for SetLayoutVertical, because the flexible
// cell counts need the height too.
void GridLayoutGroup::SetLayoutHorizontal() {
    for (RectTransform* child : Children()) {
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta(_cellSize);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const auto& children = Children();
    const int count = static_cast<int>(children.size());
    // Leaving early also keeps the clamps below valid, since their upper bounds must be at least
    // 1.
    if (count == 0) {
        return;
    }
    const Vector2 size = Rect().Size();
    int cellsX = 1, cellsY = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        cellsX = _constraintCount;
        cellsY = CeilDiv(count, cellsX);
    } else if (_constraint == Constraint::FixedRowCount) {
        cellsY = _constraintCount;
        cellsX = CeilDiv(count, cellsY);
    } else {
        auto fit = [](float space, float pad, float cell, float gap) {
            if (cell + gap <= 0) {
                return INT_MAX;
            }
            return std::max(
                1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
        };
        cellsX = fit(size.x, _padding.Horizontal(), _cellSize.x, _spacing.x);
        cellsY = fit(size.y, _padding.Vertical(), _cellSize.y, _spacing.y);
    }
    // The enum values pack two flags: the remainder picks right over left and the quotient picks
    // lower over upper, so LowerLeft (2) gives 0 and 1.
    const int cornerX = static_cast<int>(_startCorner) % 2;
    const int cornerY = static_cast<int>(_startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (_startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        // Only cells in use count towards the block that is aligned: 2 children in 5 possible
        // columns make a block 2 wide.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    }
    const float requiredX = actualX * _cellSize.x + (actualX - 1) * _spacing.x;
    const float requiredY = actualY * _cellSize.y + (actualY - 1) * _spacing.y;
    const float startX = StartOffset(0, requiredX);
    const float startY = StartOffset(1, requiredY);
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (_startAxis == Axis::Horizontal) {
            // With 3 cells per row, child 5 lands in column 2 of row 1. Starting from a right
            // corner mirrors it to column 3 - 1 - 2 = 0.
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        if (cornerX == 1) {
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        SetChildAlongAxis(*children[i], 0, startX + (_cellSize.x + _spacing.x) * x, _cellSize.x);
        SetChildAlongAxis(*children[i], 1, startY + (_cellSize.y + _spacing.y) * y, _cellSize.y);
    }
}

void GridLayoutGroup::Reflect(FieldVisitor& v) {
    LayoutGroup::Reflect(v);
    v.Field("cellSize", _cellSize);
    v.Field("spacing", _spacing);
    v.Field("startCorner", _startCorner);
    v.Field("startAxis", _startAxis);
    v.Field("constraint", _constraint);
    v.Field("constraintCount", _constraintCount);
}

}  // namespace Engine
