// The Vgrid's mapping, cells and value rules.
#include "widgets/logic/vgrid_logic.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

// A cell is 52 bytes where pointers are 32 bits, as the grid's clients expect.
static_assert(sizeof(void*) != 4 || sizeof(VgridCell) == 52, "VgridCell layout");

namespace {

// The largest logical side: twice it (the largest zoom) stays within what a
// device context's extents can take.
const int32_t kLargestLogicalSide = 1 << 24;
// The cell array never takes more than this many bytes.
const uint64_t kLargestCellBytes = 64u << 20;

// A side of at least 1 also keeps Scaled from dividing by zero, as the logical sides are its
// denominators.
int32_t LimitSide(int32_t side) {
    if (side < 1) return 1;
    if (side > kLargestLogicalSide) return kLargestLogicalSide;
    return side;
}

// logical x numerator / denominator, rounded to nearest (as the device
// context's mapping does).
int32_t Scaled(int64_t logical, int64_t numerator, int64_t denominator) {
    int64_t product = logical * numerator;
    int64_t half = denominator / 2;
    // Integer division cuts toward zero, so negative products are rounded on their absolute value.
    // With 1500 device units for 1000 logical ones, 3 gives 5 and -3 gives -5.
    return static_cast<int32_t>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

// Must run after each change of factor or of a logical side; VgridLimitScroll and VgridToDevice
// read the result.
void SetDeviceSize(VgridView* view) {
    view->deviceWidth = static_cast<int32_t>(std::lround(static_cast<double>(view->logicalWidth) * view->factor));
    view->deviceHeight = static_cast<int32_t>(std::lround(static_cast<double>(view->logicalHeight) * view->factor));
}

}  // namespace

int VgridCellsInit(VgridCells* cells) {
    cells->count = 0;
    cells->capacity = static_cast<int32_t>(VGRID_FIRST_CELL_BYTES / sizeof(VgridCell));
    cells->cells = static_cast<VgridCell*>(std::calloc(static_cast<size_t>(cells->capacity), sizeof(VgridCell)));
    // With no array the capacity is 0 too, and VgridCellsAdd refuses every cell.
    if (!cells->cells) cells->capacity = 0;
    return cells->cells ? 1 : 0;
}

// May be called twice, since freeing a null pointer does nothing. Adding works again only after
// another VgridCellsInit.
void VgridCellsFree(VgridCells* cells) {
    std::free(cells->cells);
    cells->cells = nullptr;
    cells->count = 0;
    cells->capacity = 0;
}

// Copies the cell to the end and returns its index, or -1 with the list unchanged. The array may
// move when it grows, so pointers to cells don't outlast a call, and the cell passed in must not
// lie in the array itself.
int VgridCellsAdd(VgridCells* cells, const VgridCell* cell) {
    if (!cells->cells || !cell) return -1;
    if (cells->count == cells->capacity) {
        const uint64_t capacity = static_cast<uint64_t>(cells->capacity) * 2u;
        const uint64_t bytes = capacity * sizeof(VgridCell);
        // Computed in 64 bits, so the doubling can't wrap before it is checked. The count limit
        // keeps the capacity within int32_t.
        if (capacity > 0x7FFFFFFFu || bytes > kLargestCellBytes || bytes > SIZE_MAX) return -1;
        void* grown = std::realloc(cells->cells, static_cast<size_t>(bytes));
        // A failed realloc leaves the old block in place, so the existing cells stay usable.
        if (!grown) return -1;
        cells->cells = static_cast<VgridCell*>(grown);
        // realloc leaves the added part undefined; clearing it matches what calloc gave the first
        // block.
        std::memset(cells->cells + cells->capacity, 0,
                    static_cast<size_t>(capacity - static_cast<uint64_t>(cells->capacity)) * sizeof(VgridCell));
        cells->capacity = static_cast<int32_t>(capacity);
    }
    cells->cells[cells->count] = *cell;
    return cells->count++;
}

void VgridViewInit(VgridView* view, int logicalWidth, int logicalHeight) {
    std::memset(view, 0, sizeof *view);
    view->logicalWidth = LimitSide(logicalWidth);
    view->logicalHeight = LimitSide(logicalHeight);
    view->zoom = 100.0f;
    view->scale = 1.0f;
    view->factor = 1.0f;
    view->lineStepX = VGRID_LINE_STEP;
    view->lineStepY = VGRID_LINE_STEP;
    // Comes last because it needs the limited sides and the factor.
    SetDeviceSize(view);
}

// Returns 1 when the zoom changed, 0 when the limited value equals the current one.
int VgridSetZoom(VgridView* view, float zoom) {
    if (!(zoom >= VGRID_ZOOM_MIN)) zoom = VGRID_ZOOM_MIN;  // NaN too
    if (zoom > VGRID_ZOOM_MAX) zoom = VGRID_ZOOM_MAX;
    if (zoom == view->zoom) return 0;
    // The top-left corner keeps its logical point.
    const double logicalX = view->scrollX * static_cast<double>(view->scale);
    // Both points must be taken with the old scale, before it is replaced below.
    const double logicalY = view->scrollY * static_cast<double>(view->scale);
    view->zoom = zoom;
    // The factor leads from logical to device units and scale leads back: at zoom 200 they are 2
    // and 0.5.
    view->factor = zoom * 0.01f;
    view->scale = 100.0f / zoom;
    // The new device size is needed first, as it bounds the scroll positions below.
    SetDeviceSize(view);
    // From zoom 100 to 200, a scroll of 300 is logical point 300 and becomes 600.
    view->scrollX = VgridLimitScroll(view, 0, std::llround(logicalX * view->factor));
    view->scrollY = VgridLimitScroll(view, 1, std::llround(logicalY * view->factor));
    return 1;
}

void VgridToLogical(const VgridView* view, int x, int y, float* logicalX, float* logicalY) {
    *logicalX = static_cast<float>((static_cast<double>(x) + view->scrollX) * view->scale);
    *logicalY = static_cast<float>((static_cast<double>(y) + view->scrollY) * view->scale);
}

// Each edge is scaled on its own and not as a position plus a size, so cells that share a logical
// edge also share the device edge, without gaps or overlaps from rounding.
void VgridToDevice(const VgridView* view, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   int32_t rect[4]) {
    rect[0] = Scaled(left, view->deviceWidth, view->logicalWidth) - view->scrollX;
    rect[1] = Scaled(top, view->deviceHeight, view->logicalHeight) - view->scrollY;
    rect[2] = Scaled(right, view->deviceWidth, view->logicalWidth) - view->scrollX;
    rect[3] = Scaled(bottom, view->deviceHeight, view->logicalHeight) - view->scrollY;
}

// Axis 0 is horizontal, any other vertical. The upper bound is the full device size, with no
// window size taken off.
int32_t VgridLimitScroll(const VgridView* view, int axis, int64_t position) {
    const int64_t largest = axis == 0 ? view->deviceWidth : view->deviceHeight;
    if (position < 0) return 0;
    if (position > largest) return static_cast<int32_t>(largest);
    return static_cast<int32_t>(position);
}

// Only computes the new position; the view is not changed. The sums are in 64 bits, so a large
// page can't overflow before the limit is applied.
int32_t VgridScrollTarget(const VgridView* view, int axis, int code, int32_t thumb, int32_t page) {
    const int64_t position = axis == 0 ? view->scrollX : view->scrollY;
    const int64_t line = axis == 0 ? view->lineStepX : view->lineStepY;
    int64_t target = position;
    switch (code) {
        case VGRID_SCROLL_LINE_UP: target = position - line; break;
        case VGRID_SCROLL_LINE_DOWN: target = position + line; break;
        case VGRID_SCROLL_PAGE_UP: target = position - page; break;
        case VGRID_SCROLL_PAGE_DOWN: target = position + page; break;
        case VGRID_SCROLL_THUMB_POSITION:
        // The thumb comes in logical units while the scroll is in device units: thumb 300 at zoom
        // 200 gives 600.
        case VGRID_SCROLL_THUMB_TRACK: target = std::llround(thumb * static_cast<double>(view->factor)); break;
        case VGRID_SCROLL_TOP: target = 0; break;
        // The far end at every zoom (the device size, not the logical one).
        case VGRID_SCROLL_BOTTOM: target = axis == 0 ? view->deviceWidth : view->deviceHeight; break;
        // An unknown code keeps the current position.
        default: break;
    }
    return VgridLimitScroll(view, axis, target);
}

int VgridHitTest(const VgridView* view, const VgridCells* cells, int x, int y) {
    float logicalX, logicalY;
    VgridToLogical(view, x, y, &logicalX, &logicalY);
    // Where cells overlap, the one added first wins. The comparisons are strict, so a point
    // exactly on an edge hits nothing in that cell.
    for (int i = 0; i < cells->count; ++i) {
        const VgridCell* cell = &cells->cells[i];
        if (cell->kind == VGRID_CELL_INERT) continue;
        if (cell->left < logicalX && logicalX < cell->right && cell->top < logicalY && logicalY < cell->bottom)
            return i;
    }
    return -1;
}

// Width and height are in device units and are mapped to logical ones, so the test runs in the
// cell's own coordinates. A cell that only touches the border of the area does not count as
// visible.
int VgridCellVisible(const VgridView* view, const VgridCell* cell, int width, int height) {
    float left, top, right, bottom;
    VgridToLogical(view, 0, 0, &left, &top);
    VgridToLogical(view, width, height, &right, &bottom);
    return cell->left < right && cell->right > left && cell->top < bottom && cell->bottom > top;
}

float VgridLimit(const VgridCell* cell, float value) {
    // The negated test sends a value that is not a number to the minimum.
    if (!(value >= cell->minimum)) value = cell->minimum;
    if (value > cell->maximum) value = cell->maximum;
    return value;
}

float VgridDragValue(const VgridCell* cell, int button, int lastY, int y) {
    const float factor = button == 1 ? cell->leftFactor : cell->rightFactor;
    switch (cell->kind) {
        case VGRID_CELL_DRAG:
        case VGRID_CELL_DRAG_DIALOG:
            // y grows downward, so moving up raises the value for a positive factor: 50 with
            // factor 0.5, dragged from 100 to 90, becomes 55.
            return VgridLimit(cell, cell->value - static_cast<float>(y - lastY) * factor);
        case VGRID_CELL_RATIO: {
            // A ratio of 0 or below (or none at all) has no meaning: no change.
            if (!(factor > 0.0f) || !std::isfinite(factor)) return cell->value;
            double base = cell->value;
            if (base == 0.0 || !std::isfinite(base)) {
                // Zero times any ratio stays zero: start from the lower limit.
                if (cell->minimum > 0.0f)
                    base = cell->minimum;
                else if (cell->maximum > 0.0f)
                    base = cell->maximum * 0.001;
                else
                    return cell->value;
            }
            // One power of the factor per pixel, upward positive: factor 2 over 3 pixels up
            // multiplies by 8, and 3 pixels down divide by 8. Subtracting in double avoids an
            // integer overflow.
            const double ratio = std::pow(static_cast<double>(factor), static_cast<double>(lastY) - y);
            double next = base * ratio;
            if (!(next < 3.0e38)) next = 3.0e38;  // within float before the conversion
            if (next < -3.0e38) next = -3.0e38;
            return VgridLimit(cell, static_cast<float>(next));
        }
        default:
            return cell->value;
    }
}

// Only exactly 1 turns to 0; every other value, 0.5 included, becomes 1.
float VgridToggleValue(float value) { return value == 1.0f ? 0.0f : 1.0f; }
