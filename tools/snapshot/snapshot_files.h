// What the snapshot programs share: writing a bitmap as a BMP file, grabbing
// a window as it is on the screen, and letting queued messages run.
// Windows only (under Wine for the pictures in out/editor).
#pragma once
#include <windows.h>
#include <string>

// Writes a 24-bit bottom-up BMP of the bitmap: 1, or 0 when it cannot.
int WriteBitmap(HBITMAP bitmap, const std::string& path);
// The window's whole area as it is on the screen; the caller deletes it.
HBITMAP GrabWindow(HWND window);
// Dispatches every message that arrives during the given time.
void PumpMessages(int milliseconds);
