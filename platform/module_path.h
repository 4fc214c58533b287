// The folder of the plug-in module (the library this code is linked into).
#pragma once

// The folder without a trailing separator into out (outSize bytes); 1 or 0
// (out then holds an empty text).
int GetModuleFolder(char* out, int outSize);
