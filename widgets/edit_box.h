// The in-place text-edit box that the value controls open. Modal: returns
// when the box closes. User-interface thread.
#pragma once
#include <windows.h>
#include "widgets/protocol.h"

enum { TQ2CTL_EDIT_TEXT_SIZE = 1024 };

// Opens the box at screen (x, y), width x height, with the initial text
// selected. Returns a new TQ2CTL_EDIT_TEXT_SIZE-byte text (free it with
// TQ2CTL_FreeText): what was typed when Enter ended the box, empty when it
// was cancelled (Escape, focus lost, closed). None when memory is short.
char* TQ2CTL_EditText(HWND owner, StyleWord style, int x, int y, int width, int height,
                      const char* initialText);
void TQ2CTL_FreeText(char* text);
