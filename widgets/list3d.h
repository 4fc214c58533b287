// The 3D list: several pages of the same rows stacked like cards, each page
// offset right and down from the one behind it, drawn by the owner's
// callback element by element. The preset and bank panel shows its four
// banks on one. User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/control_state.h"
#include "widgets/logic/list3d_layout.h"
#include "widgets/mover.h"
#include "widgets/protocol.h"

// What the list hands its callback (one per list, renewed before each call).
struct ListDrawRecord {
    uint16_t id;
    HWND window;
    int32_t item;      // row, 1-based; 0 for the page header
    int32_t page;      // 1..pages; 0 for the row labels
    int32_t left, top, right, bottom;
    HDC dc;            // where to draw (code 1), none otherwise
    int32_t level;     // 1 for the backmost page .. pages for the front; 0 for labels and code 6
    int32_t current;   // the current item
};

// Callback codes; menu items and forwarded commands arrive with their ids.
enum {
    LIST_DRAW = 1,        // draw one element
    LIST_ACTIVATE = 2,    // the current item clicked again (or Enter, Space); 1 asks for a redraw
    LIST_COPY = 3,        // CTRL+C
    LIST_CUT = 4,         // CTRL+X
    LIST_PASTE = 5,       // CTRL+V
    LIST_REDRAWN = 6,     // after every complete redraw
    LIST_SELECTED = 7     // the 2D list's selection changed
};

// Commands (WM_COMMAND) of the lists; codes 1..4 are ignored, other codes go
// to the callback.
enum {
    LIST_CMD_SET_CURRENT = 5,   // lParam: the item as float bits, truncated
    LIST_CMD_DOWN = 6,
    LIST_CMD_UP = 7,
    LIST_CMD_DEFAULT_PAGES = 1000,
    LIST_CMD_FIRST = 1001,
    LIST_CMD_LAST = 1002
};

typedef int (*TQ2CTL_ListCallback)(void* userData, int code, ListDrawRecord* record);

// The list's state, in window slot 0.
struct List3DState : ControlHeader {
    StyleWord style;       // kept, not used for drawing
    ListDrawRecord record;
    List3DLayout layout;   // items, geometry, pages, first visible, current, page table
    TQ2CTL_ListCallback callback;
    void* userData;
    BoundedDrag drag;
    HBITMAP background;    // what lies behind the pages
    HBITMAP compose;       // the finished picture
    HMENU menu;
    HBITMAP picture;       // or none: the screen behind the list at creation
    int32_t pictureX, pictureY;
    int32_t drawing;       // 1 while a redraw calls the owner
};

HWND TQ2CTL_Create3DList(HWND owner, int id, StyleWord style, int x, int y, int width, int height, int itemCount,
                         int labelWidth, int headerHeight, int pageWidth, int rowHeight, HBITMAP picture,
                         int pictureX, int pictureY, int pageStep, int pageCount, TQ2CTL_ListCallback callback,
                         void* userData);
// Brings page to the front, makes item current, scrolls it into view, redraws.
void TQ2CTL_3DListSelect(HWND list, int page, int item);
void TQ2CTL_3DListRefresh(HWND list);
// Appends a menu item (a separator for text none); its choice reaches the
// callback with id as the code.
void TQ2CTL_3DListAddMenuItem(HWND list, const char* text, int id);

// The lists' menu: "Default Panel Position", "First line", "Last line"; none
// when no menu can be made.
HMENU TQ2CTL_ListMenu();

LRESULT CALLBACK List3DWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
