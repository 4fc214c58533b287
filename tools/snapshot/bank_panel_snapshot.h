// The PRESET & BANK panel's pictures for the snapshot program.
#pragma once
#include <windows.h>
#include <string>
#include "host/plugin_host.h"

// Writes the client area (width x height) of a window as a BMP file; 1 or 0.
typedef int (*ClientWriter)(HWND window, int width, int height, const std::string& path);

// panel_bank.bmp, panel_bank_info.bmp and editor_main_bank_b.bmp into the
// folder, from the editor's main window of a fresh effect. 1 when all were
// written.
int WriteBankPanelPictures(HWND mainWindow, AEffect* effect, const std::string& folder, ClientWriter writer);
