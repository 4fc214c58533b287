// Two drag tools with an XOR outline: WindowMover moves a whole top-level
// window (every panel), BoundedDrag drags an outline inside one window (the
// 3D list). Coordinates are client coordinates of the mouse messages.
// User-interface thread.
#pragma once
#include <windows.h>

struct WindowMover {
    HWND window;
    int active;
    int drawn;             // an outline is on the screen
    POINT last;            // last pointer position, screen
    POINT grab;            // pointer minus the window's top-left corner
    int left, top;
    int width, height;     // right - left + 1, bottom - top + 1
    HWND previousCapture;  // had the mouse capture before the drag
};

void MoverInit(WindowMover* mover, HWND window);
void MoverBegin(WindowMover* mover, int x, int y);
void MoverTrack(WindowMover* mover, int x, int y);
// Places the window at the last outline shown; (x, y) does not move it further.
void MoverEnd(WindowMover* mover, int x, int y);
int MoverIsActive(const WindowMover* mover);

struct BoundedDrag {
    HWND window;
    int active;
    int drawn;
    int currentLeft, currentTop;  // outline now
    POINT grab;
    int resultLeft, resultTop;    // where the last drag ended
    int width, height;
    int minX, minY, maxX, maxY;
};

void DragInit(BoundedDrag* drag, HWND window, int minX, int minY, int maxX, int maxY);
void DragBegin(BoundedDrag* drag, int x, int y, int left, int top, int width, int height);
// Keeps the outline inside the bounds; the maximum wins when it does not fit.
void DragTrack(BoundedDrag* drag, int x, int y);
void DragEnd(BoundedDrag* drag);
int DragIsActive(const BoundedDrag* drag);
