// The in-place edit box, the standard buttons and focus cycling.
#include <string>
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

namespace {

// What the timer does to the open edit box while the modal loop runs.
enum class Act { TypeAndEnter, TypeAndEscape, TypeAndFocusElsewhere, TypeAndClose };
// A timer procedure gets no user pointer, so the act is handed over in this variable. RunEditBox
// sets it before it starts the timer.
Act pendingAct;
// Read only by TypeAndFocusElsewhere, so it must be set before that act runs.
HWND focusTarget;

// TQ2CTL_EditText does not return until its box is closed. The test therefore acts from a timer,
// which the modal loop dispatches on this same thread.
void CALLBACK ActOnEditBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX);
    // The timer is left running here, so the next tick, 10 ms later, tries again.
    if (!box) return;  // not open yet
    // Stopped before anything else, so that the act happens once. A timer without a window is
    // known only by the id passed in.
    KillTimer(nullptr, timer);
    HWND edit = GetDlgItem(box, 10);
    // Unlike the initial "12.5", so the result shows whether the edited text or the first one came
    // back.
    SetWindowTextA(edit, "-3,25 s");
    switch (pendingAct) {
        // Posted, not sent, so that this procedure returns to the modal loop before the box
        // handles the key. SetFocus below acts at once instead.
        case Act::TypeAndEnter: PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1); break;
        case Act::TypeAndEscape: PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1); break;
        case Act::TypeAndFocusElsewhere: SetFocus(focusTarget); break;
        case Act::TypeAndClose: PostMessageA(box, WM_CLOSE, 0, 0); break;
    }
}

// Closes a box that the act failed to end, so that a fault fails the test
// instead of hanging it.
bool rescued;
// Fires once, after five seconds. RunEditBox stops it earlier when the act has ended the box, so
// rescued stays false in a good run.
void CALLBACK RescueEditBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (HWND box = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX)) {
        rescued = true;
        PostMessageA(box, WM_CLOSE, 0, 0);
    }
}

// Opens the box, lets the timers work on it and returns a copy of the text. EXPECT is used
// throughout, since the ASSERT macros need a function that returns void.
std::string RunEditBox(HWND owner, Act act, const char* initial) {
    pendingAct = act;
    rescued = false;
    // The id is not kept: ActOnEditBox stops this timer itself. The rescue timer's id is kept
    // because it has to be stopped from here.
    SetTimer(nullptr, 0, 10, ActOnEditBox);
    UINT_PTR rescue = SetTimer(nullptr, 0, 5000, RescueEditBox);
    char* text = TQ2CTL_EditText(owner, 0x7E0, 60, 60, 100, 20, initial);
    EXPECT_NE(text, nullptr);
    // Building a std::string from null is undefined. The marker also keeps a null result apart
    // from the empty string of a cancelled box.
    std::string result = text ? text : "<none>";
    TQ2CTL_FreeText(text);
    KillTimer(nullptr, rescue);
    EXPECT_FALSE(rescued);
    return result;
}

}  // namespace

class EditBox : public WidgetTest {};

TEST_F(EditBox, EnterKeepsTheTextEverythingElseCancels) {
    // Another top-level window: the box's owner is disabled while the box is open.
    focusTarget = SharedWindow(1, 400, 50, 100, 100);
    SetActiveWindow(owner);
    const struct {
        Act act;
        const char* expected;
    } cases[] = {
        {Act::TypeAndEnter, "-3,25 s"},
        {Act::TypeAndEscape, ""},
        {Act::TypeAndFocusElsewhere, ""},
        {Act::TypeAndClose, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunEditBox(owner, c.act, "12.5"), c.expected) << static_cast<int>(c.act);
        // The slot must be empty after each case; otherwise the next case's timer could act on the
        // box that has just closed.
        EXPECT_EQ(TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX), nullptr);
    }
}

// Copied while the box is open, because the window is gone by the time TQ2CTL_EditText returns.
struct SeenInBox {
    std::string text;
    DWORD selection;
    RECT frame;
};
SeenInBox seen;

void CALLBACK LookAtEditBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX);
    if (!box) return;
    KillTimer(nullptr, timer);
    HWND edit = GetDlgItem(box, 10);
    char text[64];
    GetWindowTextA(edit, text, sizeof text);
    seen.text = text;
    // EM_GETSEL packs the start into the low word and the end into the high word. With the five
    // characters of "0.500" selected that is 0x00050000.
    seen.selection = static_cast<DWORD>(SendMessageA(edit, EM_GETSEL, 0, 0));
    GetWindowRect(box, &seen.frame);
    // Ends the modal loop; the text was not touched, so Enter returns the initial one.
    PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
}

TEST_F(EditBox, StartsWithTheInitialTextSelected) {
    SetTimer(nullptr, 0, 10, LookAtEditBox);
    char* text = TQ2CTL_EditText(owner, 0x7E0, 70, 80, 100, 20, "0.500");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "0.500");
    TQ2CTL_FreeText(text);
    EXPECT_EQ(seen.text, "0.500");
    EXPECT_EQ(LOWORD(seen.selection), 0);
    EXPECT_EQ(HIWORD(seen.selection), 5);
    // The given position is that of the outer frame in screen coordinates, while the width of 100
    // is the inside: the frame adds its thickness on both sides.
    EXPECT_EQ(seen.frame.left, 70);
    EXPECT_EQ(seen.frame.top, 80);
    EXPECT_EQ(seen.frame.right - seen.frame.left, 100 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
}

class WindowUtils : public WidgetTest {};

TEST_F(WindowUtils, TabMovesTheFocusAndWrapsAround) {
    // The style 0x300 selects font 3, the same bit position that the drawing calls use. Focus
    // follows the order in which the buttons are created here.
    HWND first = TQ2CTL_CreateButton(owner, 1, 0x300, 0, 0, 40, 20, "one");
    HWND second = TQ2CTL_CreateButton(owner, 2, 0x300, 50, 0, 40, 20, "two");
    HWND third = TQ2CTL_CreateButton(owner, 3, 0x300, 100, 0, 40, 20, "three");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(first, WM_GETFONT, 0, 0)), TQ2CTL_GetFont(3));
    EXPECT_EQ(GetDlgCtrlID(third), 3);

    SetFocus(owner);
    TQ2CTL_TabFocus(owner, VK_TAB);  // no child has the focus: the first
    EXPECT_EQ(GetFocus(), first);
    TQ2CTL_TabFocus(owner, VK_TAB);
    EXPECT_EQ(GetFocus(), second);
    TQ2CTL_TabFocus(owner, VK_RETURN);  // other keys do nothing
    EXPECT_EQ(GetFocus(), second);
    TQ2CTL_TabFocus(owner, VK_TAB);
    // Two steps from the second button: on to the third, then round to the first.
    TQ2CTL_TabFocus(owner, VK_TAB);
    EXPECT_EQ(GetFocus(), first);
}

TEST_F(WindowUtils, PointInClient) {
    HWND child = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 30, 20, owner, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // The client is 30 by 20, so the valid points run from (0, 0) to (29, 19); the size itself is
    // already outside. A null window contains no point.
    const struct {
        int x, y, inside;
    } cases[] = {{0, 0, 1}, {29, 19, 1}, {30, 5, 0}, {5, 20, 0}, {-1, 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(TQ2CTL_PointInClient(child, c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(TQ2CTL_PointInClient(nullptr, 0, 0), 0);
}
