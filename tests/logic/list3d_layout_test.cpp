// The 3D list's geometry, hit test and moves, on the preset list's numbers:
// 4 pages, 460 x 325, labels 54, header 52, pages 200 wide, rows 20, step 3.
#include <gtest/gtest.h>
#include "widgets/logic/list3d_layout.h"

namespace {

List3DLayout PresetList(int items = 256) {
    List3DLayout layout;
    List3DInit(&layout, 460, 325, items, 54, 52, 200, 20, 3, 4);
    return layout;
}

TEST(List3DLayout, GeometryOfThePresetList) {
    List3DLayout l = PresetList();
    EXPECT_EQ(l.visibleRows, 13);  // (325 - 9 - 52) / 20
    EXPECT_EQ(l.xStep, 68);        // (460 - 200 - 54) / 3
    EXPECT_EQ(List3DFrontPage(&l), 1);
    EXPECT_EQ(List3DFrontOffset(&l), 204);
    const int pages[] = {4, 3, 2, 1}, offsets[] = {0, 68, 136, 204};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(l.table[i].page, pages[i]);
        EXPECT_EQ(l.table[i].xOffset, offsets[i]);
    }
    List3DRect header = List3DHeaderRect(&l, 3), row = List3DRowRect(&l, 3, 2), back = List3DRowRect(&l, 0, 0);
    EXPECT_EQ(header.left, 258);
    EXPECT_EQ(header.right, 458);
    EXPECT_EQ(header.top, 9);
    EXPECT_EQ(header.bottom, 61);
    EXPECT_EQ(row.top, 52 + 9 + 40);
    EXPECT_EQ(back.left, 54);
    EXPECT_EQ(back.top, 52);
    List3DRect page = List3DPageRect(&l, 3);
    EXPECT_EQ(page.bottom, 52 + 9 + 13 * 20);
}

TEST(List3DLayout, HitTestFrontToBackAndMisses) {
    List3DLayout l = PresetList();
    struct Case {
        int x, y, page, item;
    };
    const Case cases[] = {
        {300, 20, 1, 0},     // header of the front page
        {300, 61, 1, 1},     // its first row
        {300, 61 + 12 * 20 + 19, 1, 13},
        {300, 61 + 13 * 20, 0, 0},  // below the last row of the front page
        {60, 55, 4, 1},      // page 4, at the back, left
        {200, 20, 2, 0},     // page 2's header where page 1 does not cover it
        {257, 100, 2, 0 + 3},  // page 2 rows: its top is 52 + 6; row (100 - 58) / 20 = 2 gives item 3
        {10, 100, 0, 0},     // the label column
        {459, 100, 0, 0},    // right of every page
        {400, 3, 0, 0},      // above the front page, right of the back pages
    };
    for (const Case& c : cases) {
        int page = -1, item = -1;
        int hit = List3DHitTest(&l, c.x, c.y, &page, &item);
        EXPECT_EQ(page, c.page) << c.x << "," << c.y;
        EXPECT_EQ(item, c.item) << c.x << "," << c.y;
        EXPECT_EQ(hit, c.page != 0) << c.x << "," << c.y;
    }
    // Scrolled: the rows carry the items from the first visible.
    List3DMoveToLast(&l);
    int page = 0, item = 0;
    List3DHitTest(&l, 300, 61, &page, &item);
    EXPECT_EQ(item, 244);
}

TEST(List3DLayout, MovesKeepTheCurrentItemInView) {
    List3DLayout l = PresetList();
    EXPECT_EQ(List3DMoveToLast(&l), 1);
    EXPECT_EQ(l.current, 256);
    EXPECT_EQ(l.firstVisible, 244);
    EXPECT_EQ(List3DMoveBy(&l, 1), 0);  // at the last item
    EXPECT_EQ(List3DMoveBy(&l, -List3DPageDistance(&l)), 1);
    EXPECT_EQ(l.current, 244);
    EXPECT_EQ(l.firstVisible, 244);
    EXPECT_EQ(List3DMoveBy(&l, -1), 1);
    EXPECT_EQ(l.firstVisible, 243);
    EXPECT_EQ(List3DMoveToFirst(&l), 1);
    EXPECT_EQ(l.current, 1);
    EXPECT_EQ(l.firstVisible, 1);
    EXPECT_EQ(List3DMoveBy(&l, -1), 0);
    EXPECT_EQ(List3DMoveBy(&l, 12), 1);
    EXPECT_EQ(l.firstVisible, 1);  // item 13 is the last row in view
    EXPECT_EQ(List3DMoveBy(&l, 1), 1);
    EXPECT_EQ(l.firstVisible, 2);
}

TEST(List3DLayout, SetCurrentScrollsAsSelect) {
    List3DLayout l = PresetList();
    EXPECT_EQ(List3DSetCurrent(&l, 5), 1);
    EXPECT_EQ(l.firstVisible, 1);      // in view: no scroll
    EXPECT_EQ(List3DSetCurrent(&l, 5), 0);
    EXPECT_EQ(List3DSetCurrent(&l, 100), 1);
    EXPECT_EQ(l.firstVisible, 100);
    EXPECT_EQ(List3DSetCurrent(&l, 250), 1);
    EXPECT_EQ(l.firstVisible, 244);    // limited to 256 - 13 + 1
    EXPECT_EQ(List3DSetCurrent(&l, 0), 0);
    EXPECT_EQ(List3DSetCurrent(&l, 257), 0);
    EXPECT_EQ(l.current, 250);
}

TEST(List3DLayout, PageOrderKeysAndDefaultPositions) {
    List3DLayout l = PresetList();
    EXPECT_EQ(List3DNextLowerPage(&l), 0);  // Right on page 1
    EXPECT_EQ(List3DNextHigherPage(&l), 1);
    EXPECT_EQ(List3DFrontPage(&l), 2);
    // Page 2's entry moved to the front with its own offset; the others closed up.
    EXPECT_EQ(l.table[3].page, 2);
    EXPECT_EQ(l.table[3].xOffset, 136);
    EXPECT_EQ(l.table[2].page, 1);
    EXPECT_EQ(l.table[2].xOffset, 204);
    EXPECT_EQ(List3DNextHigherPage(&l), 1);
    EXPECT_EQ(List3DNextHigherPage(&l), 1);
    EXPECT_EQ(List3DFrontPage(&l), 4);
    EXPECT_EQ(List3DNextHigherPage(&l), 0);  // Left on page 4 of 4
    EXPECT_EQ(List3DBringToFront(&l, 4), 0);
    EXPECT_EQ(List3DBringToFront(&l, 9), 0);
    List3DDropFront(&l, 100);
    EXPECT_EQ(List3DFrontOffset(&l), 46);
    List3DDefaultPages(&l);
    EXPECT_EQ(List3DFrontPage(&l), 1);
    EXPECT_EQ(List3DFrontOffset(&l), 204);
    EXPECT_EQ(l.table[0].page, 4);
    EXPECT_EQ(l.table[0].xOffset, 0);
}

TEST(List3DLayout, ActivationPointAndDragBounds) {
    List3DLayout l = PresetList();
    List3DSetCurrent(&l, 4);
    int x = 0, y = 0;
    List3DActivationPoint(&l, &x, &y);
    EXPECT_EQ(x, 259);
    EXPECT_EQ(y, 3 * 20 + 9 + 52 + 1);
    int page = 0, item = 0;
    ASSERT_EQ(List3DHitTest(&l, x, y, &page, &item), 1);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(item, 4);
    int minX, minY, maxX, maxY, left, top, width, height;
    List3DDragBounds(&l, &minX, &minY, &maxX, &maxY);
    List3DDragStart(&l, &left, &top, &width, &height);
    EXPECT_EQ(minX, 54);
    EXPECT_EQ(minY, 9);
    EXPECT_EQ(maxX, 460);
    EXPECT_EQ(maxY, 325);
    EXPECT_EQ(left, 258);
    EXPECT_EQ(top, 9);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 316);
}

TEST(List3DLayout, DegenerateSizesStayDefined) {
    List3DLayout l;
    List3DInit(&l, 460, 325, 5, 54, 52, 200, 20, 3, 4);  // fewer items than rows
    EXPECT_EQ(List3DShownRows(&l), 5);
    EXPECT_EQ(List3DMoveToLast(&l), 1);
    EXPECT_EQ(l.firstVisible, 1);
    EXPECT_EQ(List3DSetCurrent(&l, 5), 0);
    EXPECT_EQ(l.firstVisible, 1);
    int page = 0, item = 0;
    EXPECT_EQ(List3DHitTest(&l, 300, 61 + 5 * 20 + 2, &page, &item), 0);  // no row 6

    List3DInit(&l, 460, 325, 256, 54, 52, 200, 0, 3, 4);  // row height 0
    EXPECT_EQ(l.visibleRows, 0);
    EXPECT_EQ(List3DShownRows(&l), 0);
    EXPECT_EQ(List3DMoveToLast(&l), 1);
    EXPECT_GE(l.firstVisible, 1);
    EXPECT_EQ(List3DPageDistance(&l), 1);

    List3DInit(&l, 460, 325, 256, 54, 52, 200, 20, 3, 40);  // too many pages
    EXPECT_EQ(l.pageCount, 16);
    EXPECT_EQ(l.visibleRows, 7);  // computed with the 40 requested: (325 - 117 - 52) / 20
    List3DInit(&l, 460, 325, 256, 54, 52, 200, 20, 3, 1);   // one page: no x step
    EXPECT_EQ(l.xStep, 0);
    EXPECT_EQ(List3DFrontPage(&l), 1);
    List3DInit(&l, 460, 325, 256, 54, 52, 200, 20, 3, 0);
    EXPECT_EQ(l.pageCount, 1);
}

}  // namespace
