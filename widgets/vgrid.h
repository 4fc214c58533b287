// The Vgrid control: a scrollable, zoomable drawing surface with its own
// logical space, on which value cells sit. The owner draws the background and
// the cells through callbacks; the control maps, scrolls, pans and zooms and
// turns the mouse into value changes (vertical drags, toggles, CTRL+click
// into the edit box or the value-entry dialog). Class TQ2CTL_CLASS_VGRID.
// User-interface thread.
//
// TQ2CTL_CreateVgrid builds it; the cells come afterwards, with
// TQ2CTL_VgridAddCell (also from the main callback's code 1).
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/control_state.h"
#include "widgets/logic/vgrid_logic.h"

// Callback codes.
enum {
    VGRID_CREATED = 1,           // the main callback: 0 fails the creation
    VGRID_PAINT_BACKGROUND = 2,  // device coordinates; the rectangle is the client area
    VGRID_DRAW_CELL = 3,         // logical coordinates; the record describes the cell
    VGRID_VALUE_CHANGED = 4,     // only to the cell's own callback
};

// What every callback is given. The value pointer is valid during the call.
struct VgridRecord {
    HWND window;
    int32_t cellIndex;  // 1-based; 0 outside a cell
    int32_t cellId;
    int32_t controlId;
    uintptr_t cellData;
    HDC dc;             // none outside painting
    int32_t left, top, right, bottom;
    float* value;
};

// The control's state, in window slot 0: a copy of the creation record.
struct VgridState : ControlHeader {
    VgridCallback mainCallback;  // code 1, background, cells without their own callback
    VgridRecord record;
    VgridView* view;
    int32_t logicalWidth, logicalHeight;
    VgridCells cells;
    float zoom;                  // percent, 100 at creation
    int32_t dragging;
    int32_t dragButton;          // 1 left, 0 right
    int32_t draggedCell;         // 0-based index
    int32_t lastX, lastY;
    int32_t zoomByClick;         // 1 at creation
    int32_t panningEnabled;      // 1 at creation
    // While dragging: the two dotted rectangles drawn around the cell.
    int32_t outlineShown;
    RECT outline;
    HWND previousCapture;
    int32_t cellCallbacks;       // > 0 while a cell's value pointer is out
};

// Creates a visible grid child of `owner` of logicalWidth x logicalHeight
// logical units at 100 % with no cells; scrollBars: WS_HSCROLL, WS_VSCROLL,
// both or none. The main callback hears code 1 first: its 0 (or no memory)
// fails the creation. Returns the window or none.
HWND TQ2CTL_CreateVgrid(HWND owner, int id, int x, int y, int width, int height, DWORD scrollBars,
                        int logicalWidth, int logicalHeight, VgridCallback mainCallback);

// Adds a copy of the cell; its index (0-based), or -1 when the window is not
// a grid, memory is short, or a cell callback is running.
int TQ2CTL_VgridAddCell(HWND grid, const VgridCell* cell);
int TQ2CTL_VgridCellCount(HWND grid);
// A copy of cell `index`; 0 when there is none.
int TQ2CTL_VgridGetCell(HWND grid, int index, VgridCell* cell);
// Sets a cell's value (limited) and redraws it, without any callback.
int TQ2CTL_VgridSetValue(HWND grid, int index, float value);
float TQ2CTL_VgridZoom(HWND grid);
// Zooms to `zoom` percent (limited to 50..200); 1 when the grid changed.
int TQ2CTL_VgridSetZoom(HWND grid, float zoom);
// Zoom by CTRL+click and panning by dragging empty space, both on at creation.
void TQ2CTL_VgridEnable(HWND grid, int zoomByClick, int panning);
// The scroll position in device pixels.
void TQ2CTL_VgridScroll(HWND grid, int* x, int* y);

LRESULT CALLBACK VgridWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
