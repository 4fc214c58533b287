// The CPi panel as a user and a host meet it: opened with the main window's
// CPi button, driven by mouse and key messages to its pads and buttons and by
// its keep menu's commands, checked through the chunk.
#include <cstring>
#include <limits>
#include "tests/editor/editor_fixture.h"
#include "tests/editor/panel_test_support.h"

namespace editor_test {
namespace {

const char kCpiTitle[] = "CPi (Color Panel Interface)";
const ControlPlace kCpiButton = {75, 76};
const ControlPlace kLink = {5, 5};
// Indexed by channel, 0 for left and 1 for right. The right channel's controls sit 150 to the
// right of the left one's.
const ControlPlace kPads[2] = {{50, 170}, {200, 170}};
const ControlPlace kResets[2] = {{69, 30}, {219, 30}};

// Modes 1 to 3 stand in the channel's first column, 4 to 6 in the second, 30 apart. Mode 5 of
// channel 1 is at x = 105 + 150 = 255 and y = 70 + 30 x (4 % 3) = 100.
ControlPlace ModeButton(int channel, int mode) {
    return {(mode <= 3 ? 69 : 105) + 150 * channel, 70 + 30 * ((mode - 1) % 3)};
}

// Opens the editor and then the panel through the main window's button, and judges what the panel
// wrote by reading the effect's chunk. Positions on a pad are in the pad's own coordinates, where
// the crosshair runs from 2 to 102 on both axes.
class CpiPanelTest : public EditorTest {
protected:
    // Opens the editor in a new host window and the CPi panel from it.
    HWND OpenCpi(AEffect* effect) {
        HWND host = NewHostWindow();
        // Kept for the tests that click the main window again. If the editor does not open,
        // OpenCpi returns null and the caller's ASSERT ends the test.
        main = OpenEditor(effect, host);
        if (!main) return nullptr;
        Click(ControlAt(main, kCpiButton));
        return PanelOf(host);
    }
    static HWND PanelOf(HWND host) { return FindPanel(host, kCpiTitle); }
    // Press and release at one point, with no move between. The point may lie outside the pad: an
    // x of -40 travels as the word 0xFFD8, so it arrives as intended only if the words are read as
    // signed.
    static void Drag(HWND pad, int x, int y) {
        SendMessageA(pad, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(pad, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static void Key(HWND pad, WPARAM key) { SendMessageA(pad, WM_KEYDOWN, key, 1); }
    // Compares bit patterns, not values, so a difference in the last bit of a float counts, and so
    // does the sign of a zero.
    static void ExpectPair(const ChannelParams& channel, uint32_t delay, uint32_t coef, const char* what) {
        EXPECT_EQ(Bits(channel.colorDelay), delay) << what;
        EXPECT_EQ(Bits(channel.colorCoef), coef) << what;
    }
    HWND main = nullptr;
};

TEST_F(CpiPanelTest, OpensOnceWithItsControlsAndShowsTheRecordsModes) {
    AEffect* effect = NewEffect();
    PresetRecord record = Chunk(effect);
    record.left.colorDelay = 9.0f;  // mode 2
    record.left.colorCoef = 0.25f;
    record.right.colorDelay = 600.0f;  // mode 6
    record.right.colorCoef = 0.0f;
    SetChunk(effect, record);
    HWND panel = OpenCpi(effect);
    ASSERT_NE(panel, nullptr);
    RECT client;
    GetClientRect(panel, &client);
    EXPECT_EQ(client.right, 340);
    EXPECT_EQ(client.bottom, 300);
    // One link switch, two pads, two reset buttons and two sets of six mode buttons.
    EXPECT_EQ(Children(panel).size(), 17u);
    EXPECT_EQ(ControlValue(ControlAt(panel, kLink)), 1.0f);
    for (int mode = 1; mode <= 6; ++mode) {
        // Exactly one mode button is lit for each channel, the one whose range holds the record's
        // pair.
        EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(0, mode))), mode == 2 ? 1.0f : 0.0f) << mode;
        EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(1, mode))), mode == 6 ? 1.0f : 0.0f) << mode;
    }
    EXPECT_TRUE(SameBytes(Chunk(effect), record));  // showing writes nothing
    Click(ControlAt(main, kCpiButton));
    EXPECT_EQ(PanelOf(GetParent(main)), panel);
    // A second click on the button must find the open panel again and not add a second set of
    // controls.
    EXPECT_EQ(Children(panel).size(), 17u);
}

TEST_F(CpiPanelTest, PadPositionsGiveTheExactFloat32PairOfEachModeOnBothChannels) {
    AEffect* effect = NewEffect();
    HWND panel = OpenCpi(effect);
    ASSERT_NE(panel, nullptr);
    // The pairs are given as float bits. In mode 3 the delay falls by 1 for each row, 104 - y: 102
    // at y = 2 and 52 at y = 52. The coefficient grows with x, from about 0.5 at x = 2 to 0.98 at
    // x = 102.
    const struct {
        int mode, x, y;
        uint32_t delay, coef;
        int otherMode;  // the mode the linked pad shows the pair in
    } cases[] = {
        {1, 90, 13, 0x3F800000u, 0xBF3CB924u, 1},   {2, 27, 77, 0x40B00000u, 0x3E800000u, 2},
        {3, 2, 2, 0x42CC0000u, 0x3F000002u, 3},     {3, 52, 52, 0x42500000u, 0x3F3D70A5u, 3},
        {4, 90, 13, 0x42B60000u, 0xBF6C2268u, 4},   {5, 102, 102, 0x42CE0000u, 0xBEFFFFFFu, 5},
        {6, 2, 2, 0x447A0000u, 0x3F7AE148u, 6},
        {6, -40, 300, 0x3F800000u, 0x3F7AE148u, 1},  // outside: clamped to (2, 102), a delay of 1
        {1, 52, 52, 0x3F800000u, 0x00000000u, 1},
    };
    for (int channel = 0; channel < 2; ++channel)
        for (const auto& c : cases) {
            // The mode is set first, because the same point means a different pair in each mode.
            Click(ControlAt(panel, ModeButton(channel, c.mode)));
            Drag(ControlAt(panel, kPads[channel]), c.x, c.y);
            const PresetRecord record = Chunk(effect);
            ExpectPair(record.left, c.delay, c.coef, "left");
            ExpectPair(record.right, c.delay, c.coef, "right");  // linked
            // The linked pad works out its mode from the pair, not from the other pad's buttons.
            // Hence mode 6 dragged to a delay of 1 appears as mode 1 on the other side.
            EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(1 - channel, c.otherMode))), 1.0f) << c.mode;
        }
}

TEST_F(CpiPanelTest, LinkOffResetAndModeSwitchesKeepTheOtherChannel) {
    AEffect* effect = NewEffect();
    HWND panel = OpenCpi(effect);
    ASSERT_NE(panel, nullptr);
    HWND left = ControlAt(panel, kPads[0]);
    // The panel opens with the link on, so one click turns it off.
    Click(ControlAt(panel, kLink));
    EXPECT_EQ(ControlValue(ControlAt(panel, kLink)), 0.0f);
    // Taken once the link is off; the whole struct must come through the edits of the left channel
    // unchanged.
    const ChannelParams right = Chunk(effect).right;

    Click(ControlAt(panel, ModeButton(0, 2)));
    Drag(left, 52, 52);
    EXPECT_EQ(Chunk(effect).left.colorDelay, 9.0f);
    Click(ControlAt(panel, ModeButton(0, 5)));  // the crosshair stays, the values follow the mode
    // The coefficient at the centre is a rounding residue of about 1.1e-8, not zero, so the exact
    // bits are expected.
    ExpectPair(Chunk(effect).left, Bits(303.0f), 0x32400000u, "mode 5 at the centre");
    EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(0, 2))), 0.0f);

    Click(ControlAt(panel, kResets[0]));
    PresetRecord record = Chunk(effect);
    // Reset gives a delay of 1 and a coefficient of 0, which belongs to mode 1, so that button
    // lights whatever mode was set before.
    ExpectPair(record.left, Bits(1.0f), 0u, "reset");
    EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(0, 1))), 1.0f);
    EXPECT_EQ(std::memcmp(&record.right, &right, sizeof right), 0);

    // Link on again: the right pad follows the left one.
    Click(ControlAt(panel, kLink));
    // The mode change makes the left pad write its pair, which the link carries to the right
    // channel. What matters is that both are equal, not which values they have.
    Click(ControlAt(panel, ModeButton(0, 3)));
    record = Chunk(effect);
    EXPECT_EQ(Bits(record.right.colorDelay), Bits(record.left.colorDelay));
    EXPECT_EQ(Bits(record.right.colorCoef), Bits(record.left.colorCoef));
    EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(1, 3))), 1.0f);
}

TEST_F(CpiPanelTest, ModeOneDragsOnlySidewaysAndArrowKeysStopAtThePadEdges) {
    AEffect* effect = NewEffect();
    HWND panel = OpenCpi(effect);
    ASSERT_NE(panel, nullptr);
    HWND pad = ControlAt(panel, kPads[0]);
    Click(ControlAt(panel, kResets[0]));
    SendMessageA(pad, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(52, 52));
    // Taken with the button still down: the moves below continue this drag.
    const PresetRecord centre = Chunk(effect);
    // In mode 1 the vertical position has no meaning, so 38 rows down must leave the chunk as it
    // was. One column to the side then changes the coefficient while the delay stays 1.
    SendMessageA(pad, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(52, 90));  // straight down
    EXPECT_TRUE(SameBytes(Chunk(effect), centre));
    SendMessageA(pad, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(53, 90));
    EXPECT_EQ(Chunk(effect).left.colorDelay, 1.0f);
    EXPECT_NE(Chunk(effect).left.colorCoef, 0.0f);
    // Another window takes the mouse: the drag ends there.
    SetCapture(main);
    // The pad already lost the capture when the main window took it. Releasing it here leaves the
    // mouse with no window.
    ReleaseCapture();
    const PresetRecord dropped = Chunk(effect);
    // The message still claims that the button is down, so the pad has to go by its own record of
    // the drag.
    SendMessageA(pad, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 90));
    EXPECT_TRUE(SameBytes(Chunk(effect), dropped));

    Click(ControlAt(panel, ModeButton(0, 3)));
    Drag(pad, 102, 2);
    const PresetRecord corner = Chunk(effect);
    ExpectPair(corner.left, Bits(102.0f), Bits(0.98f), "top right");
    // The crosshair stands at x = 102 and y = 2, the right and top edges, so steps further out
    // must write nothing new.
    Key(pad, VK_RIGHT);
    Key(pad, VK_UP);
    EXPECT_TRUE(SameBytes(Chunk(effect), corner));
    Key(pad, VK_LEFT);
    Key(pad, VK_DOWN);
    // One row down from y = 2 lowers the delay from 102 to 101.
    EXPECT_EQ(Chunk(effect).left.colorDelay, 101.0f);
    Drag(pad, 2, 102);
    ExpectPair(Chunk(effect).left, Bits(2.0f), 0x3F000002u, "bottom left");
    Key(pad, VK_LEFT);
    Key(pad, VK_DOWN);
    ExpectPair(Chunk(effect).left, Bits(2.0f), 0x3F000002u, "still bottom left");
    SendMessageA(pad, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));  // the centre, in mode 3
    ExpectPair(Chunk(effect).left, 0x42500000u, 0x3F3D70A5u, "double-click");
}

TEST_F(CpiPanelTest, AChunkRestoreWhileOpenMovesTheCrosshairsAndTheModeButtons) {
    AEffect* effect = NewEffect();
    HWND panel = OpenCpi(effect);
    ASSERT_NE(panel, nullptr);
    Click(ControlAt(panel, kLink));  // off: each pad writes only its own channel
    PresetRecord record = Chunk(effect);
    record.left.colorDelay = 600.0f;  // mode 6 at (52, 43)
    record.left.colorCoef = 0.0f;
    record.right.colorDelay = 9.0f;   // mode 2 at (27, 52)
    record.right.colorCoef = 0.25f;
    SetChunk(effect, record);
    EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(0, 6))), 1.0f);
    EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(1, 2))), 1.0f);
    EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(1, 1))), 0.0f);
    // Where the crosshairs are shows in what one step of the arrow keys writes.
    HWND left = ControlAt(panel, kPads[0]), right = ControlAt(panel, kPads[1]);
    Key(left, VK_RIGHT);
    // The step writes the value of row 43, about 590.4, and not the restored 600, which falls
    // between two rows.
    ExpectPair(Chunk(effect).left, 0x44139A3Du, 0xBCA0902Au, "mode 6 at (53, 43)");
    Key(left, VK_LEFT);
    // Back at column 52 the coefficient is a tiny rounding residue instead of the restored 0.
    ExpectPair(Chunk(effect).left, 0x44139A3Du, 0x32000000u, "mode 6 at (52, 43)");
    Key(right, VK_UP);
    // One row up from 52 raises the delay from 9 to about 9.14, which shows that the crosshair
    // stood on the row the restored pair belongs to.
    ExpectPair(Chunk(effect).right, 0x41123D71u, 0x3E800000u, "mode 2 at (27, 51)");

    // A pair outside every mode: mode 6, the crosshair off the pad; a step
    // brings it back at the nearest corner.
    record.left.colorDelay = 5000.0f;
    record.left.colorCoef = 5.0f;
    SetChunk(effect, record);
    Key(left, VK_RIGHT);
    ExpectPair(Chunk(effect).left, 0x447A0000u, 0x3F7AE148u, "mode 6 at (2, 2)");
    // Nor does a pair that is no number at all upset the pad.
    record.left.colorDelay = std::numeric_limits<float>::quiet_NaN();
    record.left.colorCoef = -std::numeric_limits<float>::infinity();
    SetChunk(effect, record);
    // Makes the pad paint while its position comes from values that are not finite, before a key
    // moves it.
    InvalidateRect(left, nullptr, FALSE);
    UpdateWindow(left);
    Key(left, VK_DOWN);
    // NaN is the one float value that differs from itself, so this equality fails if the delay is
    // still NaN.
    EXPECT_EQ(Chunk(effect).left.colorDelay, Chunk(effect).left.colorDelay);  // a number again
}

// The pad as it is on the screen: white where a crosshair line runs.
bool WhiteAt(HWND pad, int x, int y) {
    // Reads the pixels shown, so the pad must be visible and uncovered there. Where GetPixel fails
    // it returns CLR_INVALID, which counts as not white.
    HDC dc = GetDC(pad);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(pad, dc);
    return colour == RGB(255, 255, 255);
}

TEST_F(CpiPanelTest, ThePadsDrawTheirCrosshairWhereTheRecordPutsIt) {
    AEffect* effect = NewEffect();
    HWND panel = OpenCpi(effect);
    ASSERT_NE(panel, nullptr);
    PresetRecord record = Chunk(effect);
    record.left.colorDelay = 600.0f;  // mode 6 at (52, 43)
    record.left.colorCoef = 0.0f;
    record.right.colorDelay = 1.0f;   // mode 1 at column 2 + trunc(0.47 x 51.546...) = 26
    record.right.colorCoef = 0.5f;
    SetChunk(effect, record);
    HWND left = ControlAt(panel, kPads[0]), right = ControlAt(panel, kPads[1]);
    // UpdateWindow paints at once, but does so when some part of the window is invalid, hence the
    // InvalidateRect before it.
    for (HWND pad : {left, right}) {
        InvalidateRect(pad, nullptr, FALSE);
        UpdateWindow(pad);
    }
    // Two points on the vertical line at x = 52, then two on the horizontal one at y = 43. The
    // point (60, 60) lies on neither.
    EXPECT_TRUE(WhiteAt(left, 52, 20));
    EXPECT_TRUE(WhiteAt(left, 52, 90));
    EXPECT_TRUE(WhiteAt(left, 20, 43));
    EXPECT_TRUE(WhiteAt(left, 95, 43));
    EXPECT_FALSE(WhiteAt(left, 60, 60));
    EXPECT_TRUE(WhiteAt(right, 26, 30));
    EXPECT_TRUE(WhiteAt(right, 26, 80));
    for (int y = 3; y < 104; y += 10) EXPECT_FALSE(WhiteAt(right, 60, y)) << y;  // no horizontal line in mode 1
}

// What the timer saw of the open menu, copied out because the menu is closed before the test can
// look. GetMenuState gives all bits set for a missing item, so the checks for a cleared mark fail
// then too.
struct MenuLook {
    int found;
    UINT left, right, all;
};
MenuLook menuLook;
// Runs inside the menu's own message loop. Until the menu window exists it returns with its timer
// still alive and so tries again at the next tick.
void CALLBACK LookAtMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menuWindow = FindWindowA("#32768", nullptr);
    if (!menuWindow) return;
    KillTimer(nullptr, timer);
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
    if (menu) {
        menuLook.found = 1;
        menuLook.left = GetMenuState(menu, 200, MF_BYCOMMAND);
        menuLook.right = GetMenuState(menu, 300, MF_BYCOMMAND);
        menuLook.all = GetMenuState(menu, 100, MF_BYCOMMAND);
    }
    // Ends the menu's loop, which lets the right click that opened it return. It is called even
    // when no menu handle came back, or the test would wait there.
    EndMenu();
}

TEST_F(CpiPanelTest, KeepMenuCommandsKeepTheColourOfAChannelOverAPresetStep) {
    AEffect* effect = NewEffect();
    HWND panel = OpenCpi(effect);
    ASSERT_NE(panel, nullptr);
    // With the link off, the pair set on the left pad stays out of the right channel.
    Click(ControlAt(panel, kLink));
    Click(ControlAt(panel, ModeButton(0, 6)));
    Drag(ControlAt(panel, kPads[0]), 30, 30);
    const PresetRecord before = Chunk(effect);
    const ChannelParams kept = before.left;
    SendMessageA(panel, WM_COMMAND, 200, 0);  // "Keep Color Panel (L)"

    // Cleared first, so found can come from this menu alone.
    menuLook = {};
    // Started before the right click, because SendMessage does not return while the menu is open.
    SetTimer(nullptr, 0, 20, LookAtMenu);
    SendMessageA(panel, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 10));
    Pump();
    ASSERT_TRUE(menuLook.found);
    EXPECT_TRUE(menuLook.left & MF_CHECKED);
    EXPECT_FALSE(menuLook.right & MF_CHECKED);
    EXPECT_FALSE(menuLook.all & MF_CHECKED);
    // Item 300 begins a new column of the menu, set off by a vertical line.
    EXPECT_TRUE(menuLook.right & MF_MENUBARBREAK);

    // The step brings in another preset's record, while the left colour pair must stay as it was.
    // The changed name below proves that a step took place.
    Click(ControlAt(main, kNextPreset));
    PresetRecord record = Chunk(effect);
    EXPECT_EQ(Bits(record.left.colorDelay), Bits(kept.colorDelay));
    EXPECT_EQ(Bits(record.left.colorCoef), Bits(kept.colorCoef));
    EXPECT_NE(std::memcmp(record.name, before.name, sizeof record.name), 0);  // another preset
    // The panel shows the kept pair in mode 6.
    EXPECT_EQ(ControlValue(ControlAt(panel, ModeButton(0, 6))), 1.0f);

    SendMessageA(panel, WM_COMMAND, 101, 0);  // "Keep nothing"
    Click(ControlAt(main, kNextPreset));
    record = Chunk(effect);
    // The two presets may share one of the values, so it is enough that the pair as a whole
    // differs.
    EXPECT_FALSE(Bits(record.left.colorDelay) == Bits(kept.colorDelay) &&
                 Bits(record.left.colorCoef) == Bits(kept.colorCoef));
}

const int kSoakRounds = 500;
TEST_F(CpiPanelTest, OpeningAndClosingTheEditorWithThePanelOpenLeavesNothingBehind) {
    AEffect* effect = NewEffect();
    HWND host = NewHostWindow();
    // A first round makes what the system keeps once it has shown a dialog.
    ASSERT_NE(OpenEditor(effect, host), nullptr);
    Click(ControlAt(MainWindowIn(host), kCpiButton));
    Dispatch(effect, effEditClose);
    Pump();
    // Counted after the first round, so what the system sets up once is not taken for a leak.
    const int windows = ThreadWindowCount();
    const int objects = LiveGdiObjects();
    for (int round = 0; round < kSoakRounds; ++round) {
        HWND window = OpenEditor(effect, host);
        ASSERT_NE(window, nullptr) << round;
        Click(ControlAt(window, kCpiButton));
        HWND panel = PanelOf(host);
        ASSERT_NE(panel, nullptr) << round;
        // Alternates between the pads, and the press moves over columns 0 to 99, which includes
        // points outside the crosshair's range.
        HWND pad = ControlAt(panel, kPads[round % 2]);
        SendMessageA(pad, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(round % 100, 40));
        if (round % 3 == 0) SendMessageA(pad, WM_LBUTTONUP, 0, MAKELPARAM(60, 60));  // else the close ends the drag
        UpdateWindow(panel);
        Dispatch(effect, effEditClose);
        Pump();
        ASSERT_FALSE(IsWindow(panel)) << round;
        // The window class has to be gone after each close, or the next opening would run with a
        // registration left over from the round before.
        ASSERT_EQ(ClassRegistered(), 0) << round;
    }
    EXPECT_EQ(ThreadWindowCount(), windows);
    // At most, not equal: the number of GDI objects may also fall during the rounds.
    EXPECT_LE(LiveGdiObjects(), objects);
}

TEST_F(CpiPanelTest, TheHostClosingTheEditorOrTheEffectWhileThePanelDragsIsSafe) {
    AEffect* effect = NewEffect();
    HWND panel = OpenCpi(effect);
    ASSERT_NE(panel, nullptr);
    HWND pad = ControlAt(panel, kPads[0]);
    SendMessageA(pad, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    // Destroying the parent takes the editor's main window along, with no effEditClose before it
    // and the pad still in a drag.
    DestroyWindow(GetParent(main));  // the host window goes first
    Pump();
    EXPECT_FALSE(IsWindow(panel));
    // The mouse must not stay captured by a pad that no longer exists.
    EXPECT_NE(GetCapture(), pad);
    // The effect is closed last, when its windows are already gone.
    CloseEffect(effect);
}

}  // namespace
}  // namespace editor_test
