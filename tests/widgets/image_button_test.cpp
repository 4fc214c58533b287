// The I2p button in all its kinds, driven by real window messages, and the
// lamp button.
#include <vector>
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

namespace {

struct Notification {
    uint32_t code;
    float value;
};

// Shared by the buttons of one test, as Make passes it to each of them. A set destroyOnNotify
// makes Record destroy that window while the notification is still under way.
struct Recorder {
    std::vector<Notification> received;
    HWND destroyOnNotify = nullptr;
};

int Record(void* userData, uint32_t code, float value) {
    Recorder* recorder = static_cast<Recorder*>(userData);
    // Recorded before the window is destroyed, so that this notification still counts.
    recorder->received.push_back({code, value});
    if (recorder->destroyOnNotify) DestroyWindow(recorder->destroyOnNotify);
    return 1;
}

// Negative coordinates survive as 16-bit words: At(-5, 3) is 0x0003FFFB, whose low word reads as
// -5 once it is sign-extended.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

class ImageButton : public WidgetTest {
protected:
    // Same size but different colours, so that one pixel tells which picture is shown.
    HBITMAP up = nullptr, down = nullptr;
    Recorder recorder;

    void SetUp() override {
        WidgetTest::SetUp();
        up = SolidBitmap(24, 16, RGB(0, 0, 200));
        down = SolidBitmap(24, 16, RGB(200, 0, 0));
    }
    void TearDown() override {
        // The base class goes first and the pictures last, as buttons may still be using them
        // until then.
        WidgetTest::TearDown();
        DeleteObject(up);
        DeleteObject(down);
    }

    HWND Make(uint32_t kind, int id = 7) {
        HWND button = TQ2CTL_CreateImageButton(owner, id, 10, 10, kind, up, down, nullptr, Record, &recorder);
        EXPECT_NE(button, nullptr);
        return button;
    }

    static float Value(HWND button) { return TQ2CTL_SendCommand(button, TQ2CTL_CMD_GET_VALUE, 0.0f); }
    // The default point (3, 3) lies inside the 24 by 16 button. Positions come from the message,
    // so the real mouse does not matter.
    static void Press(HWND button, int x = 3, int y = 3) {
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    }
    static void Release(HWND button, int x = 3, int y = 3) { SendMessageA(button, WM_LBUTTONUP, 0, At(x, y)); }
    // Delivers a timer message by hand. A real WM_TIMER arrives only through a message loop, and
    // the repeat tests run none while they tick, so their counts are exact.
    static void Tick(HWND button) { SendMessageA(button, WM_TIMER, I2P_REPEAT_TIMER_ID, 0); }

    // Drops the codes, so a test can compare the whole sequence of values at once.
    std::vector<float> Values() const {
        std::vector<float> values;
        for (const auto& n : recorder.received) values.push_back(n.value);
        return values;
    }
};

TEST_F(ImageButton, TakesItsSizeFromTheUpPicture) {
    HWND button = Make(I2P_PUSH);
    RECT client;
    GetClientRect(button, &client);
    EXPECT_EQ(client.right, 24);
    EXPECT_EQ(client.bottom, 16);
    EXPECT_EQ(GetDlgCtrlID(button), 7);
    EXPECT_TRUE(GetWindowLongA(button, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(Value(button), 0.0f);
}

TEST_F(ImageButton, ToggleFlipsAndNotifiesEachPress) {
    HWND button = Make(I2P_TOGGLE, 0x33);
    Press(button);
    Release(button);
    Press(button);
    Release(button);
    EXPECT_EQ(Values(), (std::vector<float>{1.0f, 0.0f}));
    // The low 16 bits of the code carry the control id.
    EXPECT_EQ(recorder.received[0].code & 0xFFFF, 0x33u);
    EXPECT_EQ(Value(button), 0.0f);
    EXPECT_EQ(GetFocus(), button);
}

TEST_F(ImageButton, RadioSetsOnceAndOnlyTheOwnerClearsIt) {
    HWND button = Make(I2P_RADIO);
    Press(button);
    Release(button);
    // The value is already 1, so this press changes nothing and sends nothing.
    Press(button);
    EXPECT_EQ(Values(), (std::vector<float>{1.0f}));
    EXPECT_EQ(Value(button), 1.0f);
    TQ2CTL_SendCommand(button, TQ2CTL_CMD_SET_VALUE, 0.0f);
    EXPECT_EQ(Value(button), 0.0f);
    EXPECT_EQ(recorder.received.size(), 1u);  // commands never notify
    // After the owner's reset the same press counts again, which gives the second 1.0.
    Press(button);
    EXPECT_EQ(Values(), (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(ImageButton, PushNotifiesOnlyOnAReleaseInside) {
    HWND button = Make(I2P_PUSH);
    Press(button);
    // While held the value is 1, yet nothing has been sent: a plain push button reports at the
    // release, and then goes back to 0.
    EXPECT_EQ(Value(button), 1.0f);  // held
    EXPECT_EQ(GetCapture(), button);
    EXPECT_TRUE(recorder.received.empty());
    Release(button);
    EXPECT_EQ(Values(), (std::vector<float>{1.0f}));
    EXPECT_EQ(Value(button), 0.0f);
    EXPECT_EQ(GetCapture(), nullptr);

    // Pressed, moved out, released outside: cancelled.
    Press(button);
    // Column 40 is beyond the width of 24. A real mouse outside the button would still reach it
    // because of the capture taken at the press.
    SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, At(40, 3));
    Release(button, 40, 3);
    EXPECT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(Value(button), 0.0f);

    // A release without a press does nothing.
    Release(button);
    EXPECT_EQ(recorder.received.size(), 1u);
}

TEST_F(ImageButton, PushGivesTheCaptureBack) {
    HWND button = Make(I2P_PUSH);
    // Another window holds the capture before the press. The button has to remember it and hand it
    // back, not merely let go.
    SetCapture(owner);
    Press(button);
    EXPECT_EQ(GetCapture(), button);
    Release(button);
    EXPECT_EQ(GetCapture(), owner);
    // Otherwise the owner would keep the capture into the next test.
    ReleaseCapture();
}

// Notifications by the tick count before each tick: 5..20 on multiples of 4,
// 21..40 on even counts, then every tick.
TEST_F(ImageButton, AutoRepeatFollowsItsTickSchedule) {
    HWND button = Make(I2P_PUSH | I2P_AUTO_REPEAT);
    Press(button);
    ASSERT_EQ(recorder.received.size(), 1u);  // at the press
    std::vector<int> notifiedAt;
    // The count starts at 0 with the first tick after the press. Comparing the log size around
    // each tick ties a notification to its count; count 4 is a multiple of 4 but still too early.
    for (int count = 0; count < 46; ++count) {
        size_t before = recorder.received.size();
        Tick(button);
        if (recorder.received.size() != before) notifiedAt.push_back(count);
    }
    std::vector<int> expected = {8, 12, 16, 20};
    // Adds the ten even counts 22 to 40, then the five counts 41 to 45. With the first four that
    // makes 19 repeats after the one at the press.
    for (int count = 22; count <= 40; count += 2) expected.push_back(count);
    for (int count = 41; count < 46; ++count) expected.push_back(count);
    EXPECT_EQ(notifiedAt, expected);
    for (const auto& n : recorder.received) EXPECT_EQ(n.value, 1.0f);

    // The release sends nothing more and ends the repeat.
    size_t beforeRelease = recorder.received.size();
    Release(button);
    EXPECT_EQ(recorder.received.size(), beforeRelease);
    EXPECT_EQ(Value(button), 0.0f);
    Tick(button);
    EXPECT_EQ(recorder.received.size(), beforeRelease);
    // KillTimer fails when no such timer exists, so here and below its result shows whether the
    // button's timer is running.
    EXPECT_FALSE(KillTimer(button, I2P_REPEAT_TIMER_ID));  // the timer is gone
}

TEST_F(ImageButton, AutoRepeatHeldForOneSecond) {
    HWND button = Make(I2P_PUSH | I2P_AUTO_REPEAT);
    Press(button);
    // Tick n carries count n - 1, so the 19 ticks cover counts 0 to 18. Counts 8, 12 and 16
    // notify, and these are ticks 9, 13 and 17, at 50 ms each.
    for (int tick = 0; tick < 19; ++tick) Tick(button);  // 50 .. 950 ms
    EXPECT_EQ(recorder.received.size(), 4u);  // the press, then 450, 650 and 850 ms
    Release(button);
}

TEST_F(ImageButton, AutoRepeatPausesWhileTheMouseIsOutside) {
    HWND button = Make(I2P_PUSH | I2P_AUTO_REPEAT);
    Press(button);
    for (int tick = 0; tick < 8; ++tick) Tick(button);  // counts 0..7: silent
    SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, At(-5, 3));
    // If these ticks were counted they would be 8 to 17 and the next one 18, which is silent. The
    // notification after the return shows that counting went on from 8.
    for (int tick = 0; tick < 10; ++tick) Tick(button);  // paused: not counted
    EXPECT_EQ(recorder.received.size(), 1u);
    SendMessageA(button, WM_MOUSEMOVE, MK_LBUTTON, At(5, 3));
    Tick(button);  // count 8
    EXPECT_EQ(recorder.received.size(), 2u);
    Release(button, -5, 3);
}

TEST_F(ImageButton, ARepeatingButtonStartsItsTimerAtThePress) {
    HWND button = Make(I2P_PUSH | I2P_AUTO_REPEAT);
    EXPECT_FALSE(KillTimer(button, I2P_REPEAT_TIMER_ID));
    Press(button);
    // This both finds the timer and removes it, so the release below has to cope with a timer that
    // is already gone.
    EXPECT_TRUE(KillTimer(button, I2P_REPEAT_TIMER_ID));
    Release(button);
}

TEST_F(ImageButton, IndicatorAndDisabledButtonsTakeNoInput) {
    HWND indicator = Make(I2P_INDICATOR, 1);
    HWND toggle = Make(I2P_TOGGLE, 2);
    TQ2CTL_SendCommand(toggle, TQ2CTL_CMD_DISABLE, 0.0f);
    // Mouse and keyboard are both tried, since each is a way to press a button. The toggle then
    // works once enabled, so the disabling was what held it back.
    for (HWND button : {indicator, toggle}) {
        Press(button);
        Release(button);
        SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
        SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
        EXPECT_EQ(Value(button), 0.0f);
    }
    EXPECT_TRUE(recorder.received.empty());
    TQ2CTL_SendCommand(toggle, TQ2CTL_CMD_ENABLE, 0.0f);
    Press(toggle);
    EXPECT_EQ(recorder.received.size(), 1u);
    UpdateWindow(indicator);
}

// A held repeating button whose release can no longer arrive must not keep
// repeating: disabled, or the mouse captured by another window.
TEST_F(ImageButton, AHeldRepeatingButtonStopsWhenItCannotBeReleased) {
    // The first pass disables the held button, the second lets the owner take the capture. Either
    // way it must drop its value, its capture and its timer.
    for (int byCapture = 0; byCapture < 2; ++byCapture) {
        recorder.received.clear();
        HWND button = Make(I2P_PUSH | I2P_AUTO_REPEAT);
        Press(button);
        if (byCapture)
            SetCapture(owner);
        else
            TQ2CTL_SendCommand(button, TQ2CTL_CMD_DISABLE, 0.0f);
        // Counts 0 to 29 would bring eight repeats, the first at count 8, if the button were still
        // running.
        for (int tick = 0; tick < 30; ++tick) Tick(button);
        EXPECT_EQ(recorder.received.size(), 1u) << byCapture;
        EXPECT_NE(GetCapture(), button);
        EXPECT_EQ(Value(button), 0.0f);
        EXPECT_FALSE(KillTimer(button, I2P_REPEAT_TIMER_ID));
        // In the second pass the owner still holds the capture here.
        ReleaseCapture();
        Release(button);  // a late release sends nothing
        EXPECT_EQ(recorder.received.size(), 1u);
        DestroyWindow(button);
    }
}

TEST_F(ImageButton, SetValueMakesAnyNonZeroOne) {
    HWND button = Make(I2P_TOGGLE);
    // 0.5 shows that the value is not cut to an integer, and -3 that the sign does not matter. The
    // zero comes second, when the button is at 1, so it has something to clear.
    const struct {
        float set, expected;
    } cases[] = {{0.5f, 1.0f}, {0.0f, 0.0f}, {-3.0f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        TQ2CTL_SendCommand(button, TQ2CTL_CMD_SET_VALUE, c.set);
        EXPECT_EQ(Value(button), c.expected) << c.set;
    }
    EXPECT_TRUE(recorder.received.empty());
}

TEST_F(ImageButton, KeysPressAndReleaseOrGoToTheOwner) {
    HWND button = Make(I2P_PUSH);
    SendMessageA(button, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Value(button), 1.0f);
    // Bit 30 of lParam says that the key was already down. Such a repeat must not count as a new
    // press, so one value is sent in all.
    SendMessageA(button, WM_KEYDOWN, VK_RETURN, 0x40000000);  // the key repeating
    SendMessageA(button, WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(Values(), (std::vector<float>{1.0f}));  // released at (1, 1), inside
    EXPECT_EQ(GetCapture(), nullptr);

    SendMessageA(button, WM_KEYDOWN, VK_TAB, 0);
    SendMessageA(button, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(button, WM_KEYDOWN, 'A', 0);
    // Tab and Escape are handed on and 'A' is not. Pumping first makes sure that a key still
    // waiting in the queue is counted too.
    PumpMessages();
    std::vector<WPARAM> keys;
    for (const auto& m : OwnerLog())
        if (m.message == WM_KEYDOWN) keys.push_back(m.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_TAB, VK_ESCAPE}));
}

// The window can be gone when the notification returns, so the button's code must not touch its
// state after that without knowing that the window still exists.
TEST_F(ImageButton, AnOwnerMayDestroyTheButtonInItsHandler) {
    const uint32_t kinds[] = {I2P_TOGGLE, I2P_RADIO, I2P_PUSH, I2P_PUSH | I2P_AUTO_REPEAT};
    for (uint32_t kind : kinds) {
        HWND button = Make(kind);
        recorder.destroyOnNotify = button;
        Press(button);
        // Toggle, radio and repeating buttons notify at the press and are gone by now. Only the
        // plain push button still needs its release.
        if (IsWindow(button)) Release(button);
        EXPECT_FALSE(IsWindow(button)) << kind;
        recorder.destroyOnNotify = nullptr;
    }
    EXPECT_EQ(recorder.received.size(), 4u);
}

TEST_F(ImageButton, WithTheModuleEndedNothingIsNotified) {
    HWND button = Make(I2P_TOGGLE);
    HWND lamp = TQ2CTL_CreateLampButton(owner, 9, 40, 10, 0);
    TQ2CTL_EndModule();
    Press(button);
    Press(lamp);
    // Lamp buttons post their notifications, so one sent by mistake would show only after pumping.
    PumpMessages();
    EXPECT_TRUE(recorder.received.empty());
    EXPECT_TRUE(OwnerLog().empty());
    EXPECT_EQ(Value(button), 1.0f);  // the button still works for itself
    // The classes stayed registered while windows of them existed; once those
    // are gone the module can start again.
    DestroyWindow(button);
    DestroyWindow(lamp);
    // Windows refuses to unregister a class while windows of it exist, so both buttons must be
    // destroyed first.
    UnregisterClassA(TQ2CTL_CLASS_I2P, GetModuleHandleA(nullptr));
    ASSERT_EQ(TQ2CTL_InitModule(GetModuleHandleA(nullptr), clientName), 1);
}

TEST_F(ImageButton, LampButtonsPostToTheirOwner) {
    // A toggle alternates, a push button sends 1 for each click and a radio button only for the
    // first. 0x9000 sets both the push and the radio bit and behaves as radio.
    const struct {
        uint32_t flags;
        std::vector<float> expected;  // two clicks
    } cases[] = {
        {0, {1.0f, 0.0f}},                 // toggle
        {0x1000, {1.0f, 1.0f}},            // push
        {0x8000, {1.0f}},                  // radio
        {0x9000, {1.0f}},                  // radio wins
    };
    for (const auto& c : cases) {
        // Without this the messages of the case before would be compared as well.
        OwnerLog().clear();
        HWND lamp = TQ2CTL_CreateLampButton(owner, 21, 10, 10, c.flags);
        ASSERT_NE(lamp, nullptr);
        for (int click = 0; click < 2; ++click) {
            Press(lamp, 1, 1);
            Release(lamp, 1, 1);
        }
        PumpMessages();
        std::vector<float> values;
        for (const auto& m : OwnerLog()) {
            if (m.message != WM_COMMAND) continue;
            EXPECT_EQ(LOWORD(m.wParam), 21);
            // The value comes as the bits of a float in lParam, as with every notification posted
            // to an owner.
            values.push_back(TQ2CTL_BitsFloat(static_cast<uint32_t>(m.lParam)));
        }
        EXPECT_EQ(values, c.expected) << c.flags;
        DestroyWindow(lamp);
    }
}

TEST_F(ImageButton, AnIndicatorNeverShowsTheFocus) {
    HWND indicator = Make(I2P_INDICATOR);
    SetFocus(indicator);
    // Paints before it returns, so the pixel read next is up to date. (1, 1) is inside the corner
    // where the focus mark would go; it has to stay the blue of the up picture.
    RedrawWindow(indicator, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(indicator);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 200));
    ReleaseDC(indicator, dc);
}

TEST_F(ImageButton, PaintsTheDownPictureWhileItsValueIsOne) {
    HWND button = Make(I2P_TOGGLE);
    // Repaints at each call, so a check sees the present state without any pumping.
    auto colourAt = [&](int x, int y) {
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(button);
        COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(button, dc);
        return colour;
    };
    EXPECT_EQ(colourAt(12, 8), RGB(0, 0, 200));
    TQ2CTL_SendCommand(button, TQ2CTL_CMD_SET_VALUE, 1.0f);
    EXPECT_EQ(colourAt(12, 8), RGB(200, 0, 0));
    // Read before the focus and the disabled cross are drawn, to show that this pixel is plain
    // picture until then.
    EXPECT_EQ(colourAt(1, 0), RGB(200, 0, 0));
    SetFocus(button);  // the focus corner: black outline, red inside
    EXPECT_EQ(colourAt(0, 0), TQ2CTL_GetColor(0));
    EXPECT_EQ(colourAt(1, 1), TQ2CTL_GetColor(2));
    TQ2CTL_SendCommand(button, TQ2CTL_CMD_DISABLE, 0.0f);
    EXPECT_EQ(colourAt(1, 0), TQ2CTL_GetColor(0));  // the cross's outline starts in the corner
}
