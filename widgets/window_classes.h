// The window procedures behind the library's seven classes (registered by the
// module in this order: Rotatif, I2p, Free, Slide, 3DList, Vgrid, 2DList).
#pragma once
#include <windows.h>

LRESULT CALLBACK RotatifWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK I2pWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FreeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SlideWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK List3DWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK VgridWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK List2DWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
