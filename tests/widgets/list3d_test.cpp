// The 3D list under Wine, with the preset panel's numbers (4 pages, 460 x
// 325, labels 54, header 52, pages 200, rows 20, step 3, 256 items): the
// elements it asks for, the stacked picture, clicks, header drag, keys,
// commands, and an owner that destroys the list inside its callback.
#include <cmath>
#include <vector>
#include "tests/widgets/widget_fixture.h"

namespace {

using namespace widget_test;

struct Call {
    int code;
    ListDrawRecord record;
};

// The callback's user pointer leads here. The fields steer its answer to LIST_ACTIVATE and name
// the code on which it destroys the list; -1 is the setting for none. The handle is null until the
// first creation has returned, so that creation cannot be cut short.
struct Recorder {
    std::vector<Call> calls;
    int activateResult = 1;
    int destroyOnCode = -1;
    HWND list = nullptr;
};

// Entry 0 is the label column. A page outside 0 to 4 takes that colour too and does not read past
// the table.
COLORREF PageColour(int page) {
    const COLORREF colours[] = {RGB(90, 90, 90), RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
    return colours[page >= 0 && page <= 4 ? page : 0];
}

// Logs first, then paints, then destroys. In this order the call that ends the list is still
// recorded, and the device context is used while the window exists. The brush is deleted at once,
// so it does not disturb the object counts of the leak tests.
int Callback(void* user, int code, ListDrawRecord* record) {
    Recorder* recorder = static_cast<Recorder*>(user);
    recorder->calls.push_back({code, *record});
    if (code == LIST_DRAW && record->dc) {
        HBRUSH brush = CreateSolidBrush(PageColour(record->page));
        RECT rect = {record->left, record->top, record->right, record->bottom};
        FillRect(record->dc, &rect, brush);
        DeleteObject(brush);
    }
    if (code == recorder->destroyOnCode && recorder->list) DestroyWindow(recorder->list);
    return code == LIST_ACTIVATE ? recorder->activateResult : 1;
}

// Tries each 16-bit handle value; GetObjectType gives 0 for one that names no object. The total
// includes stock objects and those of other code in the process, so only the difference between
// two counts means something.
int LiveGdiObjects() {
    int count = 0;
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

class List3D : public WidgetTest {
protected:
    Recorder recorder;
    HWND list = nullptr;

    void SetUp() override {
        WidgetTest::SetUp();
        // The list ends at x 470 and y 335 in the owner, so the owner has to be larger than that
        // for the tests to read its pixels.
        SetWindowPos(owner, nullptr, 0, 0, 520, 380, SWP_NOMOVE | SWP_NOZORDER);
        list = Make();
        ASSERT_NE(list, nullptr);
    }
    // The list keeps calling back with the address of the recorder, which therefore has to live as
    // long as the window. The handle is stored only after creation, so calls made during it still
    // see the former value.
    HWND Make() {
        HWND made = TQ2CTL_Create3DList(owner, 50, 0x70F, 10, 10, 460, 325, 256, 54, 52, 200, 20, nullptr, 0, 0, 3, 4,
                                        Callback, &recorder);
        recorder.list = made;
        return made;
    }
    std::vector<Call> Calls(int code) const {
        std::vector<Call> out;
        for (const Call& c : recorder.calls)
            if (c.code == code) out.push_back(c);
        return out;
    }
    // The last complete redraw: the draw calls after the one before the last code 6.
    std::vector<ListDrawRecord> LastPicture() const {
        std::vector<ListDrawRecord> picture;
        // Steps back past anything logged after the last LIST_REDRAWN. For draw, draw, redrawn,
        // activate, end becomes 3, begin becomes 0, and the records 0 and 1 are the picture.
        size_t end = recorder.calls.size();
        while (end > 0 && recorder.calls[end - 1].code != LIST_REDRAWN) --end;
        // Without a finished redraw the picture is empty.
        if (end == 0) return picture;
        size_t begin = end - 1;
        while (begin > 0 && recorder.calls[begin - 1].code == LIST_DRAW) --begin;
        // The entry at end - 1 is LIST_REDRAWN itself and is left out.
        for (size_t i = begin; i + 1 < end; ++i) picture.push_back(recorder.calls[i].record);
        return picture;
    }
    // Needs at least one finished redraw in the log, because back() on an empty vector is
    // undefined. Its record carries the current item and the page in front.
    ListDrawRecord Redrawn() const { return Calls(LIST_REDRAWN).back().record; }
    int FrontPage() const { return Redrawn().page; }
    // Page 0 marks the labels, which are asked for from the top down, so the first one found
    // belongs to the top row. The result is 0 when there is none.
    int FirstLabel() const {
        for (const ListDrawRecord& r : LastPicture())
            if (r.page == 0) return r.item;
        return 0;
    }
    // Item 0 of a page is its header. The result is -1 if the last picture has no header for that
    // page.
    int HeaderLeft(int page) const {
        for (const ListDrawRecord& r : LastPicture())
            if (r.page == page && r.item == 0) return r.left;
        return -1;
    }
    // Forces a full repaint before reading, so the colour reflects the present state. The
    // coordinates are those of the client area.
    COLORREF At(int x, int y) {
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(list);
        COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(list, dc);
        return colour;
    }
    // The release belongs to it: a press on a header captures the mouse, and without the release
    // the list would go on dragging.
    void Click(int x, int y) {
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Sent straight to the window, so the list needs no keyboard focus.
    void Key(WPARAM key) { SendMessageA(list, WM_KEYDOWN, key, 0); }
    void Command(int code, float value = 0.0f) { TQ2CTL_SendCommand(list, static_cast<uint32_t>(code), value); }
};

TEST_F(List3D, FirstRedrawAsksForEveryVisibleElement) {
    // No redraw is requested here; the one that followed from creating the list is examined.
    std::vector<ListDrawRecord> picture = LastPicture();
    ASSERT_EQ(picture.size(), 13u + 4u * 14u);  // 13 labels, then per page a header and 13 rows
    for (int r = 0; r < 13; ++r) {
        EXPECT_EQ(picture[r].page, 0);
        EXPECT_EQ(picture[r].item, r + 1);
        EXPECT_EQ(picture[r].left, 0);
        EXPECT_EQ(picture[r].right, 54);
        EXPECT_EQ(picture[r].top, 52 + 20 * r);
    }
    // The front page first: page 1 at level 4, its header at x 204 + 54.
    const ListDrawRecord& header = picture[13];
    EXPECT_EQ(header.page, 1);
    EXPECT_EQ(header.level, 4);
    EXPECT_EQ(header.item, 0);
    EXPECT_EQ(header.left, 258);
    // Each level lifts a page by the step of 3: level 4 starts at (4 - 1) * 3 = 9, level 1 at 0.
    // The header of 52 then ends at 61, where the rows begin.
    EXPECT_EQ(header.top, 9);
    EXPECT_EQ(header.bottom, 61);
    EXPECT_EQ(picture[14].item, 1);
    EXPECT_EQ(picture[14].top, 61);
    // 13 labels and three pages of 14 records come before it, so the page at the back starts at
    // index 55.
    const ListDrawRecord& back = picture[13 + 3 * 14];
    EXPECT_EQ(back.page, 4);
    EXPECT_EQ(back.level, 1);
    EXPECT_EQ(back.left, 54);
    EXPECT_EQ(back.top, 0);
    ListDrawRecord done = Redrawn();
    EXPECT_EQ(done.item, 1);
    EXPECT_EQ(done.current, 1);
    EXPECT_EQ(done.page, 1);
    EXPECT_EQ(done.id, 50);
    EXPECT_EQ(done.window, list);
}

TEST_F(List3D, PagesBehindShowOnlyWhereTheFrontOnesLeaveRoom) {
    // The callback fills whole rectangles and page 1 is asked for first. That its colour is still
    // seen shows that the later fills of the pages behind do not cover it.
    EXPECT_EQ(At(300, 100), PageColour(1));  // page 1 over pages 2 and 3
    EXPECT_EQ(At(200, 100), PageColour(2));  // page 2 over page 3, drawn before it
    EXPECT_EQ(At(150, 100), PageColour(3));
    EXPECT_EQ(At(60, 100), PageColour(4));
    EXPECT_EQ(At(20, 100), PageColour(0));   // the labels
    SetFocus(list);
    EXPECT_EQ(At(1, 1), TQ2CTL_GetColor(2));  // the focus corner
}

TEST_F(List3D, ASecondClickOnTheCursorActivatesIt) {
    Click(10, 200);  // the label column: a miss changes nothing
    // Page 1 spans x 258 to 457, so this point lies just right of it and hits no page.
    Click(459, 300);
    EXPECT_TRUE(Calls(LIST_ACTIVATE).empty());
    EXPECT_EQ(Redrawn().current, 1);
    // 61 is the bottom of the front header; four rows of 20 and 5 more pixels lead into the fifth
    // row.
    Click(300, 61 + 4 * 20 + 5);  // item 5 of page 1
    EXPECT_EQ(Redrawn().current, 5);
    EXPECT_TRUE(Calls(LIST_ACTIVATE).empty());
    // Counted before the second click, so that the redraw caused by the answer can be told apart
    // from earlier ones.
    size_t redraws = Calls(LIST_REDRAWN).size();
    Click(300, 61 + 4 * 20 + 5);
    ASSERT_EQ(Calls(LIST_ACTIVATE).size(), 1u);
    EXPECT_EQ(Calls(LIST_ACTIVATE)[0].record.item, 5);
    EXPECT_EQ(Calls(LIST_ACTIVATE)[0].record.page, 1);
    EXPECT_EQ(Calls(LIST_REDRAWN).size(), redraws + 1);  // the answer 1 asks for a redraw
    recorder.activateResult = 0;
    Click(300, 61 + 4 * 20 + 5);
    EXPECT_EQ(Calls(LIST_ACTIVATE).size(), 2u);
    // With the answer 0 the owner is asked again, but no further redraw follows.
    EXPECT_EQ(Calls(LIST_REDRAWN).size(), redraws + 1);
}

TEST_F(List3D, AClickOnABackPageBringsItForwardBeforeAnything) {
    // Only page 4 is visible at x 100, since the next page covers more to the right. One click
    // both brings it forward and moves the cursor.
    Click(100, 52 + 20 * 4 + 5);  // page 4's row: item 5 there (top 52)
    EXPECT_EQ(FrontPage(), 4);
    EXPECT_EQ(Redrawn().current, 5);
    // Page 4 kept its offset: it covers x 54 .. 254 in front; page 1 lies
    // behind at x 258, its rows from y 58. On the current row of a page
    // behind, the first click only brings it forward, the second activates.
    Click(300, 58 + 20 * 4 + 5);
    EXPECT_EQ(FrontPage(), 1);
    EXPECT_TRUE(Calls(LIST_ACTIVATE).empty());
    // Page 1 has risen from level 3 to level 4, so its rows now start at 61 and no longer at 58.
    Click(300, 61 + 20 * 4 + 5);
    ASSERT_EQ(Calls(LIST_ACTIVATE).size(), 1u);
    EXPECT_EQ(Calls(LIST_ACTIVATE)[0].record.page, 1);
    EXPECT_EQ(Calls(LIST_ACTIVATE)[0].record.item, 5);
}

TEST_F(List3D, HeaderDragMovesTheFrontPageSidewaysWithinItsBounds) {
    // Page 2 starts at x 190 and page 1 only at 258, so x 200 hits page 2. The press brings the
    // page forward and starts the drag in one go.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 20));  // page 2's header
    EXPECT_EQ(FrontPage(), 2);
    EXPECT_EQ(GetCapture(), list);
    // MAKELPARAM keeps 16 bits, so -300 travels as 65236. The list has to read it as signed, or
    // the page would go to the right edge and not to the left.
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-300, 200));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(-300, 200));
    EXPECT_NE(GetCapture(), list);
    EXPECT_EQ(HeaderLeft(2), 54);  // no further left than the labels, no lower than its place
    // The page now starts at x 54, so the second drag has to grab it at 60.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 20));
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(900, 20));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(900, 20));
    // 460 - 200 = 260.
    EXPECT_EQ(HeaderLeft(2), 260);  // the right edge minus the page width
    for (const ListDrawRecord& r : LastPicture())
        if (r.page == 2 && r.item == 0) {
            EXPECT_EQ(r.top, 9);
        }  // still in front, at the front's height
    // Backspace restores the page order and also the offsets: page 2 returns from 260 to 190.
    Key(VK_BACK);
    EXPECT_EQ(FrontPage(), 1);
    EXPECT_EQ(HeaderLeft(1), 258);
    EXPECT_EQ(HeaderLeft(2), 190);
    EXPECT_EQ(HeaderLeft(4), 54);
}

TEST_F(List3D, KeysMoveTheCursorAndThePageOrder) {
    Key(VK_END);
    EXPECT_EQ(Redrawn().current, 256);
    // 13 rows fit, so with item 256 in the last row the first one is 256 - 13 + 1 = 244.
    EXPECT_EQ(FirstLabel(), 244);
    Key(VK_PRIOR);
    // Page up goes to the first visible item, and the next step up then scrolls by one row.
    EXPECT_EQ(Redrawn().current, 244);
    Key(VK_UP);
    EXPECT_EQ(FirstLabel(), 243);
    Key(VK_HOME);
    EXPECT_EQ(Redrawn().current, 1);
    Key(VK_NEXT);
    // From item 1 page down stops at 13, the last row in view; one more step down makes 14 current
    // and scrolls to 2.
    EXPECT_EQ(Redrawn().current, 13);
    Key(VK_DOWN);
    EXPECT_EQ(FirstLabel(), 2);
    size_t redraws = Calls(LIST_REDRAWN).size();
    Key(VK_RIGHT);  // page 1 in front: no lower page
    // A key that can change nothing must not cause a redraw either.
    EXPECT_EQ(Calls(LIST_REDRAWN).size(), redraws);
    for (int page = 2; page <= 4; ++page) {
        Key(VK_LEFT);
        EXPECT_EQ(FrontPage(), page);
    }
    Key(VK_LEFT);  // page 4 of 4
    // Three of the four presses moved a page. The fourth found page 4 in front already and added
    // no redraw.
    EXPECT_EQ(Calls(LIST_REDRAWN).size(), redraws + 3);
    Key(VK_RIGHT);
    EXPECT_EQ(FrontPage(), 3);
    Key(VK_RETURN);  // Enter activates the cursor of the page in front
    ASSERT_EQ(Calls(LIST_ACTIVATE).size(), 1u);
    EXPECT_EQ(Calls(LIST_ACTIVATE)[0].record.page, 3);
    // The cursor is shared by the pages: item 14, reached while page 1 was in front, is still
    // current on page 3.
    EXPECT_EQ(Calls(LIST_ACTIVATE)[0].record.item, 14);
    Key(VK_SPACE);
    EXPECT_EQ(Calls(LIST_ACTIVATE).size(), 2u);
    Key(VK_ESCAPE);
    PumpMessages();
    ASSERT_FALSE(OwnerLog().empty());
    EXPECT_EQ(OwnerLog().back().wParam, static_cast<WPARAM>(VK_ESCAPE));
}

TEST_F(List3D, ShortcutsCommandsAndMenuItemsReachTheOwner) {
    Key(VK_LEFT);
    // The fraction is cut off, not rounded, so 100.7 selects item 100.
    Command(LIST_CMD_SET_CURRENT, 100.7f);
    EXPECT_EQ(Redrawn().current, 100);
    EXPECT_EQ(FrontPage(), 2);  // command 5 keeps the page order
    // Item 100 was out of view, and the list scrolls so that it becomes the first row.
    EXPECT_EQ(FirstLabel(), 100);
    size_t redraws = Calls(LIST_REDRAWN).size();
    Command(LIST_CMD_SET_CURRENT, 0.0f);
    Command(LIST_CMD_SET_CURRENT, 257.0f);
    Command(LIST_CMD_SET_CURRENT, 100.0f);  // no change
    // Converting NaN, an infinity or 1e38 to an integer is undefined in C++, so the range has to
    // be checked on the float. 0.99 would be cut to 0 and 257.99 to 257, both just outside 1 to
    // 256.
    for (float hostile : {std::nanf(""), 1e38f, -1e38f, HUGE_VALF, 0.99f, 256.99f + 1.0f})
        Command(LIST_CMD_SET_CURRENT, hostile);
    Command(3);
    EXPECT_EQ(Calls(LIST_REDRAWN).size(), redraws);
    Command(LIST_CMD_DOWN);
    Command(LIST_CMD_DOWN);
    Command(LIST_CMD_UP);
    // Two steps down and one up from 100.
    EXPECT_EQ(Redrawn().current, 101);
    // The character codes that Windows sends for Ctrl+C, Ctrl+X and Ctrl+V.
    const struct {
        WPARAM character;
        int code;
    } shortcuts[] = {{3, LIST_COPY}, {24, LIST_CUT}, {22, LIST_PASTE}};
    for (const auto& s : shortcuts) {
        SendMessageA(list, WM_CHAR, s.character, 0);
        ASSERT_FALSE(Calls(s.code).empty()) << s.code;
        const ListDrawRecord r = Calls(s.code).back().record;
        EXPECT_EQ(r.page, 2);
        EXPECT_EQ(r.item, 101);
        EXPECT_EQ(r.current, 101);
    }
    // An entry without text must be tolerated; the call has no result to check.
    TQ2CTL_3DListAddMenuItem(list, nullptr, 0);
    TQ2CTL_3DListAddMenuItem(list, "Copy Preset [CTRL+C]", 2000);
    SendMessageA(list, WM_COMMAND, 2000, 0);  // the menu's choice
    // The code of the chosen entry comes back to the callback unchanged, with the current item in
    // the record.
    ASSERT_EQ(Calls(2000).size(), 1u);
    EXPECT_EQ(Calls(2000)[0].record.item, 101);
    Command(LIST_CMD_LAST);
    EXPECT_EQ(Redrawn().current, 256);
    Command(LIST_CMD_FIRST);
    EXPECT_EQ(Redrawn().current, 1);
    Command(LIST_CMD_DEFAULT_PAGES);
    EXPECT_EQ(FrontPage(), 1);
    TQ2CTL_3DListSelect(list, 3, 200);
    // Unlike the command that sets the current item, this call also brings the given page forward.
    EXPECT_EQ(FrontPage(), 3);
    EXPECT_EQ(Redrawn().current, 200);
    EXPECT_EQ(FirstLabel(), 200);
    TQ2CTL_3DListSelect(owner, 3, 200);  // not a list: nothing
    TQ2CTL_3DListRefresh(nullptr);
}

TEST_F(List3D, AnOwnerMayDestroyTheListInItsCallback) {
    const int codes[] = {LIST_ACTIVATE, LIST_COPY, LIST_DRAW, LIST_REDRAWN};
    // The list from SetUp goes first, so that the count is taken with no list alive.
    DestroyWindow(list);
    int before = LiveGdiObjects();
    for (int code : codes) {
        recorder.calls.clear();
        // Creating a list may itself cause draw calls, and the recorder still holds the handle of
        // the last list. The trigger is therefore off until the new list exists.
        recorder.destroyOnCode = -1;
        list = Make();
        ASSERT_NE(list, nullptr);
        recorder.destroyOnCode = code;
        // Item 1 is current from the start, so this click already activates. The clicks, Ctrl+C
        // and the down key together reach each of the four codes. Once the window is gone, the
        // remaining messages find no target.
        Click(300, 61 + 5);
        Click(300, 61 + 5);
        SendMessageA(list, WM_CHAR, 3, 0);
        Key(VK_DOWN);
        EXPECT_FALSE(IsWindow(list)) << code;
    }
    recorder.destroyOnCode = -1;
    list = Make();
    DestroyWindow(list);
    // Destruction in the middle of a callback has to release as much as an ordinary one.
    EXPECT_EQ(LiveGdiObjects(), before);
    list = nullptr;
}

TEST_F(List3D, ManyListsLeaveNoGdiObjectBehind) {
    DestroyWindow(list);
    int before = LiveGdiObjects();
    // Each round scrolls and paints before destroying. One object lost per list would show as a
    // difference of 50.
    for (int i = 0; i < 50; ++i) {
        HWND made = Make();
        ASSERT_NE(made, nullptr);
        SendMessageA(made, WM_KEYDOWN, VK_END, 0);
        UpdateWindow(made);
        DestroyWindow(made);
    }
    EXPECT_EQ(LiveGdiObjects(), before);
}

TEST_F(List3D, WithTheModuleEndedTheOwnerHearsNothing) {
    recorder.calls.clear();
    // The list window is left open on purpose: it still receives messages, but none of them may
    // reach the callback any more.
    TQ2CTL_EndModule();
    Click(300, 61 + 5);
    Click(300, 61 + 5);
    SendMessageA(list, WM_CHAR, 3, 0);
    Key(VK_END);
    SendMessageA(list, WM_COMMAND, 2000, 0);
    EXPECT_TRUE(recorder.calls.empty());
    DestroyWindow(list);
    list = nullptr;
    // Windows refuses to remove a class that still has windows, so the list is destroyed first.
    // The class must be gone before the module can register it again.
    UnregisterClassA(TQ2CTL_CLASS_3DLIST, GetModuleHandleA(nullptr));
    // Leaves the module started, as it was when the test began.
    ASSERT_EQ(TQ2CTL_InitModule(GetModuleHandleA(nullptr), clientName), 1);
}

}  // namespace
