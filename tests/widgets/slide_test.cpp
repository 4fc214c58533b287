// The Slide under Wine: the thumb's place for a value in both orientations
// and with the limits either way round, dragging in its two modes, keys,
// wheel, double-click, commands and the menu's settings.
#include <cmath>
#include <string>
#include <vector>
#include "tests/widgets/widget_fixture.h"

namespace {

using namespace widget_test;

// Drives slide windows with sent messages and compares three results: the value read back by
// command, pixels of the repainted window, and the notifications that Record appends to one log.
// The fixture makes the track and thumb as solid bitmaps in two distinct colours, so a single
// pixel tells which of them lies there. The log and the module's settings are shared state: SetUp
// empties the log, and tests that change a setting put it back before they finish. The menu test
// runs differently, because its message returns only when the menu closes, so a timer set
// beforehand reads and closes it.
const COLORREF kTrack = RGB(0, 0, 200), kThumb = RGB(200, 0, 0);

struct Told {
    uint32_t code;
    float value;
};
// The log is a function-local static because Record ignores its user pointer. It therefore lives
// through the whole run, and entries of one test would be counted in the next without the clear in
// SetUp.
std::vector<Told>& ToldLog() {
    static std::vector<Told> log;
    return log;
}
int Record(void*, uint32_t code, float value) {
    ToldLog().push_back({code, value});
    return 1;
}

class Slide : public WidgetTest {
protected:
    // Owned by the fixture: each creator stores its bitmaps here and TearDown deletes them after
    // the base class has finished. A test that makes a second slide must delete the first pair
    // itself, or their handles are lost.
    HBITMAP track = nullptr, thumb = nullptr;
    void TearDown() override {
        WidgetTest::TearDown();
        DeleteObject(track);
        DeleteObject(thumb);
    }
    void SetUp() override {
        WidgetTest::SetUp();
        // The slides are placed at y = 10, so a 220-pixel track reaches y = 230. Whatever the
        // owner clips away cannot be read, since GetPixel gives CLR_INVALID there.
        SetWindowPos(owner, nullptr, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER);  // room for a 220-pixel track
        ToldLog().clear();
    }
    // The preset list's scroll bar: vertical, 17 x 220, thumb 15 x 20,
    // 256 at the minimum end, 1 at the maximum end, step -1.
    HWND ListBar(uint32_t style = 0x01100000) {
        track = SolidBitmap(17, 220, kTrack);
        thumb = SolidBitmap(15, 20, kThumb);
        // The value starts at the default, 1. The thumb's travel runs from row 1 to row 196, so
        // 255 units share 195 pixels and neighbouring items can fall on the same row.
        return TQ2CTL_CreateSlide(owner, 51, 10, 10, style, track, thumb, 256.0f, 1.0f, 1.0f, -1.0f, 0, 4, 1, 1,
                                  Record, nullptr);
    }
    HWND Horizontal(float minimum, float maximum) {
        track = SolidBitmap(128, 17, kTrack);
        thumb = SolidBitmap(20, 15, kThumb);
        return TQ2CTL_CreateSlide(owner, 7, 10, 10, 0x01010000, track, thumb, minimum, maximum, minimum, 1.0f, 2, 4,
                                  1, 1, Record, nullptr);
    }
    static COLORREF At(HWND slide, int x, int y) {
        // RDW_UPDATENOW paints before the call returns. Without it the pixel could still show the
        // value from before the last command, as WM_PAINT otherwise waits for the message loop.
        RedrawWindow(slide, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetDC(slide);
        COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(slide, dc);
        return colour;
    }
    static float Value(HWND slide) { return TQ2CTL_SendCommand(slide, TQ2CTL_CMD_GET_VALUE, 0.0f); }
    static void Set(HWND slide, float value) { TQ2CTL_SendCommand(slide, TQ2CTL_CMD_SET_VALUE, value); }
};

TEST_F(Slide, VerticalListBarHasItemOneAtTheTop) {
    HWND slide = ListBar();
    ASSERT_NE(slide, nullptr);
    RECT client;
    GetClientRect(slide, &client);
    EXPECT_EQ(client.right, 17);
    EXPECT_EQ(client.bottom, 220);
    EXPECT_EQ(Value(slide), 1.0f);
    // Thumb at (1, 1) for item 1, at (1, 196) for 256.
    EXPECT_EQ(At(slide, 5, 2), kThumb);
    EXPECT_EQ(At(slide, 5, 200), kTrack);
    Set(slide, 256.0f);
    EXPECT_EQ(At(slide, 5, 2), kTrack);
    EXPECT_EQ(At(slide, 5, 200), kThumb);
    // The thumb covers rows 196 to 215, so row 195 is the last one of track above it; this pins
    // the end position to the pixel, which row 200 alone would not.
    EXPECT_EQ(At(slide, 5, 195), kTrack);
    EXPECT_TRUE(ToldLog().empty());  // command 4 tells nobody
}

TEST_F(Slide, HorizontalMappingWithLimitsEitherWayRound) {
    for (int reversed = 0; reversed < 2; ++reversed) {
        HWND slide = reversed ? Horizontal(10.0f, 0.0f) : Horizontal(0.0f, 10.0f);
        // The minimum lies at the left whichever limit is larger.
        EXPECT_EQ(At(slide, 6, 8), kThumb) << reversed;
        Set(slide, reversed ? 0.0f : 10.0f);  // the maximum: at 128 - 1 - 20 = 107
        EXPECT_EQ(At(slide, 6, 8), kTrack) << reversed;
        EXPECT_EQ(At(slide, 108, 8), kThumb) << reversed;
        // Only the reversed round tells ignoring from clamping: there the value is 0 and clamping
        // 11 would give 10. In the first round the value is already 10 and both give the same
        // result.
        Set(slide, 11.0f);  // outside: ignored
        EXPECT_EQ(Value(slide), reversed ? 0.0f : 10.0f);
        // The window goes before its bitmaps, and the members are cleared so that TearDown does
        // not delete the same handles again.
        DestroyWindow(slide);
        DeleteObject(track);
        DeleteObject(thumb);
        track = thumb = nullptr;
    }
}

TEST_F(Slide, KeysAndWheelStepTowardTheirEnds) {
    HWND slide = ListBar();
    Set(slide, 100.0f);
    // Up and Down move ten steps of size 1 here, so the values run 100, 90, 100, 110. Left then
    // adds one and the wheel takes off five: five changes, hence five entries in the log.
    SendMessageA(slide, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(Value(slide), 90.0f);  // Up: toward 1
    SendMessageA(slide, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(slide, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Value(slide), 110.0f);
    SendMessageA(slide, WM_KEYDOWN, VK_LEFT, 0);  // vertical, minimum > maximum: -1 step
    EXPECT_EQ(Value(slide), 111.0f);
    SendMessageA(slide, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(Value(slide), 106.0f);  // five steps per notch
    ASSERT_EQ(ToldLog().size(), 5u);  // every change told (notify on every change)
    EXPECT_EQ(ToldLog().back().code, 51u);
    EXPECT_EQ(ToldLog().back().value, 106.0f);
    SendMessageA(slide, WM_KEYDOWN, VK_TAB, 0);
    // The log is read only after the queue has been drained, so that a Tab passed on by a posted
    // message has reached the owner too.
    PumpMessages();
    ASSERT_FALSE(OwnerLog().empty());
    EXPECT_EQ(OwnerLog().back().message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(OwnerLog().back().wParam, static_cast<WPARAM>(VK_TAB));
}

TEST_F(Slide, RelativeDragStepsOnePerPixel) {
    HWND slide = ListBar();
    Set(slide, 100.0f);
    SendMessageA(slide, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 100));
    EXPECT_EQ(GetCapture(), slide);
    SendMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 90));  // up 10 pixels: 10 steps toward 1
    EXPECT_EQ(Value(slide), 90.0f);
    // From 90, the 310 pixels down would give 400; the value stops at the limit of 256.
    SendMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 400));  // captured: far below still counts
    EXPECT_EQ(Value(slide), 256.0f);
    SendMessageA(slide, WM_LBUTTONUP, 0, MAKELPARAM(5, 400));
    EXPECT_NE(GetCapture(), slide);
    ASSERT_FALSE(ToldLog().empty());
    EXPECT_EQ(ToldLog().back().value, 256.0f);
}

TEST_F(Slide, UncapturedDragEndsOffTheSlideAndStartsAgainOnSweeping) {
    Tq2ctlSettings* settings = TQ2CTL_Settings();
    HWND slide = ListBar();
    SendMessageA(slide, WM_COMMAND, 10, 0);  // "Mouse Captured" off
    EXPECT_EQ(settings->sCapture, 0);
    Set(slide, 100.0f);
    SendMessageA(slide, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 100));
    SendMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 95));
    size_t told = ToldLog().size();
    // The slide is 17 pixels wide, so x = 30 is outside. The value stays 95, yet one more
    // notification is expected: it marks the end of the drag, not a change.
    SendMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 95));  // off the slide: the drag ends, told
    EXPECT_NE(GetCapture(), slide);
    ASSERT_EQ(ToldLog().size(), told + 1);
    EXPECT_EQ(ToldLog().back().value, 95.0f);
    SendMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 95));  // back with the button held: a new drag
    // Turning the setting off does not do away with the mouse capture itself: the slide still
    // holds it during a drag and gives it up once the pointer leaves.
    EXPECT_EQ(GetCapture(), slide);
    SendMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 85));
    EXPECT_EQ(Value(slide), 85.0f);
    SendMessageA(slide, WM_LBUTTONUP, 0, MAKELPARAM(5, 85));
    SendMessageA(slide, WM_COMMAND, 10, 0);
    EXPECT_EQ(settings->sCapture, 1);
}

TEST_F(Slide, DirectPositionJumpsSilentlyAndTellsOnRelease) {
    Tq2ctlSettings* settings = TQ2CTL_Settings();
    // The style is ListBar's without 0x01000000, which is what keeps the moves below silent.
    // Assigning the bitmaps within the call leaves them in the members for TearDown.
    HWND slide = TQ2CTL_CreateSlide(owner, 3, 10, 10, 0x00100000, track = SolidBitmap(17, 220, kTrack),
                                    thumb = SolidBitmap(15, 20, kThumb), 256.0f, 1.0f, 1.0f, -1.0f, 0, 4, 1, 1,
                                    Record, nullptr);
    SendMessageA(slide, WM_COMMAND, 12, 0);
    EXPECT_EQ(settings->sSetToPos, 1);
    // The expected values fit a pointer that marks the thumb's top edge: row 196 is exactly the
    // thumb's place for 256. Centring the 20-pixel thumb on the pointer would put it at row 186,
    // about 243.
    SendMessageA(slide, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 196));  // the minimum end: 256
    EXPECT_EQ(Value(slide), 256.0f);
    EXPECT_TRUE(ToldLog().empty());
    SendMessageA(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 1));
    EXPECT_EQ(Value(slide), 1.0f);
    EXPECT_TRUE(ToldLog().empty());  // without "notify on every change" only the release tells
    SendMessageA(slide, WM_LBUTTONUP, 0, MAKELPARAM(5, 1));
    ASSERT_EQ(ToldLog().size(), 1u);
    EXPECT_EQ(ToldLog()[0].value, 1.0f);
    SendMessageA(slide, WM_COMMAND, 12, 0);
    EXPECT_EQ(settings->sSetToPos, 0);
}

TEST_F(Slide, CommandsDoubleClickAndDisabling) {
    HWND slide = ListBar();
    Set(slide, 50.0f);
    Set(slide, 50.0f);  // equal: nothing
    EXPECT_TRUE(ToldLog().empty());
    SendMessageA(slide, WM_COMMAND, 101, 0);  // minimum
    EXPECT_EQ(Value(slide), 256.0f);
    SendMessageA(slide, WM_COMMAND, 101, 0);  // told even when unchanged
    SendMessageA(slide, WM_COMMAND, 102, 0);
    EXPECT_EQ(Value(slide), 1.0f);
    Set(slide, 30.0f);
    SendMessageA(slide, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(Value(slide), 1.0f);  // the default
    // The four are both minimum commands, the maximum command and the double-click. The Set calls
    // in between add nothing.
    EXPECT_EQ(ToldLog().size(), 4u);
    SendMessageA(slide, WM_COMMAND, 2, 0);
    // Setting the value by command still works while the slide is disabled. It is needed here
    // because the value was 1, the default, and a double-click that wrongly took effect would not
    // have shown.
    Set(slide, 30.0f);
    SendMessageA(slide, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(slide, WM_COMMAND, 100, 0);
    EXPECT_EQ(Value(slide), 30.0f);  // a disabled slide keeps its value
    SendMessageA(slide, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 100));
    EXPECT_NE(GetCapture(), slide);
    EXPECT_EQ(ToldLog().size(), 4u);
    EXPECT_EQ(At(slide, 1, 0), TQ2CTL_GetColor(0));  // the cross's outline starts in the corner
    SendMessageA(slide, WM_COMMAND, 1, 0);
    // Item 30 puts the thumb at about row 23, well above row 120, so once the slide is enabled
    // again this pixel is bare track.
    EXPECT_EQ(At(slide, 8, 120), kTrack);
}

TEST_F(Slide, ThumbWithoutPictureIsARectangle) {
    track = SolidBitmap(17, 220, kTrack);
    HWND slide = TQ2CTL_CreateSlide(owner, 4, 10, 10, 0x000000A0, track, nullptr, 0.0f, 1.0f, 0.0f, 0.1f, 1, 0, 0, 2,
                                    nullptr, nullptr);
    ASSERT_NE(slide, nullptr);
    // At the bottom (the minimum): 13 wide, 8 long, filled with brush 10, outlined with pen 0.
    EXPECT_EQ(At(slide, 8, 216), TQ2CTL_GetColor(10));
    // A width of 13 in the 17-pixel track leaves 2 on each side, so column 2 is the outline's left
    // edge while column 8 lies in the filling.
    EXPECT_EQ(At(slide, 2, 216), TQ2CTL_GetColor(0));
    EXPECT_EQ(At(slide, 8, 100), kTrack);
}

// The user pointer is the address of a handle variable, not the handle, because the window does
// not exist yet when the pointer is handed to TQ2CTL_CreateSlide.
int DestroyingHandler(void* user, uint32_t, float) {
    DestroyWindow(static_cast<HWND>(*static_cast<HWND*>(user)));
    return 1;
}

TEST_F(Slide, AnOwnerMayDestroyTheSlideInItsHandler) {
    static HWND slideWindow;
    track = SolidBitmap(17, 220, kTrack);
    thumb = SolidBitmap(15, 20, kThumb);
    slideWindow = TQ2CTL_CreateSlide(owner, 5, 10, 10, 0x01000000, track, thumb, 0.0f, 10.0f, 0.0f, 1.0f, 0, 0, 0, 1,
                                     DestroyingHandler, &slideWindow);
    SendMessageA(slideWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 100));
    // The value starts at the minimum, which lies at the bottom, so the drag has to go up to
    // change it. After the handler returns, the slide's own code resumes with its window already
    // destroyed and must get out without using it.
    SendMessageA(slideWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 90));  // told, destroyed in the handler
    EXPECT_FALSE(IsWindow(slideWindow));
    EXPECT_NE(GetCapture(), slideWindow);
}

struct SeenMenu {
    std::vector<std::string> texts;
    std::vector<UINT> checked;
    bool seen = false;
};
// Global because a timer procedure receives no user pointer through which to hand back its
// findings.
SeenMenu seenMenu;
// Runs from the menu's own modal message loop. Until a visible menu window with a menu handle
// exists it returns with the timer still running and tries again at the next tick; after that it
// stops the timer, so the menu is read once.
void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
    HWND menuWindow = FindWindowA("#32768", nullptr);
    if (!menuWindow || !IsWindowVisible(menuWindow)) return;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
    if (!menu) return;
    KillTimer(nullptr, id);
    seenMenu.seen = true;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        // Separators have no text and stay empty strings, which is why the expected list contains
        // "" twice.
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        seenMenu.texts.push_back(text);
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) seenMenu.checked.push_back(GetMenuItemID(menu, i));
    }
    // Closes the menu without choosing an item; otherwise the WM_RBUTTONDOWN that opened it would
    // not return.
    EndMenu();
}

TEST_F(Slide, TheMenuShowsTheValuesAndTheSettings) {
    HWND slide = ListBar();
    Set(slide, 256.0f);
    TQ2CTL_Settings()->sSetToPos = 1;
    seenMenu = SeenMenu();
    // With no window given, SetTimer ignores the id passed and makes a new one, which reaches the
    // callback as its id argument and is what KillTimer needs there.
    SetTimer(nullptr, 0, 50, ReadOpenMenu);
    SendMessageA(slide, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    // Reset before the first ASSERT, which leaves the test at once on failure and would otherwise
    // skip this line.
    TQ2CTL_Settings()->sSetToPos = 0;
    ASSERT_TRUE(seenMenu.seen);
    const std::vector<std::string> expected = {"Mouse Captured", "Direct mouse position", "",
                                               "Current value : +256", "Default value (+1.000000)\tDBLCLICK",
                                               "Edit Value\tINS", "", "Value Min (+256.000000)",
                                               "Value Max (+1.000000)"};
    EXPECT_EQ(seenMenu.texts, expected);
    // Captured (the default) and direct position on; the value is the minimum.
    EXPECT_EQ(seenMenu.checked, (std::vector<UINT>{10, 12, 101}));
    EXPECT_TRUE(ToldLog().empty());
}

}  // namespace
