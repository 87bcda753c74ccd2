#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"

#include <vector>

namespace clawline {

class RectTransform;

struct UIPadding {
    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;
};

/// Places the active children of its node in rows of equal cells, from the top-left, row by
/// row (shop skin buttons, the level tracker's cells). It owns the children's anchors, pivot,
/// position and size: moving a child directly is undone at the next layout.
class GridLayout final : public Component {
public:
    GridLayout();
    ~GridLayout() override;

    Vec2 CellSize{100.0f, 100.0f};
    Vec2 Spacing{0.0f, 0.0f};
    UIPadding Padding;
    /// Cells per row; 0 fits as many as the width allows (at least one).
    int Columns = 0;
    /// Centre the used width of the rows in the rectangle instead of starting at the left.
    bool CenterHorizontally = true;

    /// Cells per row for a rectangle of this width.
    int ColumnsFor(float width) const;

private:
    friend class RectTransform;
    void Arrange(const RectTransform& self) const;

    mutable std::vector<RectTransform*> _cells;
};

} // namespace clawline
