#include "platform/ui/GridLayout.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIChanges.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace clawline {

// Its fields are plain, so the interface compares them instead of being told of changes.
GridLayout::GridLayout() {
    UIChanges::Track(*this);
}

GridLayout::~GridLayout() {
    UIChanges::Untrack(*this);
}

int GridLayout::ColumnsFor(float width) const {
    if (Columns > 0) return Columns;
    // N cells have only N - 1 gaps, so one spacing is added back: a width of 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3 columns, not 2. The small bias below absorbs rounding
    // error.
    float available = width - Padding.Left - Padding.Right + Spacing.x;
    float step = CellSize.x + Spacing.x;
    if (step <= 0) return 1;
    return std::max(1, static_cast<int>(std::floor(available / step + 1e-4f)));
}

void GridLayout::Arrange(const RectTransform& self) const {
    // Kept between layouts: a grid laid out again does not allocate.
    std::vector<RectTransform*>& cells = _cells;
    cells.clear();
    for (SceneNode* child : Node().Children())
        if (child->ActiveSelf())
            if (auto* rect = child->GetComponent<RectTransform>()) cells.push_back(rect);
    if (cells.empty()) return;

    const Vec2 size = self._size;
    const int columns = ColumnsFor(size.x);
    const int used = std::min(columns, static_cast<int>(cells.size()));
    const float rowWidth =
        static_cast<float>(used) * CellSize.x + static_cast<float>(used - 1) * Spacing.x;
    float startX = Padding.Left;
    if (CenterHorizontally) startX += (size.x - Padding.Left - Padding.Right - rowWidth) * 0.5f;

    // Child positions are measured from the parent's top-left corner (anchors at (0, 1)).
    for (std::size_t i = 0; i < cells.size(); ++i) {
        int column = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        Vec2 center{startX + static_cast<float>(column) * (CellSize.x + Spacing.x) +
                        CellSize.x * 0.5f,
                    -(Padding.Top + static_cast<float>(row) * (CellSize.y + Spacing.y) +
                      CellSize.y * 0.5f)};
        cells[i]->Place({0, 1}, {0, 1}, {0.5f, 0.5f}, center, CellSize);
    }
}

} // namespace clawline
