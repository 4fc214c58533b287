// The adjust-value dialog on real knobs: the steps of each ruler in both
// directions, a decibel knob, the inverse mode lamp, every way of closing it,
// a knob destroyed while its dialog is open, and many openings leaving
// nothing behind.
#include <cmath>
#include <vector>
#include "tests/widgets/widget_fixture.h"
#include "widgets/adjust_value.h"
#include "widgets/rotatif.h"

using namespace widget_test;

namespace {

// Rulers of the 231 x 320 client area: coarse from x 0, medium from 77, fine
// from 154; their rows from y 20 to 300.
const int COARSE_X = 30, MEDIUM_X = 110, FINE_X = 190, RULER_Y = 150;

struct Received {
    std::vector<float> values;
    HWND destroyInside = nullptr;
};
Received received;

int RecordValue(void*, uint32_t code, float value) {
    received.values.push_back(value);
    if (received.destroyInside) DestroyWindow(received.destroyInside);
    return 1;
}

float KnobValue(HWND knob) { return TQ2CTL_SendCommand(knob, TQ2CTL_CMD_GET_VALUE, 0.0f); }

HWND KnobDialog(HWND knob) {
    const RotatifState* state = TQ2CTL_ControlState<RotatifState>(knob);
    return state ? state->adjustDialog : nullptr;
}

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<uint16_t>(x), static_cast<uint16_t>(y)); }

// A drag inside the dialog from (x, y) by (dx, dy) in one move.
void Drag(HWND dialog, int x, int y, int dx, int dy) {
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, At(x + dx, y + dy));
    SendMessageA(dialog, WM_LBUTTONUP, 0, At(x + dx, y + dy));
}

int LiveGdiObjects() {
    int count = 0;
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}
int ThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

class AdjustValue : public WidgetTest {
protected:
    HBITMAP face = nullptr;
    void SetUp() override {
        WidgetTest::SetUp();
        face = SolidBitmap(34, 34, RGB(120, 120, 120));
        received = Received{};
        TQ2CTL_Settings()->aIMode = 0;
    }
    void TearDown() override {
        if (HWND open = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE)) DestroyWindow(open);
        WidgetTest::TearDown();
        DeleteObject(face);
    }
    // A time knob as the ACI panel has them: 0 to 1 s, at 0.075.
    HWND DelayKnob() {
        return TQ2CTL_CreateRotatif(owner, 7, 10, 10, 0x012000A0, face, 17, 17, 220, 319, 0.0f, 1.0f, 0.075f, 0.001f,
                                    RecordValue, nullptr);
    }
    // A level knob in decibels: -512 dB to +6 dB, at -3 dB.
    HWND LevelKnob() {
        return TQ2CTL_CreateRotatif(owner, 8, 60, 10, 0x014000A0, face, 17, 17, 220, 319, 2.5118864e-26f, 1.9952623f,
                                    0.70794576f, 0.001f, RecordValue, nullptr);
    }
    HWND Open(HWND knob) {
        SendMessageA(knob, WM_COMMAND, ROTATIF_CMD_ADJUST, 0);
        HWND dialog = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE);
        EXPECT_NE(dialog, nullptr);
        EXPECT_EQ(KnobDialog(knob), dialog);
        return dialog;
    }
};

}  // namespace

TEST_F(AdjustValue, OpensAtTheKnobWithTheCaptureAndItsSize) {
    HWND knob = DelayKnob();
    ASSERT_NE(knob, nullptr);
    // SHIFT+click opens it, as the menu does.
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(16, 16));
    SendMessageA(knob, WM_LBUTTONUP, MK_SHIFT, At(16, 16));
    PumpMessages();
    HWND dialog = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(KnobDialog(knob), dialog);
    EXPECT_EQ(GetCapture(), dialog);
    RECT client = {}, frame = {};
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &frame);
    EXPECT_EQ(client.right, 231);
    EXPECT_EQ(client.bottom, 320);
    POINT centre = {17, 17};
    ClientToScreen(knob, &centre);
    EXPECT_EQ(frame.left, centre.x - 2);
    EXPECT_EQ(frame.top, centre.y - 2);
    EXPECT_EQ(GetDlgCtrlID(GetWindow(dialog, GW_CHILD)), 100);  // the lamp
}

TEST_F(AdjustValue, EachRulerMovesByItsStepPerPixelBothWays) {
    HWND knob = DelayKnob();
    HWND dialog = Open(knob);
    Drag(dialog, COARSE_X, RULER_Y, 0, 10);  // 10 down: +0.01
    EXPECT_NEAR(KnobValue(knob), 0.085f, 1e-6f);
    ASSERT_EQ(received.values.size(), 1u);
    EXPECT_EQ(received.values[0], KnobValue(knob));  // the owner follows at once
    Drag(dialog, MEDIUM_X, RULER_Y, -20, 0);  // 20 left: -0.0002
    EXPECT_NEAR(KnobValue(knob), 0.0848f, 1e-6f);
    Drag(dialog, FINE_X, RULER_Y, 0, -30);  // 30 up: -0.000003
    EXPECT_NEAR(KnobValue(knob), 0.084797f, 1e-7f);
    Drag(dialog, COARSE_X, RULER_Y, 5, 2);  // the larger motion counts
    EXPECT_NEAR(KnobValue(knob), 0.089797f, 1e-6f);
    Drag(dialog, COARSE_X, RULER_Y, 3, 4);
    EXPECT_NEAR(KnobValue(knob), 0.093797f, 1e-6f);
    Drag(dialog, COARSE_X, RULER_Y, 0, 2000);  // limited to the range
    EXPECT_EQ(KnobValue(knob), 1.0f);
    // A move without the button held changes nothing.
    size_t count = received.values.size();
    SendMessageA(dialog, WM_MOUSEMOVE, 0, At(COARSE_X, RULER_Y + 50));
    EXPECT_EQ(received.values.size(), count);
    EXPECT_EQ(KnobValue(knob), 1.0f);
}

TEST_F(AdjustValue, InverseModeFromTheLampIsKeptForTheNextDialog) {
    HWND knob = DelayKnob();
    HWND dialog = Open(knob);
    // The lamp's corner of the dialog: the capture hands the click on.
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, At(231 - 20, 320 - 12));
    SendMessageA(dialog, WM_LBUTTONUP, 0, At(231 - 20, 320 - 12));
    PumpMessages();
    EXPECT_EQ(TQ2CTL_Settings()->aIMode, 1);
    EXPECT_EQ(TQ2CTL_SendCommand(GetDlgItem(dialog, 100), TQ2CTL_CMD_GET_VALUE, 0.0f), 1.0f);
    Drag(dialog, COARSE_X, RULER_Y, 0, 10);  // down now lowers
    EXPECT_NEAR(KnobValue(knob), 0.065f, 1e-6f);
    SendMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(dialog));
    dialog = Open(knob);
    EXPECT_EQ(TQ2CTL_SendCommand(GetDlgItem(dialog, 100), TQ2CTL_CMD_GET_VALUE, 0.0f), 1.0f);
}

TEST_F(AdjustValue, DecibelKnobsMoveInWholeDecibelSteps) {
    HWND knob = LevelKnob();
    ASSERT_NE(knob, nullptr);
    const float start = KnobValue(knob);
    HWND dialog = Open(knob);
    // A press and a move of no pixels send the value back unchanged.
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, At(COARSE_X, RULER_Y));
    SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, At(COARSE_X, RULER_Y));
    SendMessageA(dialog, WM_LBUTTONUP, 0, At(COARSE_X, RULER_Y));
    ASSERT_EQ(received.values.size(), 1u);
    EXPECT_EQ(received.values[0], start);
    EXPECT_EQ(KnobValue(knob), start);
    Drag(dialog, COARSE_X, RULER_Y, 0, -3);  // 3 up: -3 dB to -6 dB
    EXPECT_NEAR(KnobValue(knob), std::pow(10.0f, -6.0f / 20.0f), 1e-6f);
    Drag(dialog, MEDIUM_X, RULER_Y, 50, 0);  // +0.5 dB
    EXPECT_NEAR(20.0f * std::log10(KnobValue(knob)), -5.5f, 1e-4f);
    Drag(dialog, COARSE_X, RULER_Y, 100, 0);  // the top is +5 dB: +6 truncated
    EXPECT_NEAR(KnobValue(knob), std::pow(10.0f, 5.0f / 20.0f), 1e-5f);
}

TEST_F(AdjustValue, ATitleOrBottomStripPressMovesTheDialogInstead) {
    HWND knob = DelayKnob();
    HWND dialog = Open(knob);
    RECT before = {};
    GetWindowRect(dialog, &before);
    Drag(dialog, 100, 10, 40, 25);  // the title strip
    RECT after = {};
    GetWindowRect(dialog, &after);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 25);
    EXPECT_TRUE(received.values.empty());
    EXPECT_EQ(KnobValue(knob), 0.075f);
    EXPECT_TRUE(IsWindow(dialog));  // the mover's own capture changes do not close it
    EXPECT_EQ(GetCapture(), dialog);
}

TEST_F(AdjustValue, ClosesOnEveryWayOutAndTellsTheKnob) {
    HWND knob = DelayKnob();
    HWND other = SharedWindow(1, 400, 300, 100, 100);
    const struct {
        const char* how;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } ways[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, 0},
        {"right click", WM_RBUTTONDOWN, MK_RBUTTON, At(50, 50)},
        {"middle click", WM_MBUTTONDOWN, MK_MBUTTON, At(50, 50)},
        {"left click left of it", WM_LBUTTONDOWN, MK_LBUTTON, At(-5, 50)},
        {"left click below it", WM_LBUTTONDOWN, MK_LBUTTON, At(50, 400)},
        {"cancel mode", WM_CANCELMODE, 0, 0},
        {"IDCANCEL", WM_COMMAND, IDCANCEL, 0},
        {"close", WM_CLOSE, 0, 0},
    };
    for (const auto& way : ways) {
        HWND dialog = Open(knob);
        SendMessageA(dialog, way.message, way.wParam, way.lParam);
        EXPECT_FALSE(IsWindow(dialog)) << way.how;
        EXPECT_EQ(KnobDialog(knob), nullptr) << way.how;  // command 105 arrived
        EXPECT_EQ(TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE), nullptr) << way.how;
        EXPECT_NE(GetCapture(), dialog);
    }
    // Another window takes the mouse: a click in another application.
    HWND dialog = Open(knob);
    SetCapture(other);
    PumpMessages();
    EXPECT_FALSE(IsWindow(dialog));
    ReleaseCapture();
    // Another window becomes the active one.
    dialog = Open(knob);
    SetActiveWindow(other);
    PumpMessages();
    EXPECT_FALSE(IsWindow(dialog));
    // A second dialog closes the first.
    dialog = Open(knob);
    HWND second = Open(knob);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_EQ(KnobDialog(knob), second);
}

TEST_F(AdjustValue, AKnobDestroyedWithItsDialogOpenTakesTheDialogAlong) {
    HWND knob = DelayKnob();
    HWND dialog = Open(knob);
    DestroyWindow(knob);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE), nullptr);
    // The owner's handler destroys the knob inside a move.
    knob = DelayKnob();
    dialog = Open(knob);
    received.destroyInside = knob;
    Drag(dialog, COARSE_X, RULER_Y, 0, 5);
    EXPECT_EQ(received.values.size(), 1u);
    EXPECT_FALSE(IsWindow(knob));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetCapture(), nullptr);
}

// The fixture's owner stands in for the knob here: it logs the commands it gets.
TEST_F(AdjustValue, TheLibrarysEndClosesItWithoutCallingTheKnob) {
    RotatifModel model = {};
    model.maximum = 1.0f;
    model.value = 0.25f;
    auto closeCommands = [] {
        int count = 0;
        for (const OwnerMessage& m : OwnerLog())
            if (m.message == WM_COMMAND && LOWORD(m.wParam) == 105) ++count;
        return count;
    };
    HWND dialog = TQ2CTL_AdjustValue(owner, owner, 0, 100, 100, 105, nullptr, 3, &model);
    ASSERT_NE(dialog, nullptr);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(closeCommands(), 1);
    dialog = TQ2CTL_AdjustValue(owner, owner, 0, 100, 100, 105, nullptr, 3, &model);
    ASSERT_EQ(TQ2CTL_EndModule(), 1);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(closeCommands(), 1);  // no command once the library has ended
    EXPECT_EQ(TQ2CTL_AdjustValue(owner, owner, 0, 100, 100, 105, nullptr, 3, &model), nullptr);
    ASSERT_EQ(TQ2CTL_InitModule(GetModuleHandleA(nullptr), clientName), 1);  // for the fixture's end
}

TEST_F(AdjustValue, AnEmptyRangeMovesNothingAndDividesByNothing) {
    RotatifModel model = {};
    model.minimum = model.maximum = model.value = 0.5f;
    HWND stand = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, owner, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    HWND dialog = TQ2CTL_AdjustValue(owner, stand, 0, 100, 100, 105, nullptr, 3, &model);
    ASSERT_NE(dialog, nullptr);
    Drag(dialog, COARSE_X, RULER_Y, 0, 40);
    UpdateWindow(dialog);
    EXPECT_TRUE(IsWindow(dialog));
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ(TQ2CTL_AdjustValue(owner, stand, 0, 100, 100, 105, nullptr, 3, nullptr), nullptr);
}

TEST_F(AdjustValue, FiveHundredRoundsLeaveNothingBehind) {
    HWND knob = DelayKnob();
    HWND dialog = Open(knob);
    SendMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpMessages();
    int gdiBefore = LiveGdiObjects(), windowsBefore = ThreadWindows();
    DWORD start = GetTickCount();
    for (int round = 0; round < 500; ++round) {
        dialog = Open(knob);
        ASSERT_NE(dialog, nullptr) << round;
        Drag(dialog, round % 2 ? COARSE_X : FINE_X, RULER_Y, 0, round % 3 ? 1 : -1);
        UpdateWindow(dialog);
        SendMessageA(dialog, round % 2 ? WM_RBUTTONDOWN : WM_KEYDOWN, VK_ESCAPE, 0);
        ASSERT_FALSE(IsWindow(dialog)) << round;
        PumpMessages();
    }
    EXPECT_EQ(LiveGdiObjects(), gdiBefore);
    EXPECT_EQ(ThreadWindows(), windowsBefore);
    EXPECT_EQ(KnobDialog(knob), nullptr);
    std::printf("500 openings in %lu ms\n", static_cast<unsigned long>(GetTickCount() - start));
}
