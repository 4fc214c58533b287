// The Vgrid's window-free half: mapping at several zooms with scrolling, the
// zoom limits, scroll targets, hit test order, the drag and toggle value
// rules, and a cell array that grows past its first block.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "widgets/logic/vgrid_logic.h"

namespace {

// Fields not set here, the value among them, are zero. The limits and factors are placeholders for
// the mapping and hit tests; the drag test sets its own.
VgridCell Cell(int id, int kind, int left, int top, int right, int bottom) {
    VgridCell cell = {};
    cell.id = id;
    cell.kind = kind;
    cell.left = left;
    cell.top = top;
    cell.right = right;
    cell.bottom = bottom;
    cell.minimum = -100.0f;
    cell.maximum = 100.0f;
    cell.leftFactor = 0.01f;
    cell.rightFactor = 1.0f;
    return cell;
}

// A client point becomes logical by adding the scroll position and dividing by the zoom factor. At
// 200 with scrollX 30, client x 10 gives (10 + 30) / 2 = 20.
TEST(VgridView, LogicalAndDevicePointsAtZoomsFiftyToTwoHundredWithScrolling) {
    struct MapCase {
        float zoom;
        int scrollX, scrollY;
        int x, y;                    // client point
        float logicalX, logicalY;
        int deviceWidth;
    };
    const MapCase cases[] = {
        {100, 0, 0, 10, 20, 10, 20, 800},     {100, 30, 7, 10, 20, 40, 27, 800},
        {200, 0, 0, 10, 20, 5, 10, 1600},     {200, 30, 8, 10, 20, 20, 14, 1600},
        {50, 0, 0, 10, 20, 20, 40, 400},      {50, 30, 8, 10, 20, 80, 56, 400},
    };
    for (const MapCase& c : cases) {
        VgridView view;
        VgridViewInit(&view, 800, 600);
        // The zoom has to be set before the scroll position, because VgridSetZoom rescales
        // whatever scroll position it finds.
        VgridSetZoom(&view, c.zoom);
        EXPECT_EQ(view.deviceWidth, c.deviceWidth);
        view.scrollX = c.scrollX;
        view.scrollY = c.scrollY;
        float lx, ly;
        VgridToLogical(&view, c.x, c.y, &lx, &ly);
        EXPECT_FLOAT_EQ(lx, c.logicalX) << c.zoom;
        EXPECT_FLOAT_EQ(ly, c.logicalY) << c.zoom;
        int32_t rect[4];
        // The way back: multiply by the zoom factor, then subtract the scroll position. At 200
        // with scrollX 30 the left edge 100 lands at 200 - 30 = 170. The rectangle is filled in
        // the order left, top, right, bottom.
        VgridToDevice(&view, 100, 50, 120, 60, rect);
        EXPECT_EQ(rect[0], static_cast<int>(100 * c.zoom / 100) - c.scrollX);
        EXPECT_EQ(rect[3], static_cast<int>(60 * c.zoom / 100) - c.scrollY);
    }
}

// The scroll position is in device pixels, so it must grow and shrink with the zoom to keep the
// same logical point in the corner: 200 at zoom 100 becomes 400 at 200, then 100 at 50. The return
// value says whether the zoom changed.
TEST(VgridView, ZoomStaysWithinItsLimitsAndKeepsTheTopLeftPoint) {
    VgridView view;
    VgridViewInit(&view, 1000, 1000);
    view.scrollX = 200;
    view.scrollY = 100;
    EXPECT_EQ(VgridSetZoom(&view, 200), 1);
    EXPECT_EQ(view.scrollX, 400);
    EXPECT_EQ(view.scrollY, 200);
    EXPECT_EQ(view.deviceHeight, 2000);
    EXPECT_EQ(VgridSetZoom(&view, 250), 0);  // already at the top
    EXPECT_EQ(view.zoom, 200.0f);
    EXPECT_EQ(VgridSetZoom(&view, 50), 1);
    EXPECT_EQ(view.scrollX, 100);
    EXPECT_EQ(view.deviceWidth, 500);
    // An undefined zoom is refused and the old one kept. A zoom of 10 is raised to the lower limit
    // 50, which is already set, so this too reports no change.
    EXPECT_EQ(VgridSetZoom(&view, std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(VgridSetZoom(&view, 10), 0);
    EXPECT_EQ(view.zoom, 50.0f);

    // Zooming out limits the scroll position to the smaller device size.
    VgridViewInit(&view, 1000, 1000);
    view.scrollX = 1000;
    VgridSetZoom(&view, 60);
    EXPECT_EQ(view.scrollX, 600);
}

// The function only computes a target and leaves the view as it is, which is why each vertical
// case starts from 10 again. The second argument picks the axis, 1 for vertical, and the last is
// the page size. Targets are kept within 0 and the device size: a page up from 10 would be -90 and
// gives 0.
TEST(VgridView, ScrollCodesMoveByLinesPagesAndThumbWithinTheDeviceSize) {
    VgridView view;
    VgridViewInit(&view, 400, 300);
    VgridSetZoom(&view, 200);  // device 800 x 600
    view.scrollY = 10;
    EXPECT_EQ(VgridScrollTarget(&view, 1, VGRID_SCROLL_LINE_UP, 0, 100), 6);
    EXPECT_EQ(VgridScrollTarget(&view, 1, VGRID_SCROLL_LINE_DOWN, 0, 100), 14);
    EXPECT_EQ(VgridScrollTarget(&view, 1, VGRID_SCROLL_PAGE_UP, 0, 100), 0);
    EXPECT_EQ(VgridScrollTarget(&view, 1, VGRID_SCROLL_PAGE_DOWN, 0, 100), 110);
    EXPECT_EQ(VgridScrollTarget(&view, 1, VGRID_SCROLL_THUMB_TRACK, 150, 100), 300);  // logical x factor
    EXPECT_EQ(VgridScrollTarget(&view, 1, VGRID_SCROLL_THUMB_POSITION, 5000, 100), 600);
    EXPECT_EQ(VgridScrollTarget(&view, 1, VGRID_SCROLL_TOP, 0, 100), 0);
    EXPECT_EQ(VgridScrollTarget(&view, 1, VGRID_SCROLL_BOTTOM, 0, 100), 600);
    EXPECT_EQ(VgridScrollTarget(&view, 1, 8, 0, 100), 10);  // end of scroll: stays
    EXPECT_EQ(VgridScrollTarget(&view, 0, VGRID_SCROLL_BOTTOM, 0, 100), 800);
}

// Cells are tried in the order they were added, inert ones are passed over, and a point on a
// border is outside. The result is an index into the array, not the cell's id.
TEST(VgridCells, HitTestTakesTheFirstLiveCellThatStrictlyContainsThePoint) {
    VgridCells cells;
    ASSERT_EQ(VgridCellsInit(&cells), 1);
    const VgridCell list[] = {Cell(1, VGRID_CELL_INERT, 0, 0, 100, 100), Cell(2, VGRID_CELL_DRAG, 10, 10, 50, 50),
                              Cell(3, VGRID_CELL_TOGGLE, 20, 20, 80, 80)};
    for (const VgridCell& cell : list) VgridCellsAdd(&cells, &cell);
    VgridView view;
    VgridViewInit(&view, 200, 200);
    // At (30, 30) two live cells overlap and the earlier one, index 1, wins. At (50, 30) the point
    // lies on that cell's right edge, so the search goes on to index 2.
    const struct {
        int x, y, cell;
    } cases[] = {{30, 30, 1}, {60, 60, 2}, {5, 5, -1}, {10, 30, -1}, {11, 30, 1}, {50, 30, 2}, {80, 60, -1}};
    for (const auto& c : cases) EXPECT_EQ(VgridHitTest(&view, &cells, c.x, c.y), c.cell) << c.x << "," << c.y;
    VgridSetZoom(&view, 200);  // client (60, 60) is logical (30, 30)
    EXPECT_EQ(VgridHitTest(&view, &cells, 60, 60), 1);
    view.scrollX = 100;  // client (10, 60) is logical (55, 30)
    EXPECT_EQ(VgridHitTest(&view, &cells, 10, 60), 2);
    // At zoom 200 and scrollX 100 a window 10 pixels wide shows logical x 50 to 55, inside the
    // cell's 20..80. With a width of 5 the other cell merely touches the left edge at 50, which
    // does not count as visible.
    EXPECT_TRUE(VgridCellVisible(&view, &cells.cells[2], 10, 100));
    EXPECT_FALSE(VgridCellVisible(&view, &cells.cells[1], 5, 100));  // 10..50 left of 50..52
    VgridCellsFree(&cells);
}

// The distance is lastY - y, so moving up is positive. Kinds 1 and 2 add the distance times the
// factor; kind 4 multiplies by the factor raised to the distance, so 3 pixels up with 2.0 turn 2
// into 16. Button 1 uses the left factor, 0 the right one.
TEST(VgridCells, DragsAddOrMultiplyByTheButtonsFactorWithinTheLimits) {
    struct DragCase {
        int kind;
        float value, minimum, maximum, leftFactor, rightFactor;
        int button, lastY, y;
        float expected;
    };
    // Multiplying could never leave 0, so such a drag starts from the minimum, or from a
    // thousandth of the maximum if that is 0 as well: 100 / 1000 x 2 = 0.2.
    const DragCase cases[] = {
        {1, 0.5f, 0, 1, 0.01f, 0.1f, 1, 100, 90, 0.6f},      // up by 10 with 0.01: + 0.1
        {1, 0.5f, 0, 1, 0.01f, 0.1f, 0, 100, 103, 0.2f},     // right button, down by 3
        {2, 0.5f, 0, 1, 0.01f, 0.1f, 0, 100, 50, 1.0f},      // to the maximum
        {1, 0.5f, 0, 1, 0.01f, 0.1f, 1, 0, 1000, 0.0f},      // to the minimum
        {4, 2.0f, 0.1f, 100, 2.0f, 1.5f, 1, 10, 7, 16.0f},   // x 2^3
        {4, 2.0f, 0.1f, 100, 2.0f, 1.5f, 1, 7, 9, 0.5f},     // x 2^-2
        {4, 2.0f, 0.1f, 100, 2.0f, 1.5f, 0, 10, 8, 4.5f},    // x 1.5^2
        {4, 0.0f, 0.25f, 100, 2.0f, 2.0f, 1, 10, 9, 0.5f},   // 0 starts from the minimum
        {4, 0.0f, 0.0f, 100, 2.0f, 2.0f, 1, 10, 9, 0.2f},    // or a thousandth of the maximum
        {4, 3.0f, 0.0f, 100, 0.0f, -2.0f, 1, 10, 0, 3.0f},   // ratio 0: no change
        {4, 3.0f, 0.0f, 100, 0.0f, -2.0f, 0, 10, 0, 3.0f},   // ratio below 0: no change
        {4, 3.0f, 0.0f, 1e30f, 10.0f, 1, 1, 1000, 0, 1e30f}, // overflow: the maximum
        {3, 1.0f, 0, 1, 1.0f, 1.0f, 1, 10, 0, 1.0f},         // toggles do not drag
    };
    for (const DragCase& c : cases) {
        VgridCell cell = Cell(1, c.kind, 0, 0, 10, 10);
        cell.value = c.value;
        cell.minimum = c.minimum;
        cell.maximum = c.maximum;
        cell.leftFactor = c.leftFactor;
        cell.rightFactor = c.rightFactor;
        const float value = VgridDragValue(&cell, c.button, c.lastY, c.y);
        EXPECT_FLOAT_EQ(value, c.expected) << "kind " << c.kind << " from " << c.value;
        EXPECT_TRUE(std::isfinite(value));
    }
    VgridCell cell = Cell(1, 1, 0, 0, 1, 1);
    // An undefined value becomes the minimum, so it cannot be stored in a cell.
    EXPECT_EQ(VgridLimit(&cell, std::numeric_limits<float>::quiet_NaN()), -100.0f);
    EXPECT_EQ(VgridToggleValue(1.0f), 0.0f);
    EXPECT_EQ(VgridToggleValue(0.0f), 1.0f);
    // A value between the two states switches on, not off.
    EXPECT_EQ(VgridToggleValue(0.5f), 1.0f);
}

TEST(VgridCells, TheArrayGrowsPastItsFirstBlockAndKeepsEveryCell) {
    VgridCells cells;
    ASSERT_EQ(VgridCellsInit(&cells), 1);
    const int first = cells.capacity;
    // The first block holds as many whole cells as fit; the division drops the rest.
    EXPECT_EQ(static_cast<size_t>(first), VGRID_FIRST_CELL_BYTES / sizeof(VgridCell));
    if (sizeof(void*) == 4) {
        EXPECT_EQ(first, 157);
    }
    // More than five times the first capacity, so the array has to grow while it is being filled.
    const int total = first * 5 + 3;
    for (int i = 0; i < total; ++i) {
        VgridCell cell = Cell(i, VGRID_CELL_DRAG, i, 0, i + 1, 1);
        // The returned index must equal the number of cells added before, and the id repeats it,
        // so a cell lost or moved during growth shows up in the loop below.
        ASSERT_EQ(VgridCellsAdd(&cells, &cell), i);
    }
    EXPECT_EQ(cells.count, total);
    EXPECT_GE(static_cast<uint64_t>(cells.capacity) * sizeof(VgridCell), 5u * VGRID_FIRST_CELL_BYTES);
    for (int i = 0; i < total; ++i) ASSERT_EQ(cells.cells[i].id, i);
    EXPECT_EQ(VgridCellsAdd(&cells, nullptr), -1);
    VgridCellsFree(&cells);
    VgridCell cell = Cell(0, 1, 0, 0, 1, 1);
    // Adding to a freed array fails with -1, the same answer as for a null cell.
    EXPECT_EQ(VgridCellsAdd(&cells, &cell), -1);  // freed: nothing to add to
}

}  // namespace
