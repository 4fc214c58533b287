// The per-user key-value store: on Windows the registry under
// HKEY_CURRENT_USER; elsewhere one small file per value under the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config), laid out by the
// same key path (backslashes become folders). Used by the Engine for its
// remembered bank files and by the widget library for its settings.
//
// Any thread; no lock (each call opens, reads or writes and closes).
// A read never creates a key; a write creates it when it does not exist.
// Every operation reports 1 or 0; a missing value, a value of another type
// or one that does not fit reads as not there.
#pragma once
#include <cstdint>

// A string value. out (outSize bytes) receives the text and its terminator;
// a value longer than outSize - 1 characters counts as missing. On failure
// out holds an empty text (when outSize > 0).
int KvReadString(const char* keyPath, const char* valueName, char* out, int outSize);
int KvWriteString(const char* keyPath, const char* valueName, const char* text);

// A binary value of exactly size bytes; a value of any other size counts as missing.
int KvReadBinary(const char* keyPath, const char* valueName, void* out, int size);
int KvWriteBinary(const char* keyPath, const char* valueName, const void* data, int size);
// A binary value of at most capacity bytes: its bytes into out and their count
// into *got (a shorter value is accepted). 0 when missing, of another type or
// larger than capacity.
int KvReadBinaryUpTo(const char* keyPath, const char* valueName, void* out, int capacity, int* got);

// A 32-bit integer value.
int KvReadDword(const char* keyPath, const char* valueName, uint32_t* out);
int KvWriteDword(const char* keyPath, const char* valueName, uint32_t value);
