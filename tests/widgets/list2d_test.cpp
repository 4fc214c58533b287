// The 2D list under Wine, made by its builder: the rows it asks for, the selection by clicks and keys, and the
// scroll bar.
#include <vector>
#include "tests/widgets/widget_fixture.h"

namespace {

using namespace widget_test;

// Checks the 2D list by recording the row callback's calls and comparing them with the expected
// items, positions and selection. Make builds a list whose callback appends to one shared log,
// messages drive the list, and Of picks the calls with one code out of that log. Paint empties the
// log before it redraws, so selection calls have to be checked before painting. Items count from
// 1, while row positions on the screen count from 0.
struct RowCall {
    int code;
    RowDrawRecord record;
};
// Shared by all lists, because Make passes the callback no user data; SetUp clears it between
// tests.
std::vector<RowCall>& RowLog() {
    static std::vector<RowCall> log;
    return log;
}
int RowCallback(void*, int code, RowDrawRecord* record) {
    // Stores a copy, so an entry stays readable whatever the list does with its record after the
    // call.
    RowLog().push_back({code, *record});
    return 1;
}

class List2D : public WidgetTest {
protected:
    HWND Make(int items, int rowHeight, int height = 100) {
        return TQ2CTL_Create2DList(owner, 60, 0, 10, 10, 150, height, items, rowHeight, RowCallback, nullptr);
    }
    void SetUp() override {
        WidgetTest::SetUp();
        RowLog().clear();
    }
    static std::vector<RowCall> Of(int code) {
        std::vector<RowCall> out;
        for (const RowCall& c : RowLog())
            if (c.code == code) out.push_back(c);
        return out;
    }
    static void Paint(HWND list) {
        RowLog().clear();
        // RDW_UPDATENOW paints before the call returns, so the log is complete at once.
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
};

TEST_F(List2D, PaintsTheVisibleRowsAndOneMore) {
    HWND list = Make(50, 16);
    ASSERT_NE(list, nullptr);
    Paint(list);
    std::vector<RowCall> rows = Of(LIST_DRAW);
    ASSERT_EQ(rows.size(), 7u);  // 100 / 16 = 6 rows, and the part row below
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(rows[r].record.item, r + 1);
        EXPECT_EQ(rows[r].record.y, 16 * r);
        EXPECT_EQ(rows[r].record.selected, 0);
        EXPECT_EQ(rows[r].record.id, 60);
    }
    ASSERT_FALSE(RowLog().empty());
    EXPECT_EQ(RowLog().back().code, LIST_REDRAWN);
}

TEST_F(List2D, ClicksAndKeysSelect) {
    HWND list = Make(50, 16);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 40));  // row 2: item 3
    ASSERT_EQ(Of(LIST_SELECTED).size(), 1u);
    EXPECT_EQ(Of(LIST_SELECTED)[0].record.item, 3);
    EXPECT_EQ(Of(LIST_SELECTED)[0].record.selected, 1);
    // 90 / 16 = 5, the sixth row.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 90));  // item 6: the new end, silent
    EXPECT_EQ(Of(LIST_SELECTED).size(), 1u);
    Paint(list);
    std::vector<RowCall> rows = Of(LIST_DRAW);
    // Seven rows are drawn, so items 1, 2 and 7 check that the selection does not spill past its
    // ends.
    for (const RowCall& r : rows) EXPECT_EQ(r.record.selected, r.record.item >= 3 && r.record.item <= 6) << r.record.item;
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(5, 2));  // item 1: the new start, told
    EXPECT_EQ(Of(LIST_SELECTED).size(), 1u);  // the log was cleared by Paint
    EXPECT_EQ(Of(LIST_SELECTED)[0].record.item, 1);

    RowLog().clear();
    SendMessageA(list, WM_KEYDOWN, VK_END, 0);
    ASSERT_EQ(Of(LIST_SELECTED).size(), 1u);
    EXPECT_EQ(Of(LIST_SELECTED)[0].record.item, 50);
    // Six whole rows fit, so with item 50 at the bottom the first row shows 45. The bar spreads
    // the 49 steps between items over 1000: 44 * 1000 / 49 = 897.
    EXPECT_EQ(GetScrollPos(list, SB_VERT), (45 - 1) * 1000 / 49);
    SendMessageA(list, WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(Of(LIST_SELECTED).back().record.item, 45);
    SendMessageA(list, WM_COMMAND, LIST_CMD_FIRST, 0);
    EXPECT_EQ(Of(LIST_SELECTED).back().record.item, 1);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
    SendMessageA(list, WM_COMMAND, LIST_CMD_DOWN, 0);
    EXPECT_EQ(Of(LIST_SELECTED).back().record.item, 2);
    SendMessageA(list, WM_KEYDOWN, VK_TAB, 0);
    // Handles waiting messages first, so a key passed on by posting also reaches the owner's log.
    PumpMessages();
    ASSERT_FALSE(OwnerLog().empty());
    EXPECT_EQ(OwnerLog().back().wParam, static_cast<WPARAM>(VK_TAB));
    DestroyWindow(list);
}

TEST_F(List2D, ScrollBarMovesTheFirstVisibleRow) {
    HWND list = Make(101, 10);
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 500), 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 500);
    Paint(list);
    ASSERT_FALSE(Of(LIST_DRAW).empty());
    // Position 500 of 1000 is half of the 100 steps between 101 items: 50 steps past item 1.
    EXPECT_EQ(Of(LIST_DRAW)[0].record.item, 51);
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    Paint(list);
    // A page is 100 / 10 = 10 rows, so 51 goes to 61, and one line up gives 60.
    EXPECT_EQ(Of(LIST_DRAW)[0].record.item, 60);
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    Paint(list);
    EXPECT_EQ(Of(LIST_DRAW)[0].record.item, 91);
    SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
    SetWindowPos(list, nullptr, 0, 0, 150, 50, SWP_NOMOVE | SWP_NOZORDER);  // WM_SIZE: fewer rows
    Paint(list);
    // 50 / 10 = 5 whole rows and the one below.
    EXPECT_EQ(Of(LIST_DRAW).size(), 6u);
    DestroyWindow(list);
}

TEST_F(List2D, EmptyListsAndRowHeightZeroStaySafe) {
    for (int items : {0, 1, 2}) {
        // A height of 0 gives no usable divisor for the number of rows in view; with 16, even two
        // items fill only 32 of the 100 pixels, so nothing can scroll.
        for (int rowHeight : {0, 16}) {
            HWND list = Make(items, rowHeight);
            ASSERT_NE(list, nullptr);
            SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1000), 0);
            SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
            SendMessageA(list, WM_KEYDOWN, VK_END, 0);
            SendMessageA(list, WM_KEYDOWN, VK_NEXT, 0);
            SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 50));
            Paint(list);
            // Neither the thumb at its far end nor the paging and End keys may have moved the
            // list.
            EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
            DestroyWindow(list);
        }
    }
    EXPECT_EQ(CreateWindowExA(0, TQ2CTL_CLASS_2DLIST, "", WS_CHILD, 0, 0, 10, 10, owner, nullptr,
                              TQ2CTL_ModuleInstance(), nullptr),
              nullptr);  // no creation record: no list
}

}  // namespace
