// Where the module keeps its settings: binary values under a per-user key.
#pragma once

// Reads up to size bytes of a binary value into out; the number of bytes read,
// 0 when the key or value is missing, not binary or larger than size. out is
// left alone unless bytes are read.
int SettingsStoreRead(const char* keyPath, const char* valueName, void* out, int size);

// Writes a binary value, creating the key when needed; 1 or 0.
int SettingsStoreWrite(const char* keyPath, const char* valueName, const void* data, int size);
