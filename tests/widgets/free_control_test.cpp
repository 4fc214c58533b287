// The Free control hands its messages to its creator's handler.
#include <vector>
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

namespace {

// createResult is the handler's answer to WM_CREATE: 0 lets the window come up, -1 stops it. It
// has to be set before the control is created.
struct HandlerLog {
    std::vector<OwnerMessage> messages;
    LRESULT createResult = 0;
};

LRESULT Handler(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void* userData) {
    HandlerLog* log = static_cast<HandlerLog*>(userData);
    // Logged before any case is handled, so messages that go on to DefWindowProcA are in the log
    // as well.
    log->messages.push_back({message, wParam, lParam});
    if (message == WM_CREATE) return log->createResult;
    if (message == WM_PAINT) {
        // BeginPaint marks the area as painted. Without it Windows would keep sending WM_PAINT.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    // An unusual result for a private message, to show that the handler's return value gets back
    // to the sender.
    if (message == WM_USER + 5) return 1234;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Looks for presence only, not order or number. Unless exact is set, wParam and lParam are
// ignored.
bool Saw(const HandlerLog& log, UINT message, WPARAM wParam = 0, LPARAM lParam = 0, bool exact = false) {
    for (const auto& m : log.messages)
        if (m.message == message && (!exact || (m.wParam == wParam && m.lParam == lParam))) return true;
    return false;
}

}  // namespace

class FreeControl : public WidgetTest {};

TEST_F(FreeControl, PassesMessagesToItsHandlerUnchanged) {
    HandlerLog log;
    HWND control = TQ2CTL_CreateFree(owner, 4, 5, 6, 120, 40, Handler, &log);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetDlgCtrlID(control), 4);
    // WM_CREATE arrives while the window is still being made, so the handler and its user pointer
    // must be in place by then.
    EXPECT_TRUE(Saw(log, WM_CREATE));
    EXPECT_TRUE(Saw(log, WM_PAINT));  // shown and updated by the builder

    // Sent messages are handled before SendMessageA returns, so the log can be checked without
    // pumping.
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(17, 9));
    SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(18, 11));
    SendMessageA(control, WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
    EXPECT_TRUE(Saw(log, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(17, 9), true));
    EXPECT_TRUE(Saw(log, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(18, 11), true));
    EXPECT_TRUE(Saw(log, WM_RBUTTONUP, 0, MAKELPARAM(3, 4), true));
    EXPECT_EQ(SendMessageA(control, WM_USER + 5, 0, 0), 1234);

    // WM_CLOSE destroys the control without the handler; WM_DESTROY reaches it.
    size_t before = log.messages.size();
    // Also ends the control while log still exists; the handler writes through a pointer to that
    // local variable until the window is gone.
    SendMessageA(control, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(control));
    EXPECT_FALSE(Saw(log, WM_CLOSE));
    EXPECT_TRUE(Saw(log, WM_DESTROY));
    EXPECT_GT(log.messages.size(), before);
}

TEST_F(FreeControl, AHandlerRefusingCreationStopsIt) {
    HandlerLog log;
    log.createResult = -1;
    // An answer of -1 to WM_CREATE makes Windows destroy the half-made window and return null,
    // which the builder passes on.
    EXPECT_EQ(TQ2CTL_CreateFree(owner, 4, 0, 0, 10, 10, Handler, &log), nullptr);
    EXPECT_TRUE(Saw(log, WM_CREATE));
}

TEST_F(FreeControl, WorksWithoutAHandler) {
    HWND control = TQ2CTL_CreateFree(owner, 4, 0, 0, 10, 10, nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    // Input, painting and destruction each have to get by without calling the null handler. Coming
    // through is the check.
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    UpdateWindow(control);
    DestroyWindow(control);
}
