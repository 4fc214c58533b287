/*
 * Gives callers synchronous file access and control of the current folder through Win32. An open
 * call wraps the system handle as an opaque PlatformFile pointer, or gives null on failure, and
 * the seek, size, read and write calls unwrap it again. Reads and writes advance the handle's
 * single file position, which FileSeek sets from the start of the file. Every opened file has to
 * be given back through FileClose.
 */
#include "platform/files.h"
#include <windows.h>

// The pointer is the HANDLE value itself, not the address of an object, so it must not be
// dereferenced.
struct PlatformFile;

namespace {

// CreateFileA reports failure as INVALID_HANDLE_VALUE, which is not null, so it is mapped to the
// null that callers test.
PlatformFile* Wrap(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : reinterpret_cast<PlatformFile*>(handle);
}
HANDLE Native(PlatformFile* file) { return reinterpret_cast<HANDLE>(file); }

// ReadFile and WriteFile take 32-bit counts, so larger transfers are split: 3 GiB goes through as
// three calls of 1 GiB.
const uint64_t kMaxChunk = 1u << 30;

}  // namespace

// Empties an existing file. Share mode 0 keeps others from opening it until it is closed.
PlatformFile* FileCreateAlways(const char* path) {
    if (!path) return nullptr;
    return Wrap(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Keeps the contents of an existing file and creates a missing one; writing starts at offset 0 and
// overwrites in place.
PlatformFile* FileOpenForWrite(const char* path) {
    if (!path) return nullptr;
    return Wrap(CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

PlatformFile* FileOpenForRead(const char* path) {
    if (!path) return nullptr;
    return Wrap(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void FileClose(PlatformFile* file) {
    if (file) CloseHandle(Native(file));
}

int FileSeek(PlatformFile* file, uint64_t offset) {
    // QuadPart is signed, so a larger offset would turn negative.
    if (!file || offset > static_cast<uint64_t>(INT64_MAX)) return 0;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(Native(file), to, nullptr, FILE_BEGIN) != 0;
}

int FileSize(PlatformFile* file, uint64_t* size) {
    LARGE_INTEGER value;
    if (!file || !size || !GetFileSizeEx(Native(file), &value) || value.QuadPart < 0) return 0;
    *size = static_cast<uint64_t>(value.QuadPart);
    return 1;
}

uint64_t FileWrite(PlatformFile* file, const void* data, uint64_t size) {
    if (!file || (!data && size)) return 0;
    const char* bytes = static_cast<const char*>(data);
    uint64_t done = 0;
    while (done < size) {
        DWORD part = static_cast<DWORD>(size - done < kMaxChunk ? size - done : kMaxChunk);
        DWORD written = 0;
        // A count of zero also ends the loop, which could otherwise spin forever; the caller
        // recognises failure by a result below size.
        if (!WriteFile(Native(file), bytes + done, part, &written, nullptr) || written == 0) break;
        done += written;
    }
    return done;
}

uint64_t FileRead(PlatformFile* file, void* out, uint64_t size) {
    if (!file || (!out && size)) return 0;
    char* bytes = static_cast<char*>(out);
    uint64_t done = 0;
    while (done < size) {
        DWORD part = static_cast<DWORD>(size - done < kMaxChunk ? size - done : kMaxChunk);
        DWORD got = 0;
        // Success with zero bytes means end of file, so a short result can be either that or an
        // error.
        if (!ReadFile(Native(file), bytes + done, part, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

int FileDelete(const char* path) { return path && DeleteFileA(path) != 0; }

int GetCurrentDir(char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(outSize), out);
    // On success the length leaves out the terminator; for a buffer too small it is the size
    // needed. A path of 10 characters with outSize 10 gives 11 and fails, while outSize 11 gives
    // 10 and fits.
    if (length == 0 || length >= static_cast<DWORD>(outSize)) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

int SetCurrentDir(const char* path) { return path && SetCurrentDirectoryA(path) != 0; }
