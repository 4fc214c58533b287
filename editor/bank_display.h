// The bank display of the editor's main window: a Free control of 200 x 55
// that shows the current bank, preset name, counter and version mark, and
// opens the PRESET & BANK panel when clicked. User-interface thread.
#pragma once
#include <windows.h>

// The Free control's handler; user data is the EditorView.
LRESULT BankDisplayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void* userData);

// The first line of the display: "BANK [A]" for bank 1 to "BANK [D]" for
// bank 4, followed by the bank's name. `out` holds at least 80 characters.
void FormatBankLine(int bank, const char* bankName, char* out);
