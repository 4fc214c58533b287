// Plain binary files, and the process's current directory. Sizes and offsets
// are 64-bit. UI thread; no lock.
#pragma once
#include <cstdint>

struct PlatformFile;

PlatformFile* FileCreateAlways(const char* path);  // for writing, replaces an existing file
PlatformFile* FileOpenForWrite(const char* path);  // for writing, created when missing, not truncated
PlatformFile* FileOpenForRead(const char* path);   // existing files only
void FileClose(PlatformFile* file);                 // nothing for none

int FileSeek(PlatformFile* file, uint64_t offset);  // 1 or 0
int FileSize(PlatformFile* file, uint64_t* size);   // 1 or 0
// Bytes actually written or read (less than size on failure or at the end).
uint64_t FileWrite(PlatformFile* file, const void* data, uint64_t size);
uint64_t FileRead(PlatformFile* file, void* out, uint64_t size);

int FileDelete(const char* path);  // 1 or 0

// The current directory into out (outSize bytes); 0 when it does not fit.
int GetCurrentDir(char* out, int outSize);
int SetCurrentDir(const char* path);
