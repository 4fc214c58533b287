// The panel mover and the bounded outline drag.
#include <vector>
#include "tests/widgets/widget_fixture.h"

using namespace widget_test;

class Mover : public WidgetTest {};

TEST_F(Mover, PlacesTheWindowAtTheLastOutlineShown) {
    HWND panel = SharedWindow(1, 100, 120, 200, 80);
    WindowMover mover;
    MoverInit(&mover, panel);
    EXPECT_EQ(MoverIsActive(&mover), 0);
    MoverBegin(&mover, 10, 10);  // client point, screen (110, 130)
    EXPECT_EQ(MoverIsActive(&mover), 1);
    EXPECT_EQ(GetCapture(), panel);
    EXPECT_EQ(mover.grab.x, 10);
    EXPECT_EQ(mover.grab.y, 10);
    EXPECT_EQ(mover.width, 201);  // right - left + 1
    EXPECT_EQ(mover.height, 81);

    MoverTrack(&mover, 40, 30);
    MoverTrack(&mover, 70, 5);    // the last outline: top-left at (160, 115)
    EXPECT_EQ(mover.drawn, 1);
    MoverEnd(&mover, 300, 300);   // the button-up point moves nothing further
    EXPECT_EQ(MoverIsActive(&mover), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    RECT frame;
    GetWindowRect(panel, &frame);
    EXPECT_EQ(frame.left, 160);
    EXPECT_EQ(frame.top, 115);
    EXPECT_EQ(frame.right - frame.left, 200);  // size unchanged
    EXPECT_EQ(frame.bottom - frame.top, 80);

    // Without a move in between the window stays where it is.
    MoverBegin(&mover, 5, 5);
    MoverEnd(&mover, 50, 50);
    GetWindowRect(panel, &frame);
    EXPECT_EQ(frame.left, 160);
    EXPECT_EQ(frame.top, 115);

    // Idle: tracking and ending do nothing.
    MoverTrack(&mover, 90, 90);
    MoverEnd(&mover, 90, 90);
    GetWindowRect(panel, &frame);
    EXPECT_EQ(frame.left, 160);
}

// The outline is drawn in XOR: each new outline erases the one before, and
// the end erases the last, so nothing is left on the screen. The rows read
// lie where no window is during the test: where a top-level window has been,
// the screen keeps what the window showed until something repaints it, and
// under Wine that comes when it comes (a window moved away may leave its
// picture behind for good, even for the next program on the display).
namespace {

// The screen's pixels of row y from x to x + 99.
std::vector<COLORREF> ScreenRow(int x, int y) {
    HDC screen = GetDC(nullptr);
    std::vector<COLORREF> row;
    for (int i = 0; i < 100; ++i) row.push_back(GetPixel(screen, x + i, y));
    ReleaseDC(nullptr, screen);
    return row;
}

}  // namespace

TEST_F(Mover, LeavesNoOutlineBehind) {
    HWND panel = SharedWindow(1, 500, 500, 60, 40);
    const std::vector<COLORREF> first = ScreenRow(650, 800), lastBottom = ScreenRow(850, 830);
    WindowMover mover;
    MoverInit(&mover, panel);
    MoverBegin(&mover, 10, 10);                // grab (10, 10), outline 61 x 41
    MoverTrack(&mover, 700 - 500, 800 - 500);  // pointer (700, 800): cross-hair along row 800
    EXPECT_NE(ScreenRow(650, 800), first);
    MoverTrack(&mover, 900 - 500, 800 - 500);  // outline (890, 790)-(950, 830)
    EXPECT_EQ(ScreenRow(650, 800), first);     // the first outline is gone
    EXPECT_NE(ScreenRow(850, 830), lastBottom);  // the last one's bottom edge
    MoverEnd(&mover, 0, 0);
    EXPECT_EQ(ScreenRow(850, 830), lastBottom);  // gone too; the window now ends just above it
    RECT frame;
    GetWindowRect(panel, &frame);
    EXPECT_EQ(frame.left, 890);
    EXPECT_EQ(frame.bottom, 830);
}

TEST_F(Mover, GivesTheCaptureBackToItsFormerHolder) {
    HWND panel = SharedWindow(1, 100, 100, 50, 50);
    SetCapture(owner);
    WindowMover mover;
    MoverInit(&mover, panel);
    MoverBegin(&mover, 1, 1);
    EXPECT_EQ(GetCapture(), panel);
    MoverEnd(&mover, 1, 1);
    EXPECT_EQ(GetCapture(), owner);
    ReleaseCapture();
}

TEST_F(Mover, BoundedDragKeepsTheOutlineInsideItsBounds) {
    // Bounds (10, 10)-(110, 60); outline 20 x 10 grabbed at its (5, 5).
    const struct {
        int x, y;
        int left, top;
    } cases[] = {
        {50, 30, 45, 25},    // inside
        {0, 0, 10, 10},      // raised to the minimum
        {500, 500, 90, 50},  // lowered to maximum minus size
        {95, 55, 90, 50},    // exactly touching the maximum
        {-50, 300, 10, 50},
    };
    BoundedDrag drag;
    DragInit(&drag, owner, 10, 10, 110, 60);
    for (const auto& c : cases) {
        DragBegin(&drag, 35, 25, 30, 20, 20, 10);
        EXPECT_EQ(DragIsActive(&drag), 1);
        EXPECT_EQ(GetCapture(), owner);
        DragTrack(&drag, c.x, c.y);
        DragEnd(&drag);
        EXPECT_EQ(DragIsActive(&drag), 0);
        EXPECT_EQ(drag.resultLeft, c.left) << c.x << "," << c.y;
        EXPECT_EQ(drag.resultTop, c.top) << c.x << "," << c.y;
    }
    EXPECT_EQ(GetCapture(), nullptr);

    // An outline larger than the bounds sits at maximum minus size.
    DragBegin(&drag, 0, 0, 0, 0, 150, 10);
    DragTrack(&drag, 20, 20);
    DragEnd(&drag);
    EXPECT_EQ(drag.resultLeft, 110 - 150);

    // Ended without a move: the result is where it began.
    DragBegin(&drag, 40, 40, 33, 22, 20, 10);
    DragEnd(&drag);
    EXPECT_EQ(drag.resultLeft, 33);
    EXPECT_EQ(drag.resultTop, 22);
}
