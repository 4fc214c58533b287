// The 2D list's rows, selection and scroll arithmetic.
#include <gtest/gtest.h>
#include "widgets/logic/list2d_rules.h"

namespace {

TEST(List2DRules, RowsSelectionAndExtension) {
    List2DView v;
    List2DInit(&v, 50, 16, 100);  // 6 whole rows, a seventh in part
    EXPECT_EQ(v.visibleRows, 6);
    EXPECT_EQ(List2DItemAt(&v, 0), 1);
    EXPECT_EQ(List2DItemAt(&v, 99), 7);
    EXPECT_EQ(List2DItemAt(&v, -1), 0);
    EXPECT_EQ(List2DClick(&v, 4), 1);
    EXPECT_TRUE(List2DIsSelected(&v, 4));
    EXPECT_FALSE(List2DIsSelected(&v, 5));
    EXPECT_EQ(List2DExtend(&v, 6), 0);  // after the start: the new end, silently
    EXPECT_EQ(v.selectionStart, 4);
    EXPECT_EQ(v.selectionEnd, 6);
    EXPECT_EQ(List2DExtend(&v, 2), 1);  // before the start: the new start, told
    EXPECT_EQ(v.selectionStart, 2);
    EXPECT_EQ(v.selectionEnd, 6);
    EXPECT_TRUE(List2DIsSelected(&v, 5));
    List2DClick(&v, 0);  // a click outside the rows empties the selection
    EXPECT_FALSE(List2DIsSelected(&v, 0));
}

TEST(List2DRules, KeyMovesScrollIntoView) {
    List2DView v;
    List2DInit(&v, 50, 16, 100);
    List2DMoveBy(&v, 1);  // nothing selected: from the first visible
    EXPECT_EQ(v.selectionStart, 2);
    List2DMoveBy(&v, List2DPageDistance(&v));
    EXPECT_EQ(v.selectionStart, 7);
    EXPECT_EQ(v.firstVisible, 2);
    List2DMoveTo(&v, 50);
    EXPECT_EQ(v.selectionEnd, 50);
    EXPECT_EQ(v.firstVisible, 45);
    List2DMoveBy(&v, 10);
    EXPECT_EQ(v.selectionStart, 50);
    List2DMoveTo(&v, 1);
    EXPECT_EQ(v.firstVisible, 1);
    List2DMoveBy(&v, -3);
    EXPECT_EQ(v.selectionStart, 1);
}

TEST(List2DRules, ScrollBarArithmetic) {
    List2DView v;
    List2DInit(&v, 101, 10, 100);  // 10 rows
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DLineUp, 0), 1);
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DLineDown, 0), 2);
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DPageDown, 0), 11);
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DThumb, 500), 51);
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DThumb, 1000), 101);
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DBottom, 0), 91);
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DTop, 0), 1);
    v.firstVisible = 51;
    EXPECT_EQ(List2DScrollPosition(&v), 500);
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DPageUp, 0), 41);
    v.firstVisible = 101;
    EXPECT_EQ(List2DScrollPosition(&v), 1000);
}

TEST(List2DRules, DegenerateCountsAndHeights) {
    List2DView v;
    List2DInit(&v, 2, 10, 100);  // below 3 items the bar stays at 0
    v.firstVisible = 2;
    EXPECT_EQ(List2DScrollPosition(&v), 0);
    List2DInit(&v, 0, 10, 100);  // empty
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DThumb, 700), 1);
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DBottom, 0), 1);
    EXPECT_EQ(List2DMoveBy(&v, 1), 0);
    EXPECT_EQ(List2DItemAt(&v, 5), 0);
    List2DInit(&v, 30, 0, 100);  // row height 0
    EXPECT_EQ(v.visibleRows, 0);
    EXPECT_EQ(List2DItemAt(&v, 5), 0);
    EXPECT_EQ(List2DMoveTo(&v, 30), 1);
    EXPECT_GE(v.firstVisible, 1);
    EXPECT_EQ(List2DScrolledFirst(&v, kList2DThumb, 2000), 30);  // position beyond the range
    List2DResize(&v, -5);
    EXPECT_EQ(v.visibleRows, 0);
}

}  // namespace
