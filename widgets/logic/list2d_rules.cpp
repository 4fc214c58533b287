/*
 * Keeps a list's scroll position and selection as plain numbers in a List2DView, which the caller
 * owns and List2DInit must fill first. Clicks and key moves change the selection, and key moves
 * also scroll the item into view. The scroll-bar functions only compute a result, so a new first
 * item takes effect once the caller stores it in firstVisible.
 */
#include "widgets/logic/list2d_rules.h"

namespace {

int Within(int value, int low, int high) {
    if (value > high) value = high;
    if (value < low) value = low;
    return value;
}

// The last item may stand alone at the top, so the limit is the item count, not the last full
// page.
int LastFirst(const List2DView* view) { return view->itemCount > 1 ? view->itemCount : 1; }

// Scrolls no further than needed: with 10 rows from item 1, item 15 makes 6 the first visible. A
// view without a whole row counts as one row.
void ScrollIntoView(List2DView* view, int item) {
    int rows = view->visibleRows > 0 ? view->visibleRows : 1;
    if (item < view->firstVisible) view->firstVisible = item;
    if (item >= view->firstVisible + rows) view->firstVisible = item - rows + 1;
    view->firstVisible = Within(view->firstVisible, 1, LastFirst(view));
}

}  // namespace

void List2DInit(List2DView* view, int itemCount, int rowHeight, int height) {
    view->itemCount = itemCount > 0 ? itemCount : 0;
    view->rowHeight = rowHeight;
    view->firstVisible = 1;
    view->selectionStart = 0;
    view->selectionEnd = 0;
    // Comes last, because it reads the row height, item count and first visible item set above.
    List2DResize(view, height);
}

void List2DResize(List2DView* view, int height) {
    view->visibleRows = view->rowHeight > 0 && height > 0 ? height / view->rowHeight : 0;
    view->firstVisible = Within(view->firstVisible, 1, LastFirst(view));
}

int List2DItemAt(const List2DView* view, int y) {
    if (view->rowHeight <= 0 || y < 0) return 0;
    int row = y / view->rowHeight;
    if (row > view->visibleRows) return 0;  // the part row below the last whole one counts
    int64_t item = static_cast<int64_t>(view->firstVisible) + row;
    return item <= view->itemCount ? static_cast<int>(item) : 0;
}

int List2DIsSelected(const List2DView* view, int item) {
    // The start must be above 0, or item 0 would match the empty selection 0..0.
    return item >= view->selectionStart && item <= view->selectionEnd && view->selectionStart > 0;
}

int List2DClick(List2DView* view, int item) {
    view->selectionStart = item;
    view->selectionEnd = item;
    return 1;
}

// From a selection of 4..6, item 2 gives 2..6 and returns 1, while item 5 shortens it to 4..5 and
// returns 0.
int List2DExtend(List2DView* view, int item) {
    if (item < view->selectionStart) {
        view->selectionStart = item;
        return 1;
    }
    view->selectionEnd = item;
    return 0;
}

int List2DMoveTo(List2DView* view, int item) {
    if (view->itemCount < 1) return 0;
    item = Within(item, 1, view->itemCount);
    view->selectionStart = item;
    view->selectionEnd = item;
    ScrollIntoView(view, item);
    return 1;
}

int List2DMoveBy(List2DView* view, int n) {
    // Without a selection the move counts from the first visible item. The sum is 64-bit, so a
    // large n cannot overflow before it is limited.
    int64_t from = view->selectionStart > 0 ? view->selectionStart : view->firstVisible;
    int64_t to = from + n;
    if (to > view->itemCount) to = view->itemCount;
    if (to < 1) to = 1;
    return List2DMoveTo(view, static_cast<int>(to));
}

int List2DPageDistance(const List2DView* view) { return view->visibleRows > 1 ? view->visibleRows - 1 : 1; }

int List2DScrolledFirst(const List2DView* view, List2DScroll action, int position) {
    int64_t first = view->firstVisible;
    switch (action) {
        case kList2DLineUp: first -= 1; break;
        case kList2DLineDown: first += 1; break;
        case kList2DPageUp: first -= view->visibleRows; break;
        case kList2DPageDown: first += view->visibleRows; break;
        case kList2DThumb:
            position = Within(position, 0, kList2DScrollRange);
            // With 101 items, position 500 gives 100 x 500 / 1000 + 1 = 51; List2DScrollPosition
            // turns 51 back into 500.
            first = static_cast<int64_t>(view->itemCount > 0 ? view->itemCount - 1 : 0) * position / kList2DScrollRange + 1;
            break;
        case kList2DTop: first = 1; break;
        case kList2DBottom: first = static_cast<int64_t>(view->itemCount) - view->visibleRows; break;
    }
    if (first > LastFirst(view)) first = LastFirst(view);
    if (first < 1) first = 1;
    return static_cast<int>(first);
}

int List2DScrollPosition(const List2DView* view) {
    if (view->itemCount < 3) return 0;
    int64_t position = static_cast<int64_t>(view->firstVisible - 1) * kList2DScrollRange / (view->itemCount - 1);
    return Within(static_cast<int>(position), 0, kList2DScrollRange);
}
