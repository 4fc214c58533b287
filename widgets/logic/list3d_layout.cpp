/*
 * Works out where stacked pages, their headers and item rows lie, and keeps which page is in front
 * and which item is current. List3DInit fills the layout that the other functions then read or
 * change, so it has to run first. A table position gives a page its height on screen, while the x
 * offset stored in the entry gives its sideways place. The rectangle functions build on each other
 * from the header outwards, and the hit test reuses them, so what is hit matches those rectangles.
 * Items and pages count from 1, rows and positions from 0.
 */
#include "widgets/logic/list3d_layout.h"
#include <cstring>

namespace {

// Rows left under the front page's header: with height 300, 4 pages, step 20, header 20 and row
// height 16, 300 - 60 - 20 = 220 gives 13 whole rows. The 64-bit arithmetic keeps a large count
// times step from overflowing.
int RowsFor(int height, int pageCount, int pageStep, int headerHeight, int rowHeight) {
    if (rowHeight <= 0) return 0;
    int64_t space = static_cast<int64_t>(height) - static_cast<int64_t>(pageCount - 1) * pageStep - headerHeight;
    if (space <= 0) return 0;
    return static_cast<int>(space / rowHeight);
}

// The first visible row that shows item within the visible rows.
void ScrollIntoView(List3DLayout* layout, int item) {
    // A control too low for a whole row still scrolls as if it had one, so the current item
    // becomes the first visible.
    int rows = layout->visibleRows > 0 ? layout->visibleRows : 1;
    if (item < layout->firstVisible || item >= layout->firstVisible + rows) layout->firstVisible = item;
    int last = layout->itemCount - rows + 1;
    if (layout->firstVisible > last) layout->firstVisible = last;
    // This limit has to come last: with 3 items and 10 rows, last is -6, and the first visible row
    // must still end up at 1.
    if (layout->firstVisible < 1) layout->firstVisible = 1;
}

int Contains(const List3DRect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

void List3DInit(List3DLayout* layout, int width, int height, int itemCount, int labelWidth, int headerHeight,
                int pageWidth, int rowHeight, int pageStep, int pageCount) {
    std::memset(layout, 0, sizeof *layout);
    layout->width = width;
    layout->height = height;
    layout->itemCount = itemCount > 0 ? itemCount : 0;
    layout->labelWidth = labelWidth;
    layout->headerHeight = headerHeight;
    layout->pageWidth = pageWidth;
    layout->rowHeight = rowHeight;
    layout->pageStep = pageStep;
    layout->visibleRows = RowsFor(height, pageCount, pageStep, headerHeight, rowHeight);
    if (pageCount > kList3DMaxPages) pageCount = kList3DMaxPages;
    if (pageCount < 1) pageCount = 1;
    layout->pageCount = pageCount;
    // The division spreads the spare width: 400 wide, pages of 200, labels of 50 and 4 pages give
    // 150 / 3 = 50, so the front page ends at 150 + 50 + 200 = 400.
    layout->xStep = pageCount >= 2 ? (width - pageWidth - labelWidth) / (pageCount - 1) : 0;
    layout->firstVisible = 1;
    layout->current = 1;
    List3DDefaultPages(layout);
}

void List3DDefaultPages(List3DLayout* layout) {
    // The loop also fills the entry after the front one, as page 0; the table's extra slot makes
    // room for it even with 16 pages.
    for (int i = 0; i <= layout->pageCount; ++i) {
        layout->table[i].xOffset = i * layout->xStep;
        layout->table[i].page = layout->pageCount - i;
    }
}

int List3DFrontPage(const List3DLayout* layout) { return layout->table[layout->pageCount - 1].page; }
int List3DFrontOffset(const List3DLayout* layout) { return layout->table[layout->pageCount - 1].xOffset; }

int List3DBringToFront(List3DLayout* layout, int page) {
    int front = layout->pageCount - 1;
    // The search stops short of the front entry, which is why a page already there gives 0.
    for (int i = 0; i < front; ++i) {
        if (layout->table[i].page != page) continue;
        List3DPageEntry moved = layout->table[i];
        // Whole entries move, so a page keeps its x offset when its level changes. Pages 4, 3, 2,
        // 1 become 4, 2, 1, 3 when page 3 is brought forward.
        for (int j = i; j < front; ++j) layout->table[j] = layout->table[j + 1];
        layout->table[front] = moved;
        return 1;
    }
    return 0;
}

int List3DShownRows(const List3DLayout* layout) {
    // Both ends count, hence the + 1: 30 items with item 25 on top leave 6 rows, and an empty list
    // leaves 0.
    int left = layout->itemCount - layout->firstVisible + 1;
    if (left < 0) left = 0;
    return layout->visibleRows < left ? layout->visibleRows : left;
}

List3DRect List3DHeaderRect(const List3DLayout* layout, int position) {
    List3DRect rect;
    rect.left = layout->table[position].xOffset + layout->labelWidth;
    rect.right = rect.left + layout->pageWidth;
    rect.top = position * layout->pageStep;
    rect.bottom = rect.top + layout->headerHeight;
    return rect;
}

List3DRect List3DRowRect(const List3DLayout* layout, int position, int row) {
    List3DRect rect = List3DHeaderRect(layout, position);
    rect.top = layout->headerHeight + position * layout->pageStep + row * layout->rowHeight;
    rect.bottom = rect.top + layout->rowHeight;
    return rect;
}

List3DRect List3DLabelRect(const List3DLayout* layout, int row) {
    List3DRect rect;
    rect.left = 0;
    rect.right = layout->labelWidth;
    rect.top = layout->headerHeight + row * layout->rowHeight;
    rect.bottom = rect.top + layout->rowHeight;
    return rect;
}

List3DRect List3DPageRect(const List3DLayout* layout, int position) {
    List3DRect rect = List3DHeaderRect(layout, position);
    // The row index one past the last shown row gives the bottom edge of the page.
    rect.bottom = List3DRowRect(layout, position, List3DShownRows(layout)).top;
    if (rect.bottom < rect.top + layout->headerHeight) rect.bottom = rect.top + layout->headerHeight;
    return rect;
}

int List3DHitTest(const List3DLayout* layout, int x, int y, int* page, int* item) {
    *page = 0;
    *item = 0;
    int rows = List3DShownRows(layout);
    // Pages overlap, so the search has to start at the front, or a covered page would take the
    // click.
    for (int position = layout->pageCount - 1; position >= 0; --position) {
        int number = layout->table[position].page;
        if (Contains(List3DHeaderRect(layout, position), x, y)) {
            *page = number;
            return 1;
        }
        for (int row = 0; row < rows; ++row)
            if (Contains(List3DRowRect(layout, position, row), x, y)) {
                *page = number;
                *item = layout->firstVisible + row;
                return 1;
            }
    }
    return 0;
}

int List3DMoveBy(List3DLayout* layout, int n) {
    int rows = layout->visibleRows > 0 ? layout->visibleRows : 1;
    if (n > 0) {
        if (layout->current >= layout->itemCount) return 0;
        // Cutting n down before the addition keeps current from passing the last item or
        // overflowing.
        if (n > layout->itemCount - layout->current) n = layout->itemCount - layout->current;
        layout->current += n;
        // Scrolls just far enough to put the item in the bottom row: with 10 rows from item 1,
        // moving to item 11 makes item 2 the first. ScrollIntoView would put the item on top
        // instead.
        if (layout->current >= layout->firstVisible + rows) layout->firstVisible = layout->current - rows + 1;
        return 1;
    }
    if (n < 0) {
        if (layout->current <= 1) return 0;
        int up = -n;
        if (up > layout->current - 1) up = layout->current - 1;
        layout->current -= up;
        if (layout->current < layout->firstVisible) layout->firstVisible = layout->current;
        return 1;
    }
    return 0;
}

// The whole item count is at least as far as the first item lies, so List3DMoveBy cuts it to the
// exact distance; an empty list gives 0.
int List3DMoveToFirst(List3DLayout* layout) { return List3DMoveBy(layout, -layout->itemCount); }
int List3DMoveToLast(List3DLayout* layout) { return List3DMoveBy(layout, layout->itemCount); }

int List3DPageDistance(const List3DLayout* layout) {
    return layout->visibleRows > 1 ? layout->visibleRows - 1 : 1;
}

int List3DSetCurrent(List3DLayout* layout, int item) {
    if (item < 1 || item > layout->itemCount) return 0;
    int changed = item != layout->current;
    layout->current = item;
    // Runs even when the item was current already, since it may have been scrolled out of view.
    ScrollIntoView(layout, item);
    return changed;
}

int List3DNextHigherPage(List3DLayout* layout) {
    int front = List3DFrontPage(layout);
    // There is no wrap-around: with the highest page in front, the order stays as it is.
    return front < layout->pageCount ? List3DBringToFront(layout, front + 1) : 0;
}

int List3DNextLowerPage(List3DLayout* layout) {
    int front = List3DFrontPage(layout);
    return front > 1 ? List3DBringToFront(layout, front - 1) : 0;
}

void List3DActivationPoint(const List3DLayout* layout, int* x, int* y) {
    *x = List3DFrontOffset(layout) + layout->labelWidth + 1;
    *y = (layout->current - layout->firstVisible) * layout->rowHeight + (layout->pageCount - 1) * layout->pageStep +
         layout->headerHeight + 1;
}

void List3DDragBounds(const List3DLayout* layout, int* minX, int* minY, int* maxX, int* maxY) {
    *minX = layout->labelWidth;
    *minY = (layout->pageCount - 1) * layout->pageStep;
    *maxX = layout->width;
    *maxY = layout->height;
}

void List3DDragStart(const List3DLayout* layout, int* left, int* top, int* width, int* height) {
    *left = List3DFrontOffset(layout) + layout->labelWidth;
    *top = (layout->pageCount - 1) * layout->pageStep;
    *width = layout->pageWidth;
    *height = layout->height - *top;
}

// Reverses the left edge given by List3DDragStart. The new offset belongs to the page's entry and
// stays with it when other pages come forward, until List3DDefaultPages rewrites the table.
void List3DDropFront(List3DLayout* layout, int left) {
    layout->table[layout->pageCount - 1].xOffset = left - layout->labelWidth;
}
