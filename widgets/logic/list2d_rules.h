// The 2D list's window-free rules: the rows in view, the row under the
// pointer, the selection range, the key moves and the scroll bar's
// arithmetic (range 0..1000). Any thread.
#pragma once
#include <cstdint>

enum { kList2DScrollRange = 1000 };

struct List2DView {
    int32_t itemCount;
    int32_t rowHeight;
    int32_t visibleRows;     // height / rowHeight; 0 for a row height of 0 or less
    int32_t firstVisible;    // 1-based, within 1..itemCount (1 for an empty list)
    int32_t selectionStart;  // 0: none
    int32_t selectionEnd;
};

void List2DInit(List2DView* view, int itemCount, int rowHeight, int height);
// WM_SIZE: the visible rows anew (the first visible kept within its bounds).
void List2DResize(List2DView* view, int height);

// The item of the row at client y: first visible + row index, 0 outside the
// rows or past the last item.
int List2DItemAt(const List2DView* view, int y);
int List2DIsSelected(const List2DView* view, int item);

// A click on item: the selection becomes just it. 1 (the owner hears of it).
int List2DClick(List2DView* view, int item);
// A click with SHIFT or CTRL: an item before the start becomes the new start
// (1: the owner hears of it), any other the new end (0: silent).
int List2DExtend(List2DView* view, int item);

// Moves the selection (start and end together) from its start by n items,
// kept within 1..itemCount, and scrolls it into view. 1 when there is an item.
int List2DMoveBy(List2DView* view, int n);
int List2DMoveTo(List2DView* view, int item);
int List2DPageDistance(const List2DView* view);  // visible rows - 1, at least 1

enum List2DScroll { kList2DLineUp, kList2DLineDown, kList2DPageUp, kList2DPageDown, kList2DThumb, kList2DTop,
                    kList2DBottom };
// The first visible item after a scroll-bar action (position 0..1000 for the
// thumb), kept within 1..itemCount.
int List2DScrolledFirst(const List2DView* view, List2DScroll action, int position);
// The scroll-bar position that shows a first visible item: (first - 1) x 1000
// / (itemCount - 1), 0 when the count is below 3.
int List2DScrollPosition(const List2DView* view);
