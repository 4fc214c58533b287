// The 3D list's window-free rules: pages stacked like cards (each page
// further back lies further left and higher up), the page table with the
// front page last, the rectangles of headers and rows, the hit test, and the
// moves of the current item and of the pages. Any thread.
#pragma once
#include <cstdint>

enum { kList3DMaxPages = 16 };

struct List3DPageEntry {
    int32_t xOffset;  // from the label column's right edge
    int32_t page;     // 1..pageCount
};

struct List3DRect {
    int32_t left, top, right, bottom;  // right and bottom lie outside
};

struct List3DLayout {
    int32_t width, height;   // the control
    int32_t itemCount;
    int32_t labelWidth;      // the x where the pages begin
    int32_t headerHeight;
    int32_t pageWidth;
    int32_t rowHeight;
    int32_t pageCount;       // 1..16
    int32_t pageStep;        // pixels down per level
    int32_t visibleRows;
    int32_t firstVisible;    // 1-based, never below 1
    int32_t current;         // 1-based
    int32_t xStep;           // pixels right per level
    List3DPageEntry table[kList3DMaxPages + 1];  // positions 0 (back) .. pageCount - 1 (front)
};

// visible rows = (height - (pageCount - 1) x pageStep - headerHeight) / rowHeight
// with the requested page count (0 for a row height of 0 or less, never
// negative); then the page count is kept within 1..16; x step = (width -
// pageWidth - labelWidth) / (pageCount - 1) from two pages on; the default
// page table; first visible and current 1.
void List3DInit(List3DLayout* layout, int width, int height, int itemCount, int labelWidth, int headerHeight,
                int pageWidth, int rowHeight, int pageStep, int pageCount);

// The table as at creation: position i holds page pageCount - i at x offset
// i x xStep, so page 1 is in front, at the right.
void List3DDefaultPages(List3DLayout* layout);
int List3DFrontPage(const List3DLayout* layout);
int List3DFrontOffset(const List3DLayout* layout);
// Moves the page's entry to the front, the entries behind it closing up.
// 1 when the order changed; 0 when it was in front already or is no page.
int List3DBringToFront(List3DLayout* layout, int page);

// Rows actually shown: the visible rows, fewer when the items end before.
int List3DShownRows(const List3DLayout* layout);
// Table position 0..pageCount - 1; the header and a shown row r of that page.
List3DRect List3DHeaderRect(const List3DLayout* layout, int position);
List3DRect List3DRowRect(const List3DLayout* layout, int position, int row);
// The row labels' column for row r.
List3DRect List3DLabelRect(const List3DLayout* layout, int row);
// The whole of a page at a position: its header and its shown rows.
List3DRect List3DPageRect(const List3DLayout* layout, int position);

// From the front to the back: a header gives (page, 0), a shown row (page,
// item); the first match wins. 1 on a hit; 0 (page and item 0) on a miss.
int List3DHitTest(const List3DLayout* layout, int x, int y, int* page, int* item);

// The current item down (n > 0) or up (n < 0) by |n|, kept within the items,
// scrolled into view. 1 when it moved.
int List3DMoveBy(List3DLayout* layout, int n);
int List3DMoveToFirst(List3DLayout* layout);
int List3DMoveToLast(List3DLayout* layout);
// The distance of Page Up and Page Down: visible rows - 1, at least 1.
int List3DPageDistance(const List3DLayout* layout);
// Makes item current when 1 <= item <= itemCount (1 when it changed) and
// scrolls it into view: first visible = item when it lies outside the visible
// rows, then kept within 1..itemCount - visibleRows + 1.
int List3DSetCurrent(List3DLayout* layout, int item);

// Left: the page with the next higher number to the front; Right: the next
// lower. 1 when the front page changed.
int List3DNextHigherPage(List3DLayout* layout);
int List3DNextLowerPage(List3DLayout* layout);

// Where Enter and Space click: just inside the current item's row of the front page.
void List3DActivationPoint(const List3DLayout* layout, int* x, int* y);

// The bounds of the sideways drag of the front page's header, and the drag's
// start rectangle (left, top, width, height).
void List3DDragBounds(const List3DLayout* layout, int* minX, int* minY, int* maxX, int* maxY);
void List3DDragStart(const List3DLayout* layout, int* left, int* top, int* width, int* height);
// The end of the drag: the front entry's x offset becomes left - labelWidth.
void List3DDropFront(List3DLayout* layout, int left);
