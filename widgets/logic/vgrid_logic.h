// The Vgrid control without its window: the view that maps the grid's
// logical space onto device pixels (zoom, scrolling, panning), the cells and
// their growable array, the hit test and the value rules of dragging and
// toggling. widgets/vgrid.cpp drives them from the window's messages.
// Any thread; the control calls them on the user-interface thread.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
    VGRID_CELL_INERT = 0,
    VGRID_CELL_DRAG = 1,         // linear drag; CTRL+click opens the edit box
    VGRID_CELL_DRAG_DIALOG = 2,  // linear drag; CTRL+click opens the value-entry dialog
    VGRID_CELL_TOGGLE = 3,       // a click flips 0 / 1
    VGRID_CELL_RATIO = 4,        // multiplicative drag; CTRL+click opens the edit box
};

enum {
    VGRID_ZOOM_MIN = 50,  // percent
    VGRID_ZOOM_MAX = 200,
    VGRID_ZOOM_STEP = 10,
    VGRID_LINE_STEP = 4,  // pixels per scroll line
    VGRID_FIRST_CELL_BYTES = 8192,
};

struct VgridRecord;  // what a callback is given (widgets/vgrid.h)
typedef int (*VgridCallback)(VgridRecord* record, int code);

// One value cell: a rectangle of the logical space holding a value.
struct VgridCell {
    int32_t id;
    int32_t kind;
    int32_t left, top, right, bottom;  // logical coordinates
    float value;
    float minimum, maximum;
    float leftFactor, rightFactor;     // per pixel of vertical drag (kind 4: ratio per pixel)
    uintptr_t cellData;                // passed to the callbacks
    VgridCallback callback;            // draws the cell and hears its changes; none: the main callback draws it
};

// The cells of a grid. Starts with room for VGRID_FIRST_CELL_BYTES and grows
// by doubling; every size is checked in 64 bits before allocating.
struct VgridCells {
    VgridCell* cells;
    int32_t count;
    int32_t capacity;  // cells
};

int VgridCellsInit(VgridCells* cells);  // 1, or 0 without memory
void VgridCellsFree(VgridCells* cells);
// Appends a copy; returns its index (0-based) or -1 without memory or room.
int VgridCellsAdd(VgridCells* cells, const VgridCell* cell);

// The mapping between the logical space and the device pixels.
struct VgridView {
    int32_t logicalWidth, logicalHeight;
    int32_t deviceWidth, deviceHeight;  // logical size x zoom / 100
    int32_t scrollX, scrollY;           // device pixels
    float zoom;                         // percent
    float scale;                        // 100 / zoom: device to logical
    float factor;                       // zoom / 100: logical to device
    int32_t lineStepX, lineStepY;
    int32_t panning;
    int32_t panX, panY;                 // last pan point, client pixels
};

void VgridViewInit(VgridView* view, int logicalWidth, int logicalHeight);
// Changes the zoom (limited to 50..200 %) keeping the logical point at the
// top-left corner; 1 when it changed.
int VgridSetZoom(VgridView* view, float zoom);
// A client point in logical coordinates.
void VgridToLogical(const VgridView* view, int x, int y, float* logicalX, float* logicalY);
// A logical rectangle in client pixels.
void VgridToDevice(const VgridView* view, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   int32_t rect[4]);

// The scroll bar codes the view understands (the values of SB_LINEUP ...).
enum {
    VGRID_SCROLL_LINE_UP = 0,
    VGRID_SCROLL_LINE_DOWN = 1,
    VGRID_SCROLL_PAGE_UP = 2,
    VGRID_SCROLL_PAGE_DOWN = 3,
    VGRID_SCROLL_THUMB_POSITION = 4,
    VGRID_SCROLL_THUMB_TRACK = 5,
    VGRID_SCROLL_TOP = 6,
    VGRID_SCROLL_BOTTOM = 7,
};
// The new scroll position of one axis (0 x, 1 y) for a scroll bar code;
// thumb is in logical units, page the client size in pixels. Limited to
// [0, device size].
int32_t VgridScrollTarget(const VgridView* view, int axis, int code, int32_t thumb, int32_t page);
// Limits a scroll position of an axis to [0, device size].
int32_t VgridLimitScroll(const VgridView* view, int axis, int64_t position);

// The first cell (array order) not inert whose rectangle strictly contains
// the client point; -1 for none.
int VgridHitTest(const VgridView* view, const VgridCells* cells, int x, int y);
// 1 when the cell's rectangle meets the visible logical area of a client
// area of width x height.
int VgridCellVisible(const VgridView* view, const VgridCell* cell, int width, int height);

// The value limited to the cell's [minimum, maximum] (the maximum wins when
// they are crossed; NaN gives the minimum).
float VgridLimit(const VgridCell* cell, float value);
// The value after a vertical drag from lastY to y with the left (button 1)
// or right (0) button, limited. Kinds 1, 2: minus the move times the factor;
// kind 4: times factor ^ (lastY - y), starting from the minimum (or a
// thousandth of the maximum) when the value is 0, unchanged with a factor
// that is not above 0; other kinds: unchanged.
float VgridDragValue(const VgridCell* cell, int button, int lastY, int y);
// A toggle's next value: 0 after 1.0, else 1.0.
float VgridToggleValue(float value);
