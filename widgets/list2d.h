// The 2D list: one owner-drawn column of rows with a standard vertical scroll
// bar and a selection range. User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/control_state.h"
#include "widgets/list3d.h"
#include "widgets/logic/list2d_rules.h"

// What the 2D list hands its callback: codes LIST_DRAW (one row),
// LIST_REDRAWN (after painting) and LIST_SELECTED (item = selection start).
struct RowDrawRecord {
    uint16_t id;
    HWND window;
    int32_t item;
    int32_t y;         // of the row
    HDC dc;
    int32_t selected;  // 1 when the item lies in the selection
};

typedef int (*TQ2CTL_RowCallback)(void* userData, int code, RowDrawRecord* record);

// The list's state, in window slot 0; the header follows the window's place
// and size.
struct List2DState : ControlHeader {
    StyleWord style;   // kept, not used for drawing
    RowDrawRecord record;
    List2DView view;   // item count, row height, visible rows, first visible, selection
    TQ2CTL_RowCallback callback;
    void* userData;
    HMENU menu;        // the 3D list's three items; never shown
};

// Creates a visible list child of `owner` with its scroll bar, `itemCount`
// rows of `rowHeight` pixels drawn by the callback, nothing selected.
// Returns the window or none.
HWND TQ2CTL_Create2DList(HWND owner, int id, StyleWord style, int x, int y, int width, int height, int itemCount,
                         int rowHeight, TQ2CTL_RowCallback callback, void* userData);

LRESULT CALLBACK List2DWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
