// The four displays of the ACI panel (Free controls of 248 x 96 pixels): the
// echo diagram of a channel's reflection combs or of its decay comb over
// bitmap 613, drawn from the panel's copy of the record with the channel's
// range and all-echoes choice. User-interface thread.
#pragma once
#include <windows.h>

// The Free control handler of every display; user data is the AciPanel. The
// display finds which of the four it is among the panel's display windows.
LRESULT AciDisplayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void* userData);
