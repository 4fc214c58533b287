/*
 * Shows a modal message box and returns the button pressed.
 */
#include "platform/message_box.h"
#include <windows.h>

int ShowMessage(void* ownerWindow, const char* text, const char* title, unsigned style) {
    return MessageBoxA(static_cast<HWND>(ownerWindow), text, title, style);
}
