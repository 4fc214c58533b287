// The Rotatif knob driven by real window messages: mapping limits, keys,
// wheel, both drag modes, clicks, commands, presets, its menu, editing,
// painting, and an owner or host that destroys it at awkward moments.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "tests/widgets/widget_fixture.h"
#include "widgets/rotatif_parts.h"

using namespace widget_test;

namespace {

// One call of the owner callback as it arrived. The low 16 bits of the code hold the control id,
// which is 7 for a knob built with the default arguments of Make; the value is the one passed to
// the callback, which need not be the value the knob ends with.
struct Notification {
    uint32_t code;
    float value;
};

// Belongs to the fixture and not to a knob, so the list can still be read after a knob has been
// destroyed. With destroyOnNotify set, the next notification destroys that window from inside the
// callback, while the knob is still in the middle of its own message handling.
struct Recorder {
    std::vector<Notification> received;
    HWND destroyOnNotify = nullptr;
};

// The entry is stored before the window is destroyed, so a test can count exactly how many
// notifications came out up to and including the fatal one.
int Record(void* userData, uint32_t code, float value) {
    Recorder* recorder = static_cast<Recorder*>(userData);
    recorder->received.push_back({code, value});
    if (recorder->destroyOnNotify) DestroyWindow(recorder->destroyOnNotify);
    return 1;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

const uint32_t kEvery = 0x01000000u;   // notify on every change
const uint32_t kColours = 0xA0u;       // black outline, palette-10 fill
// Amplitudes whose level is 20 * log10(value): 2.5118864e-26 is 10^-25.6 and gives -512 dB,
// 1.9952623 is 10^0.3 and gives +6 dB. The decibel tests expect these two figures in the menu
// texts.
const float kDbMin = 2.5118864e-26f, kDbMax = 1.9952623f;

}  // namespace

// Each test builds its knobs with Make, sends them window messages and then compares two things:
// the value read back with Value and the calls collected in the recorder. Set is the silent way to
// prepare a value, since it adds nothing to the recorder.
class Rotatif : public WidgetTest {
protected:
    HBITMAP face = nullptr;
    Recorder recorder;

    void SetUp() override {
        WidgetTest::SetUp();
        face = SolidBitmap(32, 32, RGB(0, 0, 200));
        // The mouse mode is a shared setting and not part of a knob. Several tests change it, so
        // each test has to start from 0, meaning relative drag and not inverse.
        TQ2CTL_Settings()->rotMode = 0;
    }
    // The picture is deleted after the base class has finished, because every knob of the test was
    // given this same handle and may still need it until then.
    void TearDown() override {
        WidgetTest::TearDown();
        DeleteObject(face);
    }

    // The default value is also the starting value. All knobs of a test report to the one
    // recorder, so a test with several knobs has to clear it between them. A failed build is
    // reported with EXPECT, because ASSERT cannot be used in a function that returns a value.
    HWND Make(uint32_t style, float minimum = 0.0f, float maximum = 1.0f, float def = 0.5f, float step = 0.001f,
              int id = 7) {
        HWND knob = TQ2CTL_CreateRotatif(owner, id, 10, 10, style, face, 17, 17, 220, 319, minimum, maximum, def,
                                         step, Record, &recorder);
        EXPECT_NE(knob, nullptr);
        return knob;
    }
    static RotatifState* State(HWND knob) { return TQ2CTL_ControlState<RotatifState>(knob); }
    static float Value(HWND knob) { return TQ2CTL_SendCommand(knob, TQ2CTL_CMD_GET_VALUE, 0.0f); }
    static void Set(HWND knob, float value) { TQ2CTL_SendCommand(knob, TQ2CTL_CMD_SET_VALUE, value); }
    static void Key(HWND knob, WPARAM key) { SendMessageA(knob, WM_KEYDOWN, key, 1); }
    static void Wheel(HWND knob, int delta) {
        // The delta travels in the high word as a signed 16-bit number. Going through short and
        // WORD keeps the sign without touching the other bits: -240 becomes 65296, which reads
        // back as -240. The low word 0 means no key or button is held.
        SendMessageA(knob, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), At(20, 20));
    }
    static void Command(HWND knob, int code) { SendMessageA(knob, WM_COMMAND, static_cast<WPARAM>(code), 0); }
    // Drops the codes and keeps the order of arrival, so one comparison checks the number, the
    // order and the values of the notifications.
    std::vector<float> Values() const {
        std::vector<float> values;
        for (const auto& n : recorder.received) values.push_back(n.value);
        return values;
    }
};

TEST_F(Rotatif, BuilderTakesThePictureSizeAndRefusesRangesItCannotMap) {
    HWND knob = Make(kEvery | kColours, 0.0f, 1.0f, 0.25f, 0.001f, 9);
    RECT client;
    GetClientRect(knob, &client);
    EXPECT_EQ(client.right, 32);
    EXPECT_EQ(client.bottom, 32);
    EXPECT_EQ(GetDlgCtrlID(knob), 9);
    EXPECT_TRUE(GetWindowLongA(knob, GWL_STYLE) & WS_TABSTOP);
    const RotatifState* state = State(knob);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(Value(knob), 0.25f);
    // A third of the picture's 32 pixels in whole numbers, plus 2, is 12. Pen and brush come out
    // of the style's low byte: 0xA0 holds 0 in its lower four bits and 10 in its upper four.
    EXPECT_EQ(state->pointerLength, 32 / 3 + 2);
    EXPECT_EQ(state->pointerPen, 0);
    EXPECT_EQ(state->pointerBrush, 10);
    EXPECT_EQ(state->model.decimals, 3);
    EXPECT_EQ(state->maskMode, 1);
    EXPECT_NE(state->mask, nullptr);
    EXPECT_EQ(state->notify.flags, kEvery | kColours | 0x02000000u);

    // An empty range, the 0x10000000 style with a minimum of zero or below, and a limit that is
    // not a number are all turned down with a null handle.
    const struct {
        uint32_t style;
        float minimum, maximum;
    } refused[] = {{0, 1.0f, 1.0f}, {0x10000000u, 0.0f, 1.0f}, {0x10000000u, -2.0f, 1.0f}, {0, NAN, 1.0f}};
    for (const auto& c : refused) {
        EXPECT_EQ(TQ2CTL_CreateRotatif(owner, 1, 0, 0, c.style, face, 17, 17, 220, 319, c.minimum, c.maximum,
                                       c.minimum, 0.1f, Record, &recorder),
                  nullptr)
            << c.minimum << ".." << c.maximum;
    }
    // The first knob must still be the owner's only child, so a refused build leaves no half-made
    // window behind.
    EXPECT_EQ(GetWindow(owner, GW_CHILD), knob);
    EXPECT_EQ(GetWindow(knob, GW_HWNDNEXT), nullptr);
}

// Two ways to set a value with different rules. The set command drops anything outside 0 to 1, so
// 0.75 survives all four attempts; the show function moves it to the nearest limit and turns NaN
// into the minimum. Neither notifies, even on a knob that notifies on every change.
TEST_F(Rotatif, SetValueIgnoresValuesOutsideTheRangeAndShowValueLimitsThem) {
    HWND knob = Make(kEvery | kColours);
    Set(knob, 0.75f);
    EXPECT_EQ(Value(knob), 0.75f);
    for (float outside : {1.5f, -0.1f, NAN, INFINITY}) {
        Set(knob, outside);
        EXPECT_EQ(Value(knob), 0.75f) << outside;
    }
    const struct {
        float shown, expected;
    } limited[] = {{1.5f, 1.0f}, {-0.1f, 0.0f}, {NAN, 0.0f}, {0.3f, 0.3f}};
    for (const auto& c : limited) {
        TQ2CTL_RotatifShowValue(knob, c.shown);
        EXPECT_EQ(Value(knob), c.expected) << c.shown;
    }
    TQ2CTL_RotatifShowValue(owner, 0.5f);  // no knob: nothing
    EXPECT_TRUE(recorder.received.empty());
}

// Up and Down move ten steps, Left and Right one. With a step of 0.001, Up from 0.995 would reach
// 1.005 and is held at exactly 1.0, which is why that comparison needs no tolerance.
TEST_F(Rotatif, ArrowKeysStepAndStopExactlyAtTheLimit) {
    HWND knob = Make(kEvery | kColours);
    Set(knob, 0.995f);
    Key(knob, VK_UP);
    EXPECT_EQ(Value(knob), 1.0f);
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(recorder.received[0].code & 0xFFFFu, 7u);
    EXPECT_EQ(recorder.received[0].value, 1.0f);
    Key(knob, VK_UP);  // at the limit: nothing changes, nothing is sent
    EXPECT_EQ(recorder.received.size(), 1u);

    Set(knob, 0.5f);
    const struct {
        WPARAM key;
        float expected;
    } keys[] = {{VK_LEFT, 0.499f}, {VK_RIGHT, 0.5f}, {VK_DOWN, 0.49f}, {VK_UP, 0.5f}};
    for (const auto& k : keys) {
        Key(knob, k.key);
        EXPECT_NEAR(Value(knob), k.expected, 1e-6f) << k.key;
    }
    // Tab and Escape go to the owner.
    PumpMessages();
    // Draining the queue and then clearing the log removes whatever the earlier steps caused, so
    // the count of two below covers just Tab and Escape. The second pump delivers them in case
    // they were posted.
    OwnerLog().clear();
    Key(knob, VK_TAB);
    Key(knob, VK_ESCAPE);
    PumpMessages();
    ASSERT_EQ(OwnerLog().size(), 2u);
    EXPECT_EQ(OwnerLog()[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(OwnerLog()[0].wParam, static_cast<WPARAM>(VK_TAB));
    EXPECT_EQ(OwnerLog()[1].wParam, static_cast<WPARAM>(VK_ESCAPE));
}

TEST_F(Rotatif, WithoutNotifyOnEveryChangeKeysStepSilently) {
    HWND knob = Make(kColours);
    Key(knob, VK_UP);
    EXPECT_NEAR(Value(knob), 0.51f, 1e-6f);
    EXPECT_TRUE(recorder.received.empty());
}

TEST_F(Rotatif, WheelNotchesStepFiveAndTheInverseBitTurnsThemRound) {
    HWND knob = Make(kEvery | kColours, 0.0f, 100.0f, 50.0f, 1.0f);
    // The cases build on each other, since the value is not reset between them. From 50, one notch
    // adds 5 steps of 1; -240 is two notches and takes 55 to 45; with bit 1 set the direction
    // turns, so +120 gives 40 and -120 gives 45 again. Bit 2 alone leaves the wheel's direction as
    // it is.
    const struct {
        int32_t rotMode;
        int delta;
        float expected;
    } cases[] = {{0, 120, 55.0f}, {0, -240, 45.0f}, {1, 120, 40.0f}, {3, -120, 45.0f}, {2, 120, 50.0f}};
    for (const auto& c : cases) {
        // Changed while the knob exists: the mode is looked up when the wheel turns and not stored
        // at creation.
        TQ2CTL_Settings()->rotMode = c.rotMode;
        Wheel(knob, c.delta);
        EXPECT_EQ(Value(knob), c.expected) << c.rotMode << " " << c.delta;
    }
    // A touchpad's small deltas add up: six of 20 make one notch.
    TQ2CTL_Settings()->rotMode = 0;
    Set(knob, 50.0f);
    for (int i = 0; i < 6; ++i) Wheel(knob, 20);
    EXPECT_EQ(Value(knob), 55.0f);
}

// Each move counts from the previous mouse position and not from the point of the press. Only the
// axis with the larger distance counts, one step of 0.01 per pixel, so the values run 0.53, 0.57,
// 0.59.
TEST_F(Rotatif, RelativeDragStepsPerPixelAndNotifiesOnRelease) {
    HWND knob = Make(kEvery | kColours, 0.0f, 1.0f, 0.5f, 0.01f);
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, At(16, 16));
    EXPECT_EQ(GetCapture(), knob);
    EXPECT_EQ(GetFocus(), knob);
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(16, 13));  // up 3: +3 steps
    EXPECT_NEAR(Value(knob), 0.53f, 1e-6f);
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(20, 12));  // right 4 wins over up 1
    EXPECT_NEAR(Value(knob), 0.57f, 1e-6f);
    // Switching in the middle of a drag takes effect with the next move: two pixels down now add
    // 0.02 instead of taking it away.
    TQ2CTL_Settings()->rotMode = 1;                             // inverse: down raises
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(20, 14));
    EXPECT_NEAR(Value(knob), 0.59f, 1e-6f);
    SendMessageA(knob, WM_LBUTTONUP, 0, At(20, 14));
    EXPECT_EQ(GetCapture(), nullptr);
    std::vector<float> values = Values();
    // The release repeats the last value even though it changes nothing, so the owner can tell the
    // end of a drag from a pause in it.
    ASSERT_EQ(values.size(), 4u);  // three moves and the release
    EXPECT_NEAR(values[3], 0.59f, 1e-6f);
    // Moves without the button only keep the position.
    SendMessageA(knob, WM_MOUSEMOVE, 0, At(0, 0));
    EXPECT_NEAR(Value(knob), 0.59f, 1e-6f);
    EXPECT_EQ(recorder.received.size(), 4u);
}

// The scale starts at 220 degrees and runs clockwise through the top to 319, which is -41, so it
// spans 261 degrees. Straight up is 90 degrees and gives (220 - 90) / 261, about 0.498. The gap at
// the bottom belongs to no value: a pointer there gives the maximum right of the middle and the
// minimum left of it.
TEST_F(Rotatif, AngularDragFollowsTheMouseAndPinsInTheDeadZone) {
    TQ2CTL_Settings()->rotMode = 2;
    HWND knob = Make(kEvery | kColours);
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, At(17, 17));
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(17, 5));  // straight up: about 0.5
    EXPECT_NEAR(Value(knob), (220.0f - 90.0f) / 261.0f, 1e-4f);
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(22, 29));  // below, right of the middle
    EXPECT_NEAR(Value(knob), 1.0f, 1e-6f);
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(12, 29));  // below, left of the middle
    EXPECT_EQ(Value(knob), 0.0f);
    // On the pivot the mouse has no direction, so that move must not notify. The next move lands
    // on the value already held and does notify: in this mode a valid angle is reported even when
    // nothing changed.
    size_t before = recorder.received.size();
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(17, 17));  // on the pivot: nothing at all
    EXPECT_EQ(recorder.received.size(), before);
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(12, 29));  // unchanged, still notified
    EXPECT_EQ(recorder.received.size(), before + 1);
    SendMessageA(knob, WM_LBUTTONUP, 0, At(12, 29));
}

// Ten pixels up make 0.6. Without the notify-on-every-change bit the move itself is silent, so
// both entries come from the release: first the value reached, then the default the knob returns
// to. An owner that reads only the last entry sees 0.5.
TEST_F(Rotatif, SpringBackNotifiesTheDraggedValueThenTheDefault) {
    HWND knob = Make(0x20000000u | kColours, 0.0f, 1.0f, 0.5f, 0.01f);
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, At(16, 16));
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(16, 6));
    SendMessageA(knob, WM_LBUTTONUP, 0, At(16, 6));
    std::vector<float> values = Values();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 0.6f, 1e-6f);
    EXPECT_EQ(values[1], 0.5f);
    EXPECT_EQ(Value(knob), 0.5f);
    Key(knob, VK_UP);  // arrow keys do nothing on a spring-back knob
    EXPECT_EQ(Value(knob), 0.5f);
    // A click without a move: still the release and then the default.
    recorder.received.clear();
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, At(16, 16));
    SendMessageA(knob, WM_LBUTTONUP, 0, At(16, 16));
    EXPECT_EQ(Values(), (std::vector<float>{0.5f, 0.5f}));
}

TEST_F(Rotatif, LosingTheCaptureEndsTheDragAsAReleaseDoes) {
    HWND knob = Make(kColours, 0.0f, 1.0f, 0.5f, 0.01f);
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, At(16, 16));
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(16, 11));
    // Windows tells the knob of the loss with WM_CAPTURECHANGED; no button-up ever arrives. The
    // drag has to end there, with its one notification at 0.55. The later move still claims a held
    // button but changes nothing, because the knob goes by its own pressed state.
    SetCapture(owner);
    EXPECT_EQ(State(knob)->pressed, 0);
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_NEAR(recorder.received[0].value, 0.55f, 1e-6f);
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(16, 1));
    EXPECT_NEAR(Value(knob), 0.55f, 1e-6f);
    ReleaseCapture();
}

// Commands 100, 101 and 102 set the default, the minimum and the maximum. They and the double
// click notify even if the value was already there, which explains the two 1.0 entries, and they
// do so without the notify-on-every-change bit.
TEST_F(Rotatif, ClicksAndCommandsSetDefaultLimitsAndPresets) {
    HWND knob = Make(kColours, 0.0f, 1.0f, 0.5f, 0.01f);
    SendMessageA(knob, WM_LBUTTONDBLCLK, MK_LBUTTON, At(16, 16));  // already the default: still notified
    Command(knob, 101);
    EXPECT_EQ(Value(knob), 0.0f);
    Command(knob, 102);
    EXPECT_EQ(Value(knob), 1.0f);
    Command(knob, 102);
    Command(knob, 100);
    EXPECT_EQ(Values(), (std::vector<float>{0.5f, 0.0f, 1.0f, 1.0f, 0.5f}));

    recorder.received.clear();
    TQ2CTL_RotatifAddPreset(knob, "quarter", 0.25f);
    TQ2CTL_RotatifAddPreset(knob, "outside", 1.5f);  // not added
    TQ2CTL_RotatifAddPreset(knob, nullptr, 0.3f);    // not added
    // Sixteen is the limit. "quarter" took the first place and the two refused presets took none,
    // so 15 of these 19 fit. The last one kept is i = 15 with 15 / 20 = 0.75, reached by command
    // 615.
    for (int i = 1; i < 20; ++i) TQ2CTL_RotatifAddPreset(knob, "more", i / 20.0f);
    EXPECT_EQ(State(knob)->presetCount, 16);
    Command(knob, 600);
    EXPECT_EQ(Value(knob), 0.25f);
    Command(knob, 615);
    EXPECT_EQ(Value(knob), 0.75f);
    Command(knob, 616);  // no preset 16
    EXPECT_EQ(Values(), (std::vector<float>{0.25f, 0.75f}));
    // The menu: the two modes, separator, 7 value items, separator, 16 presets.
    HMENU menu = State(knob)->menu;
    EXPECT_EQ(GetMenuItemCount(menu), 2 + 1 + 7 + 1 + 16);
    char text[64];
    GetMenuStringA(menu, 600, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "quarter");
    // Positions count from 0: two modes, a separator and seven value items fill 0 to 9, so the
    // separator before the presets is at 10.
    EXPECT_EQ(GetMenuState(menu, 10, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
}

// Command 2 disables the knob and command 1 enables it again. While it is disabled, mouse input is
// ignored and no capture is taken, but setting a value and going to the minimum still work; the
// default command waits for the knob to be enabled.
TEST_F(Rotatif, ADisabledKnobTakesNoInputButStillItsCommands) {
    HWND knob = Make(kEvery | kColours, 0.0f, 1.0f, 0.5f, 0.01f);
    Command(knob, 2);
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, At(16, 16));
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(16, 6));
    SendMessageA(knob, WM_LBUTTONUP, 0, At(16, 6));
    SendMessageA(knob, WM_LBUTTONDBLCLK, MK_LBUTTON, At(16, 16));
    Command(knob, 100);  // the default only while enabled
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(recorder.received.empty());
    Set(knob, 0.25f);
    EXPECT_EQ(Value(knob), 0.25f);
    Command(knob, 101);
    EXPECT_EQ(Value(knob), 0.0f);
    Command(knob, 1);
    Command(knob, 100);
    EXPECT_EQ(Value(knob), 0.5f);
}

// Command 10 flips the inverse bit, but only while the angular bit is clear, so modes 2 and 3 stay
// as they are. Command 12 flips the angular bit and keeps the inverse one: 3 becomes 1 and 1
// becomes 3.
TEST_F(Rotatif, MouseModeCommandsFollowTheirRules) {
    HWND knob = Make(kColours);
    const struct {
        int32_t before;
        int command;
        int32_t after;
    } cases[] = {{0, 10, 1}, {1, 10, 0}, {3, 10, 3}, {2, 10, 2}, {0, 12, 2}, {3, 12, 1}, {1, 12, 3}};
    for (const auto& c : cases) {
        TQ2CTL_Settings()->rotMode = c.before;
        Command(knob, c.command);
        EXPECT_EQ(TQ2CTL_Settings()->rotMode, c.after) << c.before << " cmd " << c.command;
    }
    EXPECT_TRUE(recorder.received.empty());
}

// ---- The menu, looked at while its loop runs ----------------------------------

struct MenuLook {
    HWND knob = nullptr;
    HMENU menu = nullptr;
    std::vector<std::string> texts;
    UINT inverse = 0, angular = 0, def = 0, minimum = 0, maximum = 0, current = 0, preset0 = 0, preset1 = 0;
    bool destroyKnob = false;
    bool seen = false;
};
MenuLook look;

void CALLBACK LookAtMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    // Stopped at once, so the procedure runs a single time per opening. Its last step, EndMenu, is
    // what lets the waiting SendMessage return.
    KillTimer(nullptr, timer);
    HMENU menu = look.menu;
    look.seen = true;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        look.texts.push_back(text);
    }
    look.inverse = GetMenuState(menu, 10, MF_BYCOMMAND);
    look.angular = GetMenuState(menu, 12, MF_BYCOMMAND);
    look.current = GetMenuState(menu, 50, MF_BYCOMMAND);
    look.def = GetMenuState(menu, 100, MF_BYCOMMAND);
    look.minimum = GetMenuState(menu, 101, MF_BYCOMMAND);
    look.maximum = GetMenuState(menu, 102, MF_BYCOMMAND);
    // For an id the menu does not contain, GetMenuState returns all bits set, which would read as
    // both checked and greyed. A test may look at these fields only if it added the presets.
    look.preset0 = GetMenuState(menu, 600, MF_BYCOMMAND);
    look.preset1 = GetMenuState(menu, 601, MF_BYCOMMAND);
    if (look.destroyKnob) DestroyWindow(look.knob);
    EndMenu();
}

// The way out if the other timer never closes the menu: after five seconds the test goes on and
// fails on its checks instead of hanging.
void CALLBACK RescueMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    EndMenu();
}

// The record and the menu handle must be ready before the click is sent, since the timer reads
// them while this function is stuck in SendMessage. The rescue timer is stopped afterwards; left
// running, it could close a menu opened by a later test.
void OpenMenu(HWND knob, WPARAM keys = 0) {
    look = MenuLook();
    look.knob = knob;
    look.menu = TQ2CTL_ControlState<RotatifState>(knob)->menu;
    SetTimer(nullptr, 0, 30, LookAtMenu);
    UINT_PTR rescue = SetTimer(nullptr, 0, 5000, RescueMenu);
    SendMessageA(knob, WM_RBUTTONDOWN, MK_RBUTTON | keys, At(16, 16));
    KillTimer(nullptr, rescue);
}

bool Checked(UINT state) { return (state & MF_CHECKED) != 0; }
bool Greyed(UINT state) { return (state & MF_GRAYED) != 0; }

TEST_F(Rotatif, MenuShowsTheValuesAndChecksWhatMatches) {
    TQ2CTL_Settings()->rotMode = 1;
    HWND knob = Make(kColours, 0.0f, 1.0f, 0.075f, 0.002f);
    TQ2CTL_RotatifAddPreset(knob, "delay 10 meters", 0.03030303f);
    TQ2CTL_RotatifAddPreset(knob, "delay 20 meters", 0.06060606f);
    Set(knob, 0.06060606f);
    OpenMenu(knob);
    ASSERT_TRUE(look.seen);
    // The empty texts are separators. The current value is shown with the three decimals that suit
    // the step of 0.002, so 0.06060606 becomes +0.061, while default and limits get six. Positive
    // numbers carry a plus sign and zero has none.
    const std::vector<std::string> expected = {"Inverse Mousemove Mode", "Angular Mousemove Mode", "",
                                               "Current value : +0.061", "Default value (+0.075000)\tDBLCLICK",
                                               "Edit Value\tINS [CTRL+CLICK]", "Adjust Value\t[SHIFT+CLICK]", "",
                                               "Value Min (0.000000)", "Value Max (+1.000000)", "",
                                               "delay 10 meters", "delay 20 meters"};
    EXPECT_EQ(look.texts, expected);
    EXPECT_TRUE(Checked(look.inverse));
    EXPECT_FALSE(Greyed(look.inverse));
    EXPECT_FALSE(Checked(look.angular));
    EXPECT_TRUE(Greyed(look.current));
    EXPECT_FALSE(Checked(look.def));
    EXPECT_FALSE(Checked(look.preset0));
    EXPECT_TRUE(Checked(look.preset1));

    // Rot_Mode 3: angular checked, inverse greyed; the value at the minimum.
    TQ2CTL_Settings()->rotMode = 3;
    // The same knob opens its menu a second time, so texts and check marks must be brought up to
    // date at each opening; the mark on the second preset has to go.
    Set(knob, 0.0f);
    OpenMenu(knob);
    EXPECT_TRUE(Checked(look.angular));
    EXPECT_TRUE(Greyed(look.inverse));
    EXPECT_TRUE(Checked(look.minimum));
    EXPECT_FALSE(Checked(look.maximum));
    EXPECT_FALSE(Checked(look.preset1));
    EXPECT_EQ(look.texts[3], "Current value : 0.000");
}

TEST_F(Rotatif, DecibelMenuTextsCarryDbInsideAndAfterTheParenthesis) {
    // A start value of 0.70794576 is 10^-0.15, which is -3 dB. The range spans many powers of ten,
    // yet the check mark at the default still has to be found.
    HWND knob = Make(kColours | 0x00400000u, kDbMin, kDbMax, 0.70794576f, 0.01f);
    OpenMenu(knob);
    ASSERT_GE(look.texts.size(), 10u);
    EXPECT_EQ(look.texts[3], "Current value : -3.000 db");
    EXPECT_EQ(look.texts[4], "Default value (-3.0 db)\tDBLCLICK");
    EXPECT_EQ(look.texts[8], "Value Min (-512.0) db");
    EXPECT_EQ(look.texts[9], "Value Max (+6.0) db");
    EXPECT_TRUE(Checked(look.def));
}

// With style bit 0x04000000 even the separator is left out. Insert and the commands 103 and 104
// must return at once; a box opened here would have nobody to answer it.
TEST_F(Rotatif, NoValueMenuHoldsOnlyTheMouseModes) {
    HWND knob = Make(kColours | 0x04000000u);
    OpenMenu(knob);
    EXPECT_EQ(look.texts, (std::vector<std::string>{"Inverse Mousemove Mode", "Angular Mousemove Mode"}));
    // Neither editing nor adjusting.
    Key(knob, VK_INSERT);
    Command(knob, 103);
    Command(knob, 104);
    EXPECT_TRUE(recorder.received.empty());
}

TEST_F(Rotatif, KnobDestroyedWhileItsMenuIsOpenLeavesNothingBehind) {
    HWND knob = Make(kColours);
    OpenMenu(knob);
    HMENU menu = look.menu;
    // OpenMenu resets the record, so its steps are repeated here by hand to have destroyKnob set
    // before the click. The menu handle is kept aside because the knob's state cannot be asked for
    // it once the knob is gone.
    look = MenuLook();
    look.knob = knob;
    look.menu = menu;
    look.destroyKnob = true;
    SetTimer(nullptr, 0, 30, LookAtMenu);
    UINT_PTR rescue = SetTimer(nullptr, 0, 5000, RescueMenu);
    SendMessageA(knob, WM_RBUTTONDOWN, MK_RBUTTON, At(16, 16));
    KillTimer(nullptr, rescue);
    EXPECT_TRUE(look.seen);
    EXPECT_FALSE(IsWindow(knob));
    // The knob owns its menu and has to free it even when it is destroyed from inside the menu's
    // own loop.
    EXPECT_FALSE(IsMenu(menu));
}

// ---- Editing ----------------------------------------------------------------------

std::string typed;
bool typedSeen;
std::string initialText;
void CALLBACK TypeIntoEditBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX);
    // The timer keeps running until the box exists and is stopped only then, so it does not matter
    // how long the box takes to open.
    if (!box) return;
    KillTimer(nullptr, timer);
    HWND edit = GetDlgItem(box, 10);
    char text[64] = "";
    GetWindowTextA(edit, text, sizeof text);
    initialText = text;
    typedSeen = true;
    SetWindowTextA(edit, typed.c_str());
    // Posted and not sent, so the key is handled after this procedure has returned and the box
    // does not close underneath it. An empty answer stands for Escape.
    PostMessageA(edit, WM_KEYDOWN, typed.empty() ? VK_ESCAPE : VK_RETURN, 1);
}

// Opens the box by Ctrl+click, or by Insert when keys is 0. SendMessage returns after the box has
// closed, so the caller can check the value right away. typedSeen catches the case in which no box
// appeared.
void TypeAnswer(HWND knob, const std::string& text, WPARAM keys = MK_CONTROL) {
    typed = text;
    typedSeen = false;
    SetTimer(nullptr, 0, 10, TypeIntoEditBox);
    UINT_PTR rescue = SetTimer(nullptr, 0, 5000, RescueMenu);
    if (keys == 0)
        SendMessageA(knob, WM_KEYDOWN, VK_INSERT, 1);
    else
        SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON | keys, At(16, 16));
    KillTimer(nullptr, rescue);
    EXPECT_TRUE(typedSeen);
}

// The comma is taken as a decimal point: "-0,5" gives -0.5. "-1,5" lies below -0.99 and is
// dropped, not limited, so neither it nor the cancelled entry adds a notification.
TEST_F(Rotatif, EditBoxTakesATypedValueInsideTheRangeOnly) {
    HWND knob = Make(kColours | 0x00100000u, -0.99f, 0.99f, 0.5f, 0.01f);
    TypeAnswer(knob, "0.25");
    EXPECT_EQ(initialText, "0.500");
    EXPECT_EQ(Value(knob), 0.25f);
    EXPECT_EQ(Values(), (std::vector<float>{0.25f}));
    TypeAnswer(knob, "-1,5");  // outside: nothing
    TypeAnswer(knob, "");      // cancelled: nothing
    TypeAnswer(knob, "-0,5", 0);  // INS edits too
    EXPECT_EQ(Value(knob), -0.5f);
    EXPECT_EQ(Values(), (std::vector<float>{0.25f, -0.5f}));
}

// The box shows and takes levels while the knob keeps amplitudes: -6 becomes 10^(-6 / 20) =
// 0.50118723. Twelve decibels would be about 3.98, above the maximum of about 1.995.
TEST_F(Rotatif, DecibelKnobsAreTypedInDecibels) {
    HWND knob = Make(kColours | 0x00400000u, kDbMin, kDbMax, 0.70794576f, 0.01f);
    TypeAnswer(knob, "-6");
    EXPECT_EQ(initialText, "-3.000");
    EXPECT_FLOAT_EQ(Value(knob), 0.50118723f);
    TypeAnswer(knob, "12 db");  // above +6 dB: nothing
    EXPECT_EQ(recorder.received.size(), 1u);
}

// What the value-entry dialog gets while it runs: a typed text in a field and
// OK, or Cancel when the text is empty. The timer runs inside its modal loop.
int entryField;
std::string entryText;
int entryOpenings;
HWND entryAnswered;  // each opening gets one answer
void CALLBACK AnswerValueEntry(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY);
    // The timer runs through the whole test and may fire several times for one dialog, so a dialog
    // already answered is skipped. Once it has closed, the null handle is stored here, and a later
    // dialog gets its answer even if Windows gives it the same handle again.
    if (dialog == entryAnswered) return;
    entryAnswered = dialog;
    if (!dialog) return;
    ++entryOpenings;
    if (entryText.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    SetDlgItemTextA(dialog, entryField, entryText.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// Typed milliseconds arrive as seconds: "50 ms" is 0.05. The dialog opens by command 103, by
// Ctrl+click and by the middle button. The count of three proves that the last two attempts did
// reach the dialog and were dropped afterwards.
TEST_F(Rotatif, TimeKnobsTakeTheSecondsOfTheValueEntryDialog) {
    HWND knob = Make(kColours | 0x00200000u, 0.0f, 1.0f, 0.075f, 0.002f);
    UINT_PTR answer = SetTimer(nullptr, 0, 10, AnswerValueEntry);
    entryOpenings = 0;
    entryField = 11;  // milliseconds
    entryText = "50 ms";
    Command(knob, 103);
    EXPECT_FLOAT_EQ(Value(knob), 0.05f);
    EXPECT_EQ(Values(), (std::vector<float>{Value(knob)}));
    entryField = 10;
    entryText = "2";  // above the range: nothing
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, At(16, 16));
    entryText = "";  // Cancel: nothing
    SendMessageA(knob, WM_MBUTTONDOWN, MK_MBUTTON, At(16, 16));
    KillTimer(nullptr, answer);
    EXPECT_EQ(entryOpenings, 3);
    EXPECT_FLOAT_EQ(Value(knob), 0.05f);
    EXPECT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Unlike the edit box, this dialog does not hold up the click that opens it, so the knob has to
// remember its handle. A second Shift+click replaces the first dialog. On closing, the dialog
// reports back with command 105, and the knob clears the handle so that it never refers to a dead
// window.
TEST_F(Rotatif, ShiftClicksOpenTheAdjustDialogThatTheKnobForgetsOnceClosed) {
    HWND knob = Make(kColours | 0x00200000u, 0.0f, 1.0f, 0.075f, 0.002f);
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(16, 16));
    HWND first = State(knob)->adjustDialog;
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(GetCapture(), first);
    SendMessageA(knob, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, At(16, 16));  // a new one closes the first
    HWND second = State(knob)->adjustDialog;
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    SendMessageA(second, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(State(knob)->adjustDialog, nullptr);  // command 105 arrived
    EXPECT_EQ(Value(knob), 0.075f);
    EXPECT_TRUE(recorder.received.empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

// ---- Painting ----------------------------------------------------------------------

TEST_F(Rotatif, PaintsTheFaceInItsCircleThePointerAndTheFocusDot) {
    HWND knob = Make(kColours, 0.0f, 1.0f, 0.5f, 0.01f);
    const RotatifState* state = State(knob);
    const COLORREF white = RGB(255, 255, 255), blue = RGB(0, 0, 200);
    {
        Canvas canvas(32, 32, white);
        PaintRotatif(state, canvas.dc);
        EXPECT_EQ(canvas.At(0, 0), white);      // outside the circle
        EXPECT_EQ(canvas.At(5, 17), blue);      // the face
        EXPECT_EQ(canvas.At(17, 10), TQ2CTL_GetColor(10)) << std::hex << canvas.At(17, 10);  // the needle, up
        EXPECT_EQ(canvas.At(17, 24), blue);     // no focus dot
    }
    SetFocus(knob);
    ASSERT_EQ(State(knob)->focused, 1);
    Set(knob, 0.0f);  // the needle points at 220 degrees, lower left
    {
        Canvas canvas(32, 32, white);
        PaintRotatif(state, canvas.dc);
        EXPECT_EQ(canvas.At(17, 10), blue);
        EXPECT_EQ(canvas.At(11, 22), TQ2CTL_GetColor(10)) << std::hex << canvas.At(11, 22);
        EXPECT_EQ(canvas.At(17, 24), TQ2CTL_GetColor(2));  // the focus dot
    }
    SetFocus(owner);
    EXPECT_EQ(State(knob)->focused, 0);
    Set(knob, 0.5f);
    // Disabled, the knob shows a cross in place of the pointer, although its value is 0.5 again
    // and the needle would cross (17, 10).
    Command(knob, 2);
    {
        Canvas canvas(32, 32, white);
        PaintRotatif(state, canvas.dc);
        EXPECT_EQ(canvas.At(16, 16), white);  // the cross's white inside
        EXPECT_EQ(canvas.At(17, 10), blue);   // no pointer
    }
}

// ---- Owners that destroy the knob, and leaks ----------------------------------------

TEST_F(Rotatif, AnOwnerMayDestroyTheKnobInItsHandler) {
    HWND knob = Make(kEvery | kColours | 0x20000000u, 0.0f, 1.0f, 0.5f, 0.01f);
    recorder.destroyOnNotify = knob;
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, At(16, 16));
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(16, 6));
    EXPECT_FALSE(IsWindow(knob));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(recorder.received.size(), 1u);

    for (int command : {100, 101, 102}) {
        recorder.received.clear();
        // The recorder still names the previous knob here, so the new handle has to be stored
        // before the command is sent.
        knob = Make(kColours);
        recorder.destroyOnNotify = knob;
        Command(knob, command);
        EXPECT_FALSE(IsWindow(knob));
    }
    // Built without the notify-on-every-change bit, so the move passes silently and the knob lives
    // until the release.
    knob = Make(kColours | 0x20000000u);
    recorder.destroyOnNotify = knob;
    SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, At(16, 16));
    SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, At(16, 6));
    SendMessageA(knob, WM_LBUTTONUP, 0, At(16, 6));  // destroyed at the first of its two notifications
    EXPECT_FALSE(IsWindow(knob));
}

// Tries every 16-bit handle value and counts those GetObjectType recognises; it returns 0 for the
// rest. The total includes objects that have nothing to do with knobs, so only the difference
// between two counts means anything.
int CountGdiObjects() {
    int count = 0;
    for (uintptr_t handle = 1; handle <= 0xFFFF; ++handle)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(handle))) ++count;
    return count;
}

TEST_F(Rotatif, ManyKnobsMadePaintedAndDestroyedLeaveNoObjectBehind) {
    HWND first = Make(kColours);  // the round mask of 32 is made once and kept
    DestroyWindow(first);
    const int before = CountGdiObjects();
    // With 500 rounds, one object lost per knob would raise the count by 500. UpdateWindow makes a
    // pending paint happen before the knob is destroyed, so what painting creates is covered as
    // well.
    for (int round = 0; round < 500; ++round) {
        HWND knob = Make(kColours | 0x00400000u, kDbMin, kDbMax, 0.5f, 0.01f);
        TQ2CTL_RotatifAddPreset(knob, "-6 db", 0.5f);
        SetFocus(knob);
        Key(knob, VK_UP);
        UpdateWindow(knob);
        DestroyWindow(knob);
    }
    EXPECT_EQ(CountGdiObjects(), before);
}
