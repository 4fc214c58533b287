// The 2D list: one owner-drawn column of rows with a standard vertical scroll
// bar and a selection range. No builder: a creator passes a filled
// List2DState as the creation parameter of CreateWindowExA (class
// TQ2CTL_CLASS_2DLIST, with WS_VSCROLL for the bar). User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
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

struct List2DState {
    HWND owner;
    HWND self;
    int32_t x, y, width, height;
    uint16_t id;
    StyleWord style;
    int32_t focused;
    RowDrawRecord record;
    List2DView view;   // item count, row height, visible rows, first visible, selection
    TQ2CTL_RowCallback callback;
    void* userData;
    HMENU menu;        // the 3D list's three items; never shown
};

// A creation record with what a creator fills: owner, id, items, row
// height, callback, user data (the position and size come from the window).
List2DState TQ2CTL_2DListRecord(HWND owner, int id, int itemCount, int rowHeight, TQ2CTL_RowCallback callback,
                                void* userData);

LRESULT CALLBACK List2DWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
