// The control skeleton: the state's life in slot 0, the check after a
// call-out, the capture's end, leak-free off-screen painting and dialogs from
// templates, on a small control of the test's own built like the library's.
#include <cstdint>
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

namespace {

const char* const kProbeClass = "ControlStateProbe";

// Handed over as the creation record and then held by the window as its own copy. The tests fill
// it by position, so a new or moved field has to be followed in each initialiser.
struct ProbeState {
    HWND owner;
    int tag;
    NotifyTarget notify;
    int dragging;
    int dragEnds;     // drags ended by WM_CAPTURECHANGED
    // A solid colour, or CLR_INVALID to have the parent's background drawn instead.
    COLORREF fill;
};

// Counts one call of the probe's callback and, when asked, destroys the probe.
struct CallbackLog {
    int calls = 0;
    HWND destroyInside = nullptr;
};

// The log lives in the test and not in the probe's state, so the count can still be read after the
// probe is destroyed from in here.
int ProbeCallback(void* userData, uint32_t, float) {
    CallbackLog* log = static_cast<CallbackLog*>(userData);
    ++log->calls;
    if (log->destroyInside) DestroyWindow(log->destroyInside);
    return 1;
}

enum { PROBE_NOTIFY = WM_USER + 1, PROBE_DRAG, PROBE_END_DRAG };

// The state is looked up anew for each message, because there is none before WM_CREATE has
// attached it.
LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ProbeState* state = TQ2CTL_ControlState<ProbeState>(window);
    switch (message) {
        // The slot is cleared before WM_CREATE fills it. The message must still reach
        // DefWindowProcA, whose answer lets the creation go on.
        case WM_NCCREATE: TQ2CTL_ClearState(window); break;
        // An answer of -1 makes CreateWindowExA destroy the window and return null, which is how a
        // missing record is refused.
        case WM_CREATE: return TQ2CTL_AttachCreateRecord<ProbeState>(window, lParam) ? 0 : -1;
        case WM_DESTROY:
        // One DestroyWindow sends both messages, so the release is called twice for a window and
        // the second call must find nothing left to do.
        case WM_NCDESTROY: TQ2CTL_ReleaseState(window); break;
        case WM_PAINT:
            if (!state) break;
            {
                TQ2CTL_OffscreenPaint paint(window);
                if (state->fill == CLR_INVALID) {
                    TQ2CTL_DrawParentBackground(window, paint.dc);
                } else {
                    HBRUSH brush = CreateSolidBrush(state->fill);
                    RECT all = {0, 0, paint.width, paint.height};
                    FillRect(paint.dc, &all, brush);
                    // A brush is made for each paint, so without this the repeated painting in the
                    // leak test would raise the count by one a round.
                    DeleteObject(brush);
                }
            }
            return 0;
        // Claims the erasing as done, since WM_PAINT covers the whole client area itself.
        case WM_ERASEBKGND: return 1;
        // Answers 1 while the probe lives on, 0 when the callback destroyed it and -1 when there
        // was no state to begin with.
        case PROBE_NOTIFY:
            // What the answer says is all the control may rely on.
            return state ? TQ2CTL_NotifyStillThere(window, state, &state->notify, 7, 1.0f) : -1;
        case PROBE_DRAG:
            state->dragging = 1;
            TQ2CTL_BeginCapture(window);
            return 0;
        case PROBE_END_DRAG:
            state->dragging = 0;  // first, so the release's own WM_CAPTURECHANGED ends nothing
            TQ2CTL_EndCapture(window, nullptr);
            return 0;
        case WM_CAPTURECHANGED:
            // The message also comes when the probe lets go of the mouse itself; the cleared flag
            // keeps that from being counted. Clearing it here too means one drag is counted at
            // most once.
            if (state && state->dragging && TQ2CTL_CaptureTaken(window, lParam)) {
                state->dragging = 0;
                ++state->dragEnds;
            }
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Called before each test, but the class stays registered for the whole process, so later calls
// find it and return.
void RegisterProbe() {
    WNDCLASSA existing;
    if (GetClassInfoA(GetModuleHandleA(nullptr), kProbeClass, &existing)) return;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ProbeProc;
    // Room for one pointer, the state's slot at offset 0.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kProbeClass;
    RegisterClassA(&windowClass);
}

// Live GDI objects of the process: under Wine GetObjectType answers for every
// handle value that is one.
int LiveGdiObjects() {
    int count = 0;
    // Starts at 1 because 0 is the null handle. The count covers the whole process, so only a
    // difference between two counts says anything.
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

// A parent whose background is blue left of x = 100 and green from there on.
LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_ERASEBKGND) return DefWindowProcA(window, message, wParam, lParam);
    HDC dc = reinterpret_cast<HDC>(wParam);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255)), green = CreateSolidBrush(RGB(0, 255, 0));
    // The right edge of a RECT is exclusive: column 99 is the last blue one and column 100 the
    // first green one.
    RECT left = {0, 0, 100, 200}, right = {100, 0, 300, 200};
    FillRect(dc, &left, blue);
    FillRect(dc, &right, green);
    DeleteObject(blue);
    DeleteObject(green);
    return 1;
}

HWND CreateBackdrop(HWND owner) {
    WNDCLASSA existing;
    if (!GetClassInfoA(GetModuleHandleA(nullptr), "ControlStateBackdrop", &existing)) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = BackdropProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "ControlStateBackdrop";
        RegisterClassA(&windowClass);
    }
    return CreateWindowExA(0, "ControlStateBackdrop", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, owner, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Ends the modal dialog during its initialisation. Adding 1 shows that the parameter came in and
// the result went out: 5 becomes 6.
INT_PTR CALLBACK EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    EndDialog(dialog, lParam + 1);
    return TRUE;
}

INT_PTR CALLBACK KeepParameter(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return message == WM_INITDIALOG;
}

}  // namespace

class ControlState : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RegisterProbe();
    }
    // The record needs to live only for the call. The pixel checks rely on the size of 40 x 30,
    // whose last pixel is (39, 29).
    HWND CreateProbe(ProbeState* record) {
        return TQ2CTL_CreateControl(kProbeClass, owner, 12, 10, 20, 40, 30, record);
    }
};

TEST_F(ControlState, TheBuilderCopiesTheRecordAndTheSlotFollowsTheWindowsLife) {
    CallbackLog log;
    ProbeState record = {owner, 42, {owner, ProbeCallback, STYLE_NOTIFY_BY_CALLBACK, &log}, 0, 0, RGB(0, 0, 200)};
    HWND probe = CreateProbe(&record);
    ASSERT_NE(probe, nullptr);
    record.tag = 0;  // the control holds its own copy
    ProbeState* state = TQ2CTL_ControlState<ProbeState>(probe);
    ASSERT_NE(state, nullptr);
    EXPECT_NE(state, &record);
    EXPECT_EQ(state->tag, 42);
    EXPECT_EQ(GetDlgCtrlID(probe), 12);
    EXPECT_TRUE(IsWindowVisible(probe));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(probe, GWL_STYLE)) & TQ2CTL_CONTROL_STYLES, TQ2CTL_CONTROL_STYLES);
    EXPECT_EQ(TQ2CTL_StillThere(probe, state), 1);

    // A notification whose owner keeps the control, then one whose owner destroys it.
    EXPECT_EQ(SendMessageA(probe, PROBE_NOTIFY, 0, 0), 1);
    // The probe now goes away while its own window procedure is still running, so the state is
    // already released when the notification returns.
    log.destroyInside = probe;
    EXPECT_EQ(SendMessageA(probe, PROBE_NOTIFY, 0, 0), 0);
    EXPECT_EQ(log.calls, 2);
    EXPECT_FALSE(IsWindow(probe));
    // The state pointer is stale by now; it serves only as a value to compare and is not read
    // through here.
    EXPECT_EQ(TQ2CTL_StillThere(probe, state), 0);
    // The owner is a living window, yet a null state still counts as gone.
    EXPECT_EQ(TQ2CTL_StillThere(owner, nullptr), 0);

    // Without a record there is no control.
    EXPECT_EQ(CreateWindowExA(0, kProbeClass, "", WS_CHILD, 0, 0, 10, 10, owner, nullptr,
                              GetModuleHandleA(nullptr), nullptr),
              nullptr);
}

TEST_F(ControlState, AnotherWindowTakingTheMouseEndsTheDragButItsOwnReleaseDoesNot) {
    ProbeState record = {owner, 1, {}, 0, 0, RGB(0, 0, 0)};
    HWND probe = CreateProbe(&record);
    ASSERT_NE(probe, nullptr);
    ProbeState* state = TQ2CTL_ControlState<ProbeState>(probe);
    SendMessageA(probe, PROBE_DRAG, 0, 0);
    EXPECT_EQ(GetCapture(), probe);
    SendMessageA(probe, PROBE_END_DRAG, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(state->dragEnds, 0);

    SendMessageA(probe, PROBE_DRAG, 0, 0);
    // SetCapture sends WM_CAPTURECHANGED to the probe before it returns, so the checks need no
    // message pumping.
    SetCapture(owner);
    EXPECT_EQ(state->dragging, 0);
    EXPECT_EQ(state->dragEnds, 1);
    // The owner still holds the mouse at this point and would keep it beyond the test.
    ReleaseCapture();
}

TEST_F(ControlState, OffscreenPaintingDrawsTheWholeControlAndLeaksNothing) {
    ProbeState record = {owner, 1, {}, 0, 0, RGB(0, 160, 0)};
    HWND probe = CreateProbe(&record);
    ASSERT_NE(probe, nullptr);
    // Lets the messages of the creation pass first, so that they do not disturb the count taken
    // next.
    PumpMessages();
    int before = LiveGdiObjects();
    for (int i = 0; i < 50; ++i) {
        InvalidateRect(probe, nullptr, FALSE);
        // Forces one paint per round; without it the invalidations would merge into a single
        // WM_PAINT.
        UpdateWindow(probe);
    }
    EXPECT_EQ(LiveGdiObjects(), before);

    HDC dc = GetDC(probe);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 160, 0));
    EXPECT_EQ(GetPixel(dc, 39, 29), RGB(0, 160, 0));
    ReleaseDC(probe, dc);
}

TEST_F(ControlState, TheParentsBackgroundLandsUnderTheControlAtItsPlace) {
    HWND backdrop = CreateBackdrop(owner);
    ASSERT_NE(backdrop, nullptr);
    ProbeState record = {backdrop, 1, {}, 0, 0, CLR_INVALID};
    // At x 90 and 40 wide the probe spans the parent's columns 90 to 129, so the colour edge at
    // 100 falls on its own column 10: pixel 9 is blue, pixel 10 green.
    HWND probe = TQ2CTL_CreateControl(kProbeClass, backdrop, 3, 90, 10, 40, 20, &record);
    ASSERT_NE(probe, nullptr);
    InvalidateRect(probe, nullptr, FALSE);
    UpdateWindow(probe);
    HDC dc = GetDC(probe);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 9, 19), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 10, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 39, 19), RGB(0, 255, 0));
    ReleaseDC(probe, dc);
}

TEST_F(ControlState, DialogsFromTemplatesGetTheirParameter) {
    HWND dialog = TQ2CTL_CreateTemplateDialog(GetModuleHandleA(nullptr), owner, WS_POPUP | DS_MODALFRAME,
                                              KeepParameter, 77);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 77);
    // A dialog keeps its pointer in DWLP_USER instead of slot 0. The 77 is only compared as a
    // pointer value, so it need not point to anything.
    EXPECT_EQ(TQ2CTL_StillThereAt(dialog, DWLP_USER, reinterpret_cast<void*>(77)), 1);
    DestroyWindow(dialog);
    EXPECT_EQ(TQ2CTL_StillThereAt(dialog, DWLP_USER, reinterpret_cast<void*>(77)), 0);

    EXPECT_EQ(TQ2CTL_RunTemplateDialog(GetModuleHandleA(nullptr), owner, WS_POPUP | DS_MODALFRAME, EndAtOnce, 5), 6);
}
