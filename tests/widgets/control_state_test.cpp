// The control skeleton: the state's life in slot 0, the check after a
// call-out, the capture's end, leak-free off-screen painting and dialogs from
// templates, on a small control of the test's own built like the library's.
#include <cstdint>
#include <vector>
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

namespace {

// Exercises the shared control functions through two small window classes. ProbeProc answers its
// own messages and calls the library's state, painting and capture helpers one by one, while
// KindProbeProc passes its messages to TQ2CTL_ControlProc with a table of functions that record
// their calls in kindLog. The tests build a probe, send it messages and read its state back
// through slot 0; a last group opens dialogs that carry a parameter. Some cases destroy the window
// inside its own call-out, so what is checked afterwards lies outside the window: IsWindow, the
// StillThere functions and the logs.
const char* const kProbeClass = "ControlStateProbe";

// Serves both as the record a test fills on the stack and as the state the control keeps, so a
// test can compare the two.
struct ProbeState {
    HWND owner;
    int tag;
    NotifyTarget notify;
    int dragging;
    int dragEnds;     // drags ended by WM_CAPTURECHANGED
    // CLR_INVALID asks for the parent's background instead of a solid colour.
    COLORREF fill;
};

// Counts one call of the probe's callback and, when asked, destroys the probe.
struct CallbackLog {
    int calls = 0;
    // Set only after the probe exists, because the probe's record must already point at this log
    // when it is created.
    HWND destroyInside = nullptr;
};

// Answers 1 even after destroying the probe, so the 0 expected from PROBE_NOTIFY in that case
// cannot be the callback's own answer.
int ProbeCallback(void* userData, uint32_t, float) {
    CallbackLog* log = static_cast<CallbackLog*>(userData);
    ++log->calls;
    // DestroyWindow delivers WM_DESTROY and WM_NCDESTROY before it returns, so the probe's state
    // is already released when the callback goes back to its caller.
    if (log->destroyInside) DestroyWindow(log->destroyInside);
    return 1;
}

enum { PROBE_NOTIFY = WM_USER + 1, PROBE_DRAG, PROBE_END_DRAG };

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Fetched anew for each message; it can be null before WM_CREATE has attached the record and
    // after the release.
    ProbeState* state = TQ2CTL_ControlState<ProbeState>(window);
    switch (message) {
        // Leaves the switch instead of returning, because DefWindowProcA's nonzero answer lets the
        // creation go on; a 0 here would make CreateWindowExA fail.
        case WM_NCCREATE: TQ2CTL_ClearState(window); break;
        // Answering -1 makes the system destroy the window and CreateWindowExA return null, which
        // is how a creation without a record ends.
        case WM_CREATE: return TQ2CTL_AttachCreateRecord<ProbeState>(window, lParam) ? 0 : -1;
        case WM_DESTROY:
        // An ordinary destruction sends both messages, so TQ2CTL_ReleaseState is called twice and
        // must bear a slot that is already released.
        case WM_NCDESTROY: TQ2CTL_ReleaseState(window); break;
        case WM_PAINT:
            // Without state the message goes to DefWindowProcA, which validates the window;
            // returning 0 unpainted would bring WM_PAINT back again and again.
            if (!state) break;
            {
                // Needs a block of its own, since the later case labels may not jump past its
                // initialisation.
                TQ2CTL_OffscreenPaint paint(window);
                if (state->fill == CLR_INVALID) {
                    TQ2CTL_DrawParentBackground(window, paint.dc);
                } else {
                    HBRUSH brush = CreateSolidBrush(state->fill);
                    RECT all = {0, 0, paint.width, paint.height};
                    FillRect(paint.dc, &all, brush);
                    // One brush is made per paint, so leaving this out would show up as a growing
                    // count in the leak test.
                    DeleteObject(brush);
                }
            }
            return 0;
        // Claims the background is erased though nothing is drawn, so WM_PAINT has to cover the
        // whole client area.
        case WM_ERASEBKGND: return 1;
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
            // Here lParam is the window gaining the capture. The dragging test comes before
            // TQ2CTL_CaptureTaken, so after PROBE_END_DRAG has cleared the flag the release counts
            // no drag end.
            if (state && state->dragging && TQ2CTL_CaptureTaken(window, lParam)) {
                state->dragging = 0;
                ++state->dragEnds;
            }
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window class with the control's slot 0, registered once per program.
void RegisterProbeClass(const char* name, WNDPROC procedure) {
    WNDCLASSA existing;
    // A class stays registered after a test ends, and the fixtures come here in each SetUp. The
    // first registration of a name wins: a later call with another procedure changes nothing.
    if (GetClassInfoA(GetModuleHandleA(nullptr), name, &existing)) return;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    // Exactly one pointer-sized slot at offset 0; without these extra bytes there would be nowhere
    // to store the state pointer.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

// Live GDI objects of the process: under Wine GetObjectType answers for every
// handle value that is one.
int LiveGdiObjects() {
    // Counts the whole process, so only the difference between two calls means anything.
    int count = 0;
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

// A parent whose background is blue left of x = 100 and green from there on.
LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_ERASEBKGND) return DefWindowProcA(window, message, wParam, lParam);
    // The sender supplies the device context in wParam, so this picture can be drawn somewhere
    // other than the backdrop's own window.
    HDC dc = reinterpret_cast<HDC>(wParam);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255)), green = CreateSolidBrush(RGB(0, 255, 0));
    RECT left = {0, 0, 100, 200}, right = {100, 0, 300, 200};
    FillRect(dc, &left, blue);
    FillRect(dc, &right, green);
    DeleteObject(blue);
    DeleteObject(green);
    return 1;
}

HWND CreateBackdrop(HWND owner) {
    WNDCLASSA existing;
    // Registered apart from RegisterProbeClass, without extra bytes, since BackdropProc keeps no
    // state.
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

INT_PTR CALLBACK EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    // Adding 1 lets a single result prove two things: a parameter of 5 comes back as 6 only if it
    // reached the dialog and the dialog's result reached the caller.
    EndDialog(dialog, lParam + 1);
    return TRUE;
}

INT_PTR CALLBACK KeepParameter(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    // Keeps the parameter in the dialog's user slot, where the test can read it after creation.
    if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return message == WM_INITDIALOG;
}

}  // namespace

class ControlState : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RegisterProbeClass(kProbeClass, ProbeProc);
    }
    // Makes control 12 at (10, 20), 40 wide and 30 high; the pixel checks rely on that size.
    HWND CreateProbe(ProbeState* record) {
        return TQ2CTL_CreateControl(kProbeClass, owner, 12, 10, 20, 40, 30, record);
    }
};

TEST_F(ControlState, TheBuilderCopiesTheRecordAndTheSlotFollowsTheWindowsLife) {
    CallbackLog log;
    ProbeState record = {owner, 42, {owner, ProbeCallback, STYLE_NOTIFY_BY_CALLBACK, &log}, 0, 0, RGB(0, 0, 200)};
    HWND probe = CreateProbe(&record);
    ASSERT_NE(probe, nullptr);
    // If the control shared this record, the tag read back below would be 0 and not 42.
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
    log.destroyInside = probe;
    EXPECT_EQ(SendMessageA(probe, PROBE_NOTIFY, 0, 0), 0);
    EXPECT_EQ(log.calls, 2);
    EXPECT_FALSE(IsWindow(probe));
    // The state has been released by now, so the pointer serves only as a value to compare and
    // must not be read through.
    EXPECT_EQ(TQ2CTL_StillThere(probe, state), 0);
    // The owner window is alive, yet a null state must still count as gone.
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
    // The probe gets WM_CAPTURECHANGED before SetCapture returns, so the state can be checked
    // without pumping messages.
    SetCapture(owner);
    EXPECT_EQ(state->dragging, 0);
    EXPECT_EQ(state->dragEnds, 1);
    // The owner still holds the mouse here; it is let go so the capture does not outlast the test.
    ReleaseCapture();
}

TEST_F(ControlState, OffscreenPaintingDrawsTheWholeControlAndLeaksNothing) {
    ProbeState record = {owner, 1, {}, 0, 0, RGB(0, 160, 0)};
    HWND probe = CreateProbe(&record);
    ASSERT_NE(probe, nullptr);
    // Lets waiting messages run first, so objects made by the first paint belong to the starting
    // count.
    PumpMessages();
    int before = LiveGdiObjects();
    for (int i = 0; i < 50; ++i) {
        // UpdateWindow sends WM_PAINT only when something is invalid, so each of the 50 rounds has
        // to invalidate first. A single object lost per paint would raise the count by 50.
        InvalidateRect(probe, nullptr, FALSE);
        UpdateWindow(probe);
    }
    EXPECT_EQ(LiveGdiObjects(), before);

    HDC dc = GetDC(probe);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 160, 0));
    // The corner opposite (0, 0) in a 40 by 30 control, so a picture drawn too small is noticed.
    EXPECT_EQ(GetPixel(dc, 39, 29), RGB(0, 160, 0));
    ReleaseDC(probe, dc);
}

TEST_F(ControlState, TheParentsBackgroundLandsUnderTheControlAtItsPlace) {
    HWND backdrop = CreateBackdrop(owner);
    ASSERT_NE(backdrop, nullptr);
    ProbeState record = {backdrop, 1, {}, 0, 0, CLR_INVALID};
    // Placed at x = 90 so that the colour edge at x = 100 falls inside it: columns 0 to 9 lie over
    // blue, 10 to 39 over green. A background drawn without the shift would be blue throughout.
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
    // The 77 is no real pointer; it is only compared with what the slot holds.
    EXPECT_EQ(TQ2CTL_StillThereAt(dialog, DWLP_USER, reinterpret_cast<void*>(77)), 1);
    DestroyWindow(dialog);
    EXPECT_EQ(TQ2CTL_StillThereAt(dialog, DWLP_USER, reinterpret_cast<void*>(77)), 0);

    EXPECT_EQ(TQ2CTL_RunTemplateDialog(GetModuleHandleA(nullptr), owner, WS_POPUP | DS_MODALFRAME, EndAtOnce, 5), 6);
}

// ---- The common life of a control, on a kind of the test's own ----------------------

namespace {

const char* const kKindProbeClass = "ControlKindProbe";

// Extends the header, so the kind's functions, which receive a ControlHeader, can cast it back to
// this type.
struct KindProbeState : ControlHeader {
    int dragging;
};

// What the kind's functions saw and what they are told to do.
struct KindLog {
    // The log is global because the kind's functions get no user data; a test that counts must
    // start from a fresh one.
    int starts = 0, stops = 0, inputEnds = 0;
    std::vector<UINT> own;  // the messages that reached the control's own function
    int startAnswer = 1;
    int destroyInStart = 0;
    int destroyInInputEnd = 0;
} kindLog;

int ProbeStart(HWND window, ControlHeader*, const CREATESTRUCTA*) {
    ++kindLog.starts;
    // The answer stays startAnswer even then, which allows a start that reports success although
    // its window is gone.
    if (kindLog.destroyInStart) DestroyWindow(window);
    return kindLog.startAnswer;
}
void ProbeStop(HWND, ControlHeader*) { ++kindLog.stops; }
void ProbeInputEnd(HWND window, ControlHeader* control) {
    ++kindLog.inputEnds;
    // Cleared before the possible DestroyWindow, after which control may no longer exist.
    static_cast<KindProbeState*>(control)->dragging = 0;
    if (kindLog.destroyInInputEnd) DestroyWindow(window);  // as an owner told of the drag's end may
}
void ProbePaint(HWND, ControlHeader*, HDC dc, int width, int height) {
    RECT all = {0, 0, width, height};
    // A stock brush belongs to the system, so it is not deleted.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}
LRESULT ProbeOwn(HWND window, ControlHeader* control, UINT message, WPARAM wParam, LPARAM lParam) {
    kindLog.own.push_back(message);
    if (message == PROBE_DRAG) {
        static_cast<KindProbeState*>(control)->dragging = 1;
        TQ2CTL_BeginCapture(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Not const, because tests set flags and dialogCode before building; SetUp puts both back to 0.
ControlKind probeKind = {sizeof(KindProbeState), ProbeOwn, ProbeStart, ProbeStop, ProbeInputEnd, ProbePaint, 0, 0};

LRESULT CALLBACK KindProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return TQ2CTL_ControlProc(&probeKind, window, message, wParam, lParam);
}

}  // namespace

class ControlKindTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RegisterProbeClass(kKindProbeClass, KindProbeProc);
        kindLog = KindLog();
        probeKind.flags = 0;
        probeKind.dialogCode = 0;
    }
    HWND Build() {
        // The record starts all zero, so the nonzero header values the test finds were filled in
        // by the builder.
        KindProbeState record = {};
        return TQ2CTL_BuildControl(kKindProbeClass, WS_VSCROLL, owner, 21, 15, 25, 60, 40, &record);
    }
    static KindProbeState* State(HWND probe) { return TQ2CTL_ControlState<KindProbeState>(probe); }
    // None of the messages the common life answers reached the control's own function.
    static void ExpectOnlyOwnMessages() {
        for (UINT message : kindLog.own) {
            for (UINT common : {WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_PAINT, WM_ERASEBKGND, WM_CAPTURECHANGED,
                                WM_SETFOCUS, WM_KILLFOCUS, WM_GETDLGCODE, WM_COMMAND})
                EXPECT_NE(message, common);
        }
    }
};

TEST_F(ControlKindTest, TheBuilderFillsTheHeaderAndTheLifeFreesWhatStartMade) {
    HWND probe = Build();
    ASSERT_NE(probe, nullptr);
    const KindProbeState* state = State(probe);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->owner, owner);
    EXPECT_EQ(state->self, probe);
    EXPECT_EQ(state->x, 15);
    EXPECT_EQ(state->y, 25);
    EXPECT_EQ(state->width, 60);
    EXPECT_EQ(state->height, 40);
    EXPECT_EQ(state->id, 21);
    EXPECT_EQ(state->enabled, 1);
    EXPECT_EQ(state->focused, 0);
    EXPECT_EQ(GetDlgCtrlID(probe), 21);
    EXPECT_NE(GetWindowLongA(probe, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(kindLog.starts, 1);
    DestroyWindow(probe);
    EXPECT_EQ(kindLog.stops, 1);
    // Runs after the destruction, so the destroy messages are covered along with those of
    // creation.
    ExpectOnlyOwnMessages();

    // A start that fails, or that destroys the control itself: no control,
    // and what it made is freed once.
    struct FailCase {
        // A failed start, a failed start that also destroys the window, and a start that destroys
        // it but reports success.
        int answer, destroyInside;
    } cases[] = {{0, 0}, {0, 1}, {1, 1}};
    for (const FailCase& c : cases) {
        kindLog = KindLog();
        kindLog.startAnswer = c.answer;
        kindLog.destroyInStart = c.destroyInside;
        EXPECT_EQ(Build(), nullptr) << c.answer << c.destroyInside;
        // Exactly one stop catches both a forgotten cleanup and a double one.
        EXPECT_EQ(kindLog.stops, 1) << c.answer << c.destroyInside;
    }
}

TEST_F(ControlKindTest, CaptureLossAndDisablingEndTheInputAndFocusFollowsTheFlags) {
    probeKind.flags = CONTROL_ENABLE_COMMANDS | CONTROL_REDRAW_ON_FOCUS;
    probeKind.dialogCode = DLGC_WANTARROWS;
    HWND probe = Build();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(SendMessageA(probe, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);

    SendMessageA(probe, PROBE_DRAG, 0, 0);
    SetCapture(owner);  // another window takes the mouse
    EXPECT_EQ(kindLog.inputEnds, 1);
    EXPECT_EQ(State(probe)->dragging, 0);
    ReleaseCapture();

    SendMessageA(probe, WM_COMMAND, TQ2CTL_CMD_DISABLE, 0);
    EXPECT_EQ(State(probe)->enabled, 0);
    // The count rises though no drag was running: disabling an enabled control ends the input
    // regardless.
    EXPECT_EQ(kindLog.inputEnds, 2);
    SendMessageA(probe, WM_COMMAND, TQ2CTL_CMD_DISABLE, 0);  // already disabled: nothing ends
    SendMessageA(probe, WM_COMMAND, TQ2CTL_CMD_ENABLE, 0);
    EXPECT_EQ(State(probe)->enabled, 1);
    EXPECT_EQ(kindLog.inputEnds, 2);
    ExpectOnlyOwnMessages();

    // Empties the update region, so an invalid area found after SetFocus comes from the focus
    // change.
    ValidateRect(probe, nullptr);
    SetFocus(probe);
    EXPECT_EQ(State(probe)->focused, 1);
    EXPECT_TRUE(GetUpdateRect(probe, nullptr, FALSE));  // the focus mark is drawn anew
    SetFocus(owner);
    EXPECT_EQ(State(probe)->focused, 0);

    // Disabling ends the input, whose owner destroys the control: the life
    // touches nothing afterwards.
    kindLog.destroyInInputEnd = 1;
    SendMessageA(probe, WM_COMMAND, TQ2CTL_CMD_DISABLE, 0);
    EXPECT_FALSE(IsWindow(probe));
    // SetUp cleared the log and this is the only probe built, so 1 means its state was stopped
    // once despite being destroyed in the middle of a command.
    EXPECT_EQ(kindLog.stops, 1);
}
