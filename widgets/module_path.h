// The folder of the plug-in file, recorded at the effect's first construction.
// User-interface thread.
#pragma once
#include <windows.h>

// Records the folder of the module's file (drive and folder, no trailing
// backslash). Until the first call the path is "C:\".
void TQ2CTL_ModulePath(HINSTANCE instance);

// Copies the recorded path into buffer (bufferSize bytes, cut when shorter)
// and returns its length plus one.
int TQ2CTL_GetModulePath(char* buffer, int bufferSize);
