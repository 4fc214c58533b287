// The value dialogs as a user meets them in the plug-in, through the test
// host: "Edit Value" on the PGi pre-delay knob and on an ACI delay knob with
// a time typed in milliseconds, and SHIFT+click on a level knob adjusting it in decibels on
// the rulers; the record takes the values. The dialogs belong to the
// plug-in's copy of the widget library, so they are found among the windows.
#include <cmath>
#include "tests/editor/editor_fixture.h"
#include "tests/editor/panel_test_support.h"

namespace editor_test {
namespace {

const char kPgiTitle[] = "PGi (Pre-delay & Gain Interface)";
const ControlPlace kPgiButton = {45, 76};
const ControlPlace kPreDelayLeft = {50, 15};
const ControlPlace kDryLeft = {150, 15};
const char kAciTitle[] = "ACI (Algorithm Control Interface)";
const ControlPlace kAciButton = {105, 76};
const ControlPlace kAciLeftRef1Delay = {55, 120};

// A top-level dialog of this thread that holds a child with the id.
struct Search {
    int childId;
    HWND found;
};
BOOL CALLBACK LookForDialog(HWND window, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, "#32770") == 0 && IsWindowVisible(window) && GetDlgItem(window, search->childId)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
HWND FindDialogWithChild(int childId) {
    Search search = {childId, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), LookForDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Runs inside the value-entry dialog's modal loop: types into the
// milliseconds field (id 11) and presses OK.
const char* typedMilliseconds;
bool answered;
void CALLBACK TypeMilliseconds(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindDialogWithChild(63);  // the position field
    if (!dialog) return;
    KillTimer(nullptr, timer);
    answered = true;
    SetDlgItemTextA(dialog, 11, typedMilliseconds);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}
void CALLBACK Rescue(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (HWND dialog = FindDialogWithChild(63)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

class ValueDialogsHostTest : public EditorTest {
protected:
    HWND OpenPgi(AEffect* effect) {
        HWND host = NewHostWindow();
        HWND main = OpenEditor(effect, host);
        if (!main) return nullptr;
        Click(ControlAt(main, kPgiButton));
        return FindPanel(host, kPgiTitle);
    }
};

TEST_F(ValueDialogsHostTest, ATimeTypedInMillisecondsReachesTheRecordInSeconds) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPgi(effect);
    ASSERT_NE(panel, nullptr);
    HWND preDelay = ControlAt(panel, kPreDelayLeft);
    ASSERT_NE(preDelay, nullptr);
    typedMilliseconds = "50 m";
    answered = false;
    SetTimer(nullptr, 0, 10, TypeMilliseconds);
    UINT_PTR rescue = SetTimer(nullptr, 0, 5000, Rescue);
    SendMessageA(preDelay, WM_COMMAND, 103, 0);  // "Edit Value"
    KillTimer(nullptr, rescue);
    Pump();
    EXPECT_TRUE(answered);
    PresetRecord record = Chunk(effect);
    EXPECT_EQ(Bits(record.left.preDelay), Bits(0.05f));
    EXPECT_EQ(Bits(ControlValue(preDelay)), Bits(0.05f));
    EXPECT_EQ(FindDialogWithChild(63), nullptr);
}

TEST_F(ValueDialogsHostTest, ATimeTypedIntoAnAciDelayKnobReachesTheRecordInSeconds) {
    AEffect* effect = NewEffect();
    HWND host = NewHostWindow();
    HWND main = OpenEditor(effect, host);
    ASSERT_NE(main, nullptr);
    Click(ControlAt(main, kAciButton));
    HWND panel = FindPanel(host, kAciTitle);
    ASSERT_NE(panel, nullptr);
    HWND delay = ControlAt(panel, kAciLeftRef1Delay);
    ASSERT_NE(delay, nullptr);
    typedMilliseconds = "50 m";
    answered = false;
    SetTimer(nullptr, 0, 10, TypeMilliseconds);
    UINT_PTR rescue = SetTimer(nullptr, 0, 5000, Rescue);
    SendMessageA(delay, WM_COMMAND, 103, 0);  // "Edit Value"
    KillTimer(nullptr, rescue);
    Pump();
    EXPECT_TRUE(answered);
    EXPECT_EQ(Bits(Chunk(effect).left.refDelay[0]), Bits(0.05f));
    EXPECT_EQ(Bits(ControlValue(delay)), Bits(0.05f));
    EXPECT_EQ(FindDialogWithChild(63), nullptr);
}

TEST_F(ValueDialogsHostTest, ShiftClickAdjustsALevelKnobLiveInDecibels) {
    AEffect* effect = NewEffect();
    HWND panel = OpenPgi(effect);
    ASSERT_NE(panel, nullptr);
    HWND dry = ControlAt(panel, kDryLeft);
    ASSERT_NE(dry, nullptr);
    const float before = ControlValue(dry);
    SendMessageA(dry, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(16, 16));
    SendMessageA(dry, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(16, 16));
    Pump();
    HWND dialog = FindDialogWithChild(100);  // the inverse-mode lamp
    ASSERT_NE(dialog, nullptr);
    // Three pixels up in the coarse ruler: 3 dB less, in the record at once.
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 150));
    SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 147));
    const float expected = std::pow(10.0f, (20.0f * std::log10(std::fabs(before)) - 3.0f) / 20.0f);
    EXPECT_NEAR(ControlValue(dry), expected, 1e-5f);
    Pump();
    EXPECT_NEAR(std::fabs(Chunk(effect).left.dryLevel), expected, 1e-5f);
    SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(30, 147));
    SendMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(dialog));
    // The host closes the editor while a dialog is open: it goes with it.
    SendMessageA(dry, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(16, 16));
    dialog = FindDialogWithChild(100);
    ASSERT_NE(dialog, nullptr);
    Dispatch(effect, effEditClose);
    Pump();
    EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
}  // namespace editor_test
