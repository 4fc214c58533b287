// What the panel tests share beyond the editor fixture: finding a panel by
// its title, counting the windows and GDI objects that live, reading a
// control's value, and looking at a pop-up menu while its loop runs.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>

namespace editor_test {

// The panel of this title owned by the host's main window, or none.
HWND FindPanel(HWND host, const char* title);
// Top-level windows of this thread and all their descendants.
int ThreadWindowCount();
// GDI objects alive in the process (every handle value 1..0xFFFF).
int LiveGdiObjects();
// A control's value (command 3) and setting it without a notification (command 4).
float ControlValue(HWND control);

inline uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Calls `look` with the pop-up menu once it is open (from a timer inside its
// loop), then ends the menu unless `look` answered 0. Gives up after five
// seconds, so that a fault fails a test instead of hanging it.
typedef int (*MenuLooker)(HMENU menu, void* data);
void LookAtNextMenu(MenuLooker look, void* data);
// Whether the last LookAtNextMenu saw its menu.
bool MenuWasSeen();

}  // namespace editor_test
