// The Vgrid as a control on its own: made by its builder, driven by mouse and scroll messages, watched through its
// callbacks and its cells.
#include <cmath>
#include <cstring>
#include <vector>
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

namespace {

// NewGrid adds the borders and scroll bars around this size, so tests can give client coordinates
// up to 300 by 200 whichever bars a grid has.
const int kClientWidth = 300, kClientHeight = 200;
// Larger than the client area in both directions, which leaves something to scroll at zoom 100.
const int kLogicalWidth = 800, kLogicalHeight = 600;

// One callback call, copied out of the record because the tests look at it after the callback has
// returned.
struct Seen {
    int code;
    // Counts from 1: the cell that TQ2CTL_VgridAddCell numbered 0 is reported here as 1.
    int cellIndex;
    int cellId;
    float value;
    POINT device;  // the cell's top-left corner through the dc's mapping (code 3)
    RECT rect;     // the record's rectangle
};

// Grows with each callback call until a test, SetUp or Painted clears it, so clear it before
// counting what a single action causes.
std::vector<Seen> seen;
// What Record returns for VGRID_CREATED; 0 makes the creation of the grid fail.
int createAnswer = 1;
// When nonzero, Record destroys the grid from inside its own value-changed call.
int destroyOnChange = 0;

// Serves both as the main callback, passed by NewGrid, and as the callback of each cell made by
// Cell, so one list holds the calls of both in the order they came.
int Record(VgridRecord* record, int code) {
    Seen s = {};
    s.code = code;
    s.cellIndex = record->cellIndex;
    s.cellId = record->cellId;
    // The value pointer may be null; such a call is recorded with 0.
    s.value = record->value ? *record->value : 0.0f;
    s.rect = {record->left, record->top, record->right, record->bottom};
    // Only the two painting codes use the dc. The corner goes through whatever mapping the grid
    // has set at that moment, which is how the tests see zoom and scroll.
    if (code == VGRID_DRAW_CELL || code == VGRID_PAINT_BACKGROUND) {
        POINT corner = {record->left, record->top};
        LPtoDP(record->dc, &corner, 1);
        s.device = corner;
    }
    seen.push_back(s);
    if (code == VGRID_CREATED) return createAnswer;
    // Comes after the record has been copied and is the last use of it, since DestroyWindow takes
    // the grid down before it returns.
    if (code == VGRID_VALUE_CHANGED && destroyOnChange) DestroyWindow(record->window);
    return 1;
}

// A cell in logical coordinates with a range of 0 to 1. The factors are per pixel of vertical
// drag: 10 pixels up with the left button add 10 x 0.01 = 0.1, with the right button 10 x 0.1 = 1.
// A ratio cell multiplies by its factor instead, so tests set other ones there.
VgridCell Cell(int id, int kind, int left, int top, int right, int bottom, float value = 0.5f) {
    VgridCell cell = {};
    cell.id = id;
    cell.kind = kind;
    cell.left = left;
    cell.top = top;
    cell.right = right;
    cell.bottom = bottom;
    cell.value = value;
    cell.minimum = 0.0f;
    cell.maximum = 1.0f;
    cell.leftFactor = 0.01f;
    cell.rightFactor = 0.1f;
    cell.callback = Record;
    return cell;
}

// Gives the index of the new cell, counted from 0 in the order of adding.
int Add(HWND grid, const VgridCell& cell) { return TQ2CTL_VgridAddCell(grid, &cell); }

// Reads the value back from the grid; the VgridCell a test passed to Add does not follow later
// changes.
float ValueOf(HWND grid, int index) {
    VgridCell cell;
    EXPECT_EQ(TQ2CTL_VgridGetCell(grid, index, &cell), 1);
    return cell.value;
}

std::vector<Seen> Changes() {
    std::vector<Seen> changes;
    for (const Seen& s : seen)
        if (s.code == VGRID_VALUE_CHANGED) changes.push_back(s);
    return changes;
}

// Sends any mouse message, not just presses. The grid has handled it when this returns, and the
// real cursor does not move. Coordinates travel as 16-bit signed words, so they must stay within
// -32768 to 32767.
void Press(HWND grid, UINT message, WPARAM keys, int x, int y) { SendMessageA(grid, message, keys, MAKELPARAM(x, y)); }

// What is on the screen in the grid's client area.
std::vector<COLORREF> Screen(HWND grid) {
    // Reads the top-left 160 x 120 pixels row by row, so two results compare equal only if no
    // pixel there differs. The grid must be visible and already painted.
    HDC dc = GetDC(grid);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 120; y += 1)
        for (int x = 0; x < 160; x += 1) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(grid, dc);
    return pixels;
}

// Ends whatever modal window of the library is open: the edit box with a text
// typed and Enter, the value-entry dialog by closing it.
const char* typed = "0.25";
// A timer procedure that the modal window's own message loop runs while the test is still waiting
// inside Press. As long as no window it knows is open, the timer keeps running and the next tick
// looks again; once one is found, the timer is killed first, so each timer answers once.
void CALLBACK AnswerModal(HWND, UINT, UINT_PTR timer, DWORD) {
    if (HWND box = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX)) {
        KillTimer(nullptr, timer);
        HWND edit = GetDlgItem(box, 10);
        SetWindowTextA(edit, typed);
        // Posted rather than sent, so the key passes through the modal loop like a real one
        // instead of being handled inside this timer call.
        PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    } else if (HWND dialog = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY)) {
        KillTimer(nullptr, timer);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    } else if (HWND active = GetActiveWindow()) {
        // Any other modal dialog of ours: closed without a value.
        char name[16] = {};
        // #32770 is the system's class for dialogs. Any other active window, such as the owner, is
        // left alone and the timer goes on.
        GetClassNameA(active, name, sizeof name);
        if (std::strcmp(name, "#32770") == 0) {
            KillTimer(nullptr, timer);
            PostMessageA(active, WM_CLOSE, 0, 0);
        }
    }
}

class Vgrid : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Shown in front and 80 pixels larger each way than the client size, because Screen reads
        // real pixels and the grid sits at (10, 10) inside the owner.
        SetWindowPos(owner, HWND_TOP, 50, 50, kClientWidth + 80, kClientHeight + 80, SWP_SHOWWINDOW);
        // These variables outlive a test, so each test starts by resetting them.
        seen.clear();
        createAnswer = 1;
        destroyOnChange = 0;
    }

    HWND NewGrid(DWORD bars = WS_HSCROLL | WS_VSCROLL, int logicalWidth = kLogicalWidth,
                 int logicalHeight = kLogicalHeight) {
        RECT frame = {0, 0, kClientWidth, kClientHeight};
        // AdjustWindowRectEx does not count scroll bars, even with their styles given, so their
        // thickness is added by hand below: a vertical bar costs width, a horizontal one height.
        AdjustWindowRectEx(&frame, WS_CHILD | bars, FALSE, 0);
        const int width = frame.right - frame.left + (bars & WS_VSCROLL ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        const int height = frame.bottom - frame.top + (bars & WS_HSCROLL ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        return TQ2CTL_CreateVgrid(owner, 7, 10, 10, width, height, bars, logicalWidth, logicalHeight, Record);
    }

    // Paints the grid again and gives the cells' corners seen by code 3.
    std::vector<Seen> Painted(HWND grid) {
        seen.clear();
        // Invalidates the whole client area; UpdateWindow then sends WM_PAINT directly, so the
        // list is complete before it is returned.
        InvalidateRect(grid, nullptr, FALSE);
        UpdateWindow(grid);
        return seen;
    }
};

TEST_F(Vgrid, CreationCallsTheMainCallbackAndItsZeroFailsIt) {
    HWND grid = NewGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].code, VGRID_CREATED);
    EXPECT_EQ(TQ2CTL_VgridZoom(grid), 100.0f);
    EXPECT_EQ(TQ2CTL_VgridCellCount(grid), 0);
    int low = 0, high = 0;
    GetScrollRange(grid, SB_VERT, &low, &high);
    // The range runs to the full logical height, not to the height less one page.
    EXPECT_EQ(high, kLogicalHeight);

    createAnswer = 0;
    // The callback's 0 reaches the caller as a null window.
    EXPECT_EQ(NewGrid(), nullptr);
    EXPECT_EQ(CreateWindowExA(0, TQ2CTL_CLASS_VGRID, "", WS_CHILD, 0, 0, 10, 10, owner, nullptr,
                              GetModuleHandleA(nullptr), nullptr),
              nullptr);  // no creation record
    EXPECT_EQ(TQ2CTL_VgridAddCell(owner, nullptr), -1);  // not a grid
}

TEST_F(Vgrid, CellsAreDrawnInLogicalCoordinatesAtEveryZoomAndScroll) {
    HWND grid = NewGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(Add(grid, Cell(1, VGRID_CELL_DRAG, 40, 30, 80, 50)), 0);
    VgridCell plain = Cell(2, VGRID_CELL_TOGGLE, 100, 60, 120, 70);
    plain.callback = nullptr;  // drawn by the main callback
    ASSERT_EQ(TQ2CTL_VgridAddCell(grid, &plain), 1);
    // Outside the client area in all the cases below: even at zoom 50 scrolled by 20, its left
    // edge is at 700 x 0.5 - 10 = 340, past 300.
    ASSERT_EQ(Add(grid, Cell(3, VGRID_CELL_DRAG, 700, 500, 760, 560)), 2);  // off screen

    struct MapCase {
        float zoom;
        int thumbX, thumbY;  // scroll bar positions, logical units
    };
    const MapCase cases[] = {{100, 0, 0}, {100, 20, 10}, {200, 0, 0}, {200, 20, 10}, {50, 0, 0}, {50, 20, 10}};
    for (const MapCase& c : cases) {
        TQ2CTL_VgridSetZoom(grid, c.zoom);
        // Back to the start before the new position, so that no case depends on where the last one
        // left the view.
        SendMessageA(grid, WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
        SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
        SendMessageA(grid, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.thumbX), 0);
        SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.thumbY), 0);
        int scrollX, scrollY;
        TQ2CTL_VgridScroll(grid, &scrollX, &scrollY);
        const float factor = c.zoom / 100.0f;
        // The thumb position is in logical units but the scroll offset is in pixels: 20 at zoom
        // 200 gives 40, at zoom 50 gives 10.
        EXPECT_EQ(scrollX, static_cast<int>(c.thumbX * factor));
        EXPECT_EQ(scrollY, static_cast<int>(c.thumbY * factor));
        std::vector<Seen> painted = Painted(grid);
        // The background and the two visible cells at least.
        ASSERT_GE(painted.size(), 3u) << c.zoom;
        EXPECT_EQ(painted[0].code, VGRID_PAINT_BACKGROUND);
        EXPECT_EQ(painted[0].rect.right, kClientWidth);
        EXPECT_EQ(painted[0].rect.bottom, kClientHeight);
        EXPECT_EQ(painted[0].device.x, 0);  // the background in device coordinates
        int drawn = 0;
        for (const Seen& s : painted) {
            if (s.code != VGRID_DRAW_CELL) continue;
            ++drawn;
            EXPECT_NE(s.cellId, 3) << "drawn while outside the client area, zoom " << c.zoom;
            // For cell 1 at zoom 200 scrolled by 20 and 10, the corner (40, 30) lands at 40 x 2 -
            // 40 = 40 and 30 x 2 - 20 = 40.
            EXPECT_EQ(s.device.x, std::lround(s.rect.left * factor) - scrollX) << c.zoom << " cell " << s.cellId;
            EXPECT_EQ(s.device.y, std::lround(s.rect.top * factor) - scrollY) << c.zoom << " cell " << s.cellId;
        }
        // Cell 2 counts too: it has no callback of its own, but the main callback is also Record.
        EXPECT_EQ(drawn, 2) << c.zoom;
    }
    // At zoom 100 a logical point is a client pixel plus the scroll offset.
    TQ2CTL_VgridSetZoom(grid, 100);
    SendMessageA(grid, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30), 0);
    SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    // Client x 11 plus the offset 30 is logical 41, just inside cell 1. Ten pixels up then take
    // its value from 0.5 to 0.6.
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON, 41 - 30, 31);
    Press(grid, WM_MOUSEMOVE, MK_LBUTTON, 41 - 30, 21);
    Press(grid, WM_LBUTTONUP, 0, 41 - 30, 21);
    EXPECT_FLOAT_EQ(ValueOf(grid, 0), 0.6f);
    // At zoom 200 the logical coordinates are halved.
    TQ2CTL_VgridSetZoom(grid, 200);
    SendMessageA(grid, WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON, 202, 122);
    Press(grid, WM_LBUTTONUP, 0, 202, 122);
    EXPECT_EQ(ValueOf(grid, 1), 1.0f);  // the toggle at logical (101, 61)
}

TEST_F(Vgrid, DragsChangeTheValueByTheButtonsFactorsWithinTheLimits) {
    HWND grid = NewGrid(0);
    ASSERT_NE(grid, nullptr);
    VgridCell ratio = Cell(4, VGRID_CELL_RATIO, 10, 100, 50, 140, 2.0f);
    ratio.minimum = 0.5f;
    ratio.maximum = 64.0f;
    ratio.leftFactor = 2.0f;
    ratio.rightFactor = 1.5f;
    VgridCell zero = ratio;
    zero.id = 5;
    zero.left = 60;
    zero.right = 100;
    zero.value = 0.0f;
    zero.minimum = 0.0f;
    zero.rightFactor = -1.0f;
    // Covers the whole client area and comes first, yet the drags below reach the cells after it,
    // so an inert cell does not catch the mouse. It takes index 0, which makes the other cells 1
    // to 5.
    VgridCell inert = Cell(9, VGRID_CELL_INERT, 0, 0, 300, 200);
    const VgridCell cells[] = {inert, Cell(1, VGRID_CELL_DRAG, 10, 10, 50, 50), Cell(2, VGRID_CELL_DRAG_DIALOG, 60, 10, 100, 50),
                               ratio, zero, Cell(6, VGRID_CELL_DRAG, 30, 30, 80, 80)};
    for (const VgridCell& cell : cells) TQ2CTL_VgridAddCell(grid, &cell);

    struct DragCase {
        int index;
        int left;  // 1: left button, 0: right
        int x, fromY, toY;
        float expected;
    };
    // The cases share one grid and build on each other, so their order matters: cell 1 goes 0.5,
    // 0.6, 0.4, 0.8, 1.0 and at last 0.9, and cell 3 goes 2, 16, 7.111, 64.
    const DragCase cases[] = {
        {1, 1, 20, 40, 30, 0.6f},   // up by 10 with 0.01: + 0.1
        {1, 0, 20, 40, 42, 0.4f},   // right button, down by 2 with 0.1
        {1, 1, 20, 40, 0, 0.8f},    // moves add up from the new value
        {1, 0, 20, 20, 10, 1.0f},   // up to the maximum
        {2, 0, 70, 20, 80, 0.0f},   // down to the minimum
        {3, 1, 20, 120, 117, 16.0f},// x 2^3
        {3, 0, 20, 120, 122, 7.11111f}, // / 1.5^2
        {3, 1, 20, 120, 100, 64.0f},// to the maximum
        {4, 1, 70, 120, 119, 0.128f},   // 0 starts from a thousandth of the maximum
        {4, 0, 70, 120, 100, 0.128f},   // a ratio below 0 changes nothing
        {1, 1, 35, 35, 45, 0.9f},   // the first cell in order wins over a later one on top
    };
    for (const DragCase& c : cases) {
        seen.clear();
        const UINT down = c.left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, up = c.left ? WM_LBUTTONUP : WM_RBUTTONUP;
        Press(grid, down, c.left ? MK_LBUTTON : MK_RBUTTON, c.x, c.fromY);
        EXPECT_EQ(GetCapture(), grid);
        // One pixel a step, as a hand would move. The drag stays with the cell it began on: the
        // one at x 70 from 20 down to 80 crosses the last cell without changing it. The loop stops
        // before toY, so the line after it sends the final position.
        for (int y = c.fromY; y != c.toY; y += c.toY > c.fromY ? 1 : -1) Press(grid, WM_MOUSEMOVE, 0, c.x, y);
        Press(grid, WM_MOUSEMOVE, 0, c.x, c.toY);
        Press(grid, up, 0, c.x, c.toY);
        EXPECT_NE(GetCapture(), grid);
        // The tolerance covers the rounding of many small float steps and of the expected 7.11111.
        EXPECT_NEAR(ValueOf(grid, c.index), c.expected, 1e-4f) << "cell " << c.index;
        const std::vector<Seen> changes = Changes();
        // A drag that changes nothing, such as the one with the negative ratio, may report no
        // change at all.
        if (!changes.empty()) {
            EXPECT_EQ(changes.back().cellIndex, c.index + 1);
            EXPECT_EQ(changes.back().value, ValueOf(grid, c.index));
        }
    }
    EXPECT_FLOAT_EQ(ValueOf(grid, 5), 0.5f);  // the later cell under the first one
}

TEST_F(Vgrid, AToggleFlipsOnReleaseOnlyOverItselfAndTheOutlineGoes) {
    HWND grid = NewGrid(0);
    ASSERT_NE(grid, nullptr);
    Add(grid, Cell(1, VGRID_CELL_TOGGLE, 20, 20, 60, 40, 0.0f));
    // Paints what is pending first, or the snapshot would differ from later ones for reasons other
    // than the outline. Record draws nothing, so the value itself never shows in the pixels.
    UpdateWindow(grid);
    const std::vector<COLORREF> before = Screen(grid);

    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON, 30, 30);
    EXPECT_NE(Screen(grid), before);  // the dotted rectangles around the cell
    EXPECT_EQ(ValueOf(grid, 0), 0.0f);  // nothing before the release
    Press(grid, WM_LBUTTONUP, 0, 31, 31);
    EXPECT_EQ(ValueOf(grid, 0), 1.0f);
    EXPECT_EQ(Screen(grid), before);
    // The right button flips a toggle as well, here back to 0.
    Press(grid, WM_RBUTTONDOWN, MK_RBUTTON, 30, 30);
    Press(grid, WM_RBUTTONUP, 0, 30, 30);
    EXPECT_EQ(ValueOf(grid, 0), 0.0f);

    // Released outside itself: the value stays.
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON, 30, 30);
    Press(grid, WM_MOUSEMOVE, MK_LBUTTON, 100, 100);
    Press(grid, WM_LBUTTONUP, 0, 100, 100);
    EXPECT_EQ(ValueOf(grid, 0), 0.0f);
    EXPECT_EQ(Screen(grid), before);

    // Another window takes the mouse: the drag ends, the outline goes, no flip.
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON, 30, 30);
    // Taking the capture away sends the grid WM_CAPTURECHANGED. The later release over the cell
    // then finds no drag to finish.
    SetCapture(owner);
    ReleaseCapture();
    Press(grid, WM_LBUTTONUP, 0, 30, 30);
    EXPECT_EQ(ValueOf(grid, 0), 0.0f);
    EXPECT_EQ(Screen(grid), before);
}

TEST_F(Vgrid, ControlClicksZoomWithinFiftyAndTwoHundredPercent) {
    HWND grid = NewGrid();
    ASSERT_NE(grid, nullptr);
    Add(grid, Cell(1, VGRID_CELL_TOGGLE, 20, 20, 60, 40));
    // Each click takes off 10; the sixth finds the zoom at 50 already and leaves it there.
    const float down[] = {90, 80, 70, 60, 50, 50};
    for (float zoom : down) {
        Press(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 250, 150);
        Press(grid, WM_LBUTTONUP, MK_CONTROL, 250, 150);
        EXPECT_FLOAT_EQ(TQ2CTL_VgridZoom(grid), zoom);
    }
    // Fifteen steps lead from 50 to 200; the last two go against the limit.
    for (int i = 0; i < 17; ++i) Press(grid, WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 250, 150);
    EXPECT_FLOAT_EQ(TQ2CTL_VgridZoom(grid), 200.0f);
    // On a cell a CTRL+click does not zoom; with zoom by click off nothing does.
    Press(grid, WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, 60, 60);
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 60, 60);
    EXPECT_FLOAT_EQ(TQ2CTL_VgridZoom(grid), 200.0f);
    TQ2CTL_VgridEnable(grid, 0, 1);
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 250, 150);
    EXPECT_FLOAT_EQ(TQ2CTL_VgridZoom(grid), 200.0f);

    // During a drag with the left button, CTRL+right on empty space still
    // zooms, and the drag goes on.
    TQ2CTL_VgridEnable(grid, 1, 1);
    TQ2CTL_VgridSetZoom(grid, 100);
    SendMessageA(grid, WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    Add(grid, Cell(2, VGRID_CELL_DRAG, 100, 20, 140, 40));
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON, 110, 30);
    Press(grid, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_CONTROL, 250, 150);
    EXPECT_FLOAT_EQ(TQ2CTL_VgridZoom(grid), 110.0f);
    Press(grid, WM_RBUTTONUP, MK_LBUTTON | MK_CONTROL, 250, 150);
    EXPECT_EQ(GetCapture(), grid);
    // The ten pixels count from the left press at y 30, not from the right click at y 150, and
    // give + 0.1 at zoom 110 just as at 100.
    Press(grid, WM_MOUSEMOVE, MK_LBUTTON, 110, 20);
    Press(grid, WM_LBUTTONUP, 0, 110, 20);
    EXPECT_FLOAT_EQ(ValueOf(grid, 1), 0.6f);
    EXPECT_NE(GetCapture(), grid);
}

TEST_F(Vgrid, DraggingEmptySpacePansWithinTheScrollRanges) {
    HWND grid = NewGrid();
    ASSERT_NE(grid, nullptr);
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON, 200, 150);
    // The view moves against the mouse: 200 - 150 = 50 to the right and 150 - 120 = 30 down.
    Press(grid, WM_MOUSEMOVE, MK_LBUTTON, 150, 120);  // content follows: the view moves right and down
    int x, y;
    TQ2CTL_VgridScroll(grid, &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(GetScrollPos(grid, SB_HORZ), 50);
    Press(grid, WM_MOUSEMOVE, MK_LBUTTON, 250, 200);
    TQ2CTL_VgridScroll(grid, &x, &y);
    EXPECT_EQ(x, 0);  // not before the start
    EXPECT_EQ(y, 0);
    Press(grid, WM_MOUSEMOVE, MK_LBUTTON, -20000, -20000);
    TQ2CTL_VgridScroll(grid, &x, &y);
    // At zoom 100 the largest offset is the whole logical size, so the content can be panned right
    // out of view.
    EXPECT_EQ(x, kLogicalWidth);  // nor past the end
    EXPECT_EQ(y, kLogicalHeight);
    Press(grid, WM_LBUTTONUP, 0, 0, 0);
    EXPECT_NE(GetCapture(), grid);
    // With the button up, a move no longer pans.
    Press(grid, WM_MOUSEMOVE, 0, 100, 100);
    TQ2CTL_VgridScroll(grid, &x, &y);
    EXPECT_EQ(x, kLogicalWidth);

    SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    TQ2CTL_VgridScroll(grid, &x, &y);
    // A line is 4 pixels, and a page, below, is the client height: 600 - 4 - 200 = 396.
    EXPECT_EQ(y, kLogicalHeight - 4);
    SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    TQ2CTL_VgridScroll(grid, &x, &y);
    EXPECT_EQ(y, kLogicalHeight - 4 - kClientHeight);
}

TEST_F(Vgrid, ControlClickEditsThroughTheEditBoxAndTheValueDialog) {
    HWND grid = NewGrid(0);
    ASSERT_NE(grid, nullptr);
    VgridCell ratio = Cell(4, VGRID_CELL_RATIO, 110, 10, 150, 50, 2.0f);
    ratio.maximum = 10.0f;
    Add(grid, Cell(1, VGRID_CELL_DRAG, 10, 10, 50, 50));
    Add(grid, Cell(2, VGRID_CELL_DRAG_DIALOG, 60, 10, 100, 50));
    TQ2CTL_VgridAddCell(grid, &ratio);

    const struct {
        int x;
        const char* text;
        int index;
        float expected;
    } cases[] = {{20, "0.25", 0, 0.25f}, {20, "7", 0, 1.0f}, {20, "", 0, 1.0f}, {120, "3,5", 2, 3.5f}};
    for (const auto& c : cases) {
        typed = c.text;
        // Must be set before the click, since Press does not return until the modal window has
        // closed.
        SetTimer(nullptr, 0, 10, AnswerModal);
        Press(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, c.x, 20);
        EXPECT_FLOAT_EQ(ValueOf(grid, c.index), c.expected) << c.text;
        EXPECT_EQ(TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX), nullptr);
    }
    // The value dialog ending without a value changes nothing.
    UINT_PTR timer = SetTimer(nullptr, 0, 10, AnswerModal);
    seen.clear();
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 70, 20);
    // Harmless if AnswerModal has already killed the timer, and needed if it never found a window
    // to answer.
    KillTimer(nullptr, timer);
    EXPECT_FLOAT_EQ(ValueOf(grid, 1), 0.5f);
    EXPECT_TRUE(Changes().empty());
    EXPECT_NE(GetCapture(), grid);
}

TEST_F(Vgrid, MoreCellsThanTheFirstArrayHoldsAllWork) {
    HWND grid = NewGrid(0, 4000, 4000);
    ASSERT_NE(grid, nullptr);
    const int first = static_cast<int>(VGRID_FIRST_CELL_BYTES / sizeof(VgridCell));
    // Enough cells to outgrow the first array well beyond its double, so earlier cells must keep
    // their places and values as it grows.
    const int total = 3 * first + 11;
    for (int i = 0; i < total; ++i) {
        // Squares of 10 with gaps of 2; 25 columns of 12 fill the client width of 300 exactly, so
        // only vertical scrolling is needed. Index 60 is column 10, row 2, with its middle at
        // (125, 29).
        const int column = i % 25, row = i / 25;
        ASSERT_EQ(Add(grid, Cell(i, VGRID_CELL_TOGGLE, column * 12, row * 12, column * 12 + 10,
                                                 row * 12 + 10, 0.0f)),
                  i);
    }
    EXPECT_EQ(TQ2CTL_VgridCellCount(grid), total);
    // The first cell, both sides of the first array's end, one further on and the very last.
    for (int i : {0, first - 1, first, 2 * first + 3, total - 1}) {
        const int x = (i % 25) * 12 + 5, y = (i / 25) * 12 + 5;
        TQ2CTL_VgridSetZoom(grid, 100);
        // Puts a cell lower than 100 at client y 100. The click then uses the offset read back
        // from the grid, not the one asked for.
        SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, y > 100 ? y - 100 : 0), 0);
        int scrollX, scrollY;
        TQ2CTL_VgridScroll(grid, &scrollX, &scrollY);
        Press(grid, WM_LBUTTONDOWN, MK_LBUTTON, x, y - scrollY);
        Press(grid, WM_LBUTTONUP, 0, x, y - scrollY);
        EXPECT_EQ(ValueOf(grid, i), 1.0f) << i;
    }
    std::vector<Seen> painted = Painted(grid);
    EXPECT_GT(painted.size(), 100u);
}

TEST_F(Vgrid, AGridDestroyedByItsOwnCallbackStopsThereAndLeavesNothing) {
    // Tries each 16-bit handle value; GetObjectType gives 0 for those that are no GDI object.
    auto liveGdi = [] {
        int count = 0;
        for (uintptr_t value = 1; value <= 0xFFFF; ++value)
            if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
        return count;
    };
    HWND grid = NewGrid(0);
    ASSERT_NE(grid, nullptr);
    Add(grid, Cell(1, VGRID_CELL_DRAG, 10, 10, 50, 50));
    destroyOnChange = 1;
    Press(grid, WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    // The value changes in this message, so the window is destroyed while the grid is still
    // handling it.
    Press(grid, WM_MOUSEMOVE, MK_LBUTTON, 20, 10);
    EXPECT_FALSE(IsWindow(grid));
    EXPECT_NE(GetCapture(), grid);
    destroyOnChange = 0;

    // Counted after the first grid has come and gone, so what the first use allocates for good is
    // not taken for a leak.
    const int objects = liveGdi();
    for (int round = 0; round < 200; ++round) {
        HWND another = NewGrid(round % 2 ? WS_VSCROLL : 0);
        ASSERT_NE(another, nullptr);
        for (int i = 0; i < 200; ++i) Add(another, Cell(i, VGRID_CELL_DRAG, i, 0, i + 5, 5));
        Press(another, WM_LBUTTONDOWN, MK_LBUTTON, 3, 2);
        // No button release follows: each grid is destroyed in the middle of a drag, with the
        // mouse captured, and still has to give everything back.
        Press(another, WM_MOUSEMOVE, MK_LBUTTON, 3, 0);
        UpdateWindow(another);
        DestroyWindow(another);
    }
    PumpMessages();
    // Not an exact match, because the count may also fall.
    EXPECT_LE(liveGdi(), objects);
}

}  // namespace
