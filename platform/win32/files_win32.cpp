/*
 * Opens, reads, measures and deletes files through the Windows calls, and saves a whole file by
 * replacing it. A save goes from FileSaveWhole into Save, which writes the pieces to a new file in
 * the target's folder, flushes it and renames it over the target. Save may return at many points
 * and leaves its open handle and temporary name in SaveState, from which FileSaveWhole cleans up.
 * Windows errors become a FileFailure through FromError, and a fault hook can stop the create,
 * write, flush and replace steps.
 */
#include "platform/files.h"
#include <windows.h>
#include <atomic>
#include <cstring>
#include "platform/file_faults.h"

struct PlatformFile;

namespace {

// The pointer is the handle itself, so nothing is allocated and it must not be dereferenced. A
// failed open becomes null, which the functions taking a file test for.
PlatformFile* Wrap(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : reinterpret_cast<PlatformFile*>(handle);
}
HANDLE Native(PlatformFile* file) { return reinterpret_cast<HANDLE>(file); }

// Keeps each count within a DWORD: 2.5 GiB takes three calls, of 1, 1 and 0.5 GiB, when each one
// completes in full.
const uint64_t kMaxChunk = 1u << 30;
enum { kFullPathSize = 1024 };

std::atomic<FileFaultHook> faultHook{nullptr};
std::atomic<void*> faultContext{nullptr};

// Without a hook the answer is kFileSaved, which Save takes as "go on"; another answer ends the
// save at that step.
FileFailure Injected(FileSaveStep step, uint64_t* size) {
    FileFaultHook hook = faultHook.load(std::memory_order_acquire);
    return hook ? hook(faultContext.load(std::memory_order_acquire), step, size) : kFileSaved;
}

// Errors not listed become otherwise, so the caller names the failure of its own step:
// kFileNotReplaced for the rename, kFileNotWritten before it.
FileFailure FromError(DWORD error, FileFailure otherwise) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return kFileNoRoom;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return kFileDenied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_FILENAME_EXCED_RANGE:
        return kFileNoFolder;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return kFileInUse;
    default:
        return otherwise;
    }
}

int WriteAll(HANDLE handle, const void* data, uint64_t size) {
    const char* bytes = static_cast<const char*>(data);
    uint64_t done = 0;
    while (done < size) {
        DWORD part = static_cast<DWORD>(size - done < kMaxChunk ? size - done : kMaxChunk);
        DWORD written = 0;
        // A successful write of zero bytes counts as a failure, or the loop could repeat forever.
        if (!WriteFile(handle, bytes + done, part, &written, nullptr) || written == 0) return 0;
        done += written;
    }
    return 1;
}

// A replace refused as "access denied" is most often a file another program
// holds open without letting it be deleted: said so when that is the case.
FileFailure WhyNotReplaced(DWORD error, const char* target) {
    if (error == ERROR_ACCESS_DENIED) {
        // Asking for DELETE access removes nothing, but fails when another open handle does not
        // share deletion. That sharing violation then takes the place of "access denied" and
        // becomes kFileInUse. If the probe opens, the first error stands.
        HANDLE probe = CreateFileA(target, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
        else error = GetLastError();
    }
    return FromError(error, kFileNotReplaced);
}

// Attributes the replacement carries over from the file it replaces.
const DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Holds what must be undone: an empty temp means no file to delete, INVALID_HANDLE_VALUE no handle
// to close. Save keeps both current at each step.
struct SaveState {
    char temp[MAX_PATH] = "";
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// Everything but the clean-up of a failed save. Both kinds are saved alike:
// a read-only file is refused, as an open for writing refuses it.
FileFailure Save(SaveState* state, const char* path, const FilePiece* pieces, int count) {
    if (!path || !path[0] || count < 0 || (count > 0 && !pieces)) return kFileNoFolder;
    for (int i = 0; i < count; ++i)
        if (!pieces[i].data && pieces[i].size) return kFileNotWritten;
    char target[kFullPathSize];
    char* name = nullptr;
    DWORD length = GetFullPathNameA(path, sizeof target, target, &name);
    // A length of at least the buffer size means that the path did not fit. A path ending in a
    // separator has no file name and is refused too.
    if (length == 0 || length >= sizeof target || !name || !name[0]) return kFileNoFolder;

    DWORD attributes = GetFileAttributesA(target);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        // Only a missing file lets the save go on, as a new file; a missing folder, for one, ends
        // it here.
        if (error != ERROR_FILE_NOT_FOUND) return FromError(error, kFileNotWritten);
    } else if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
        return kFileDenied;
    }

    FileFailure failure = Injected(kFileStepCreate, nullptr);
    if (failure != kFileSaved) return failure;
    // The new file in the target's folder (its trailing separator kept, so
    // "C:\" stays the root), made under a unique name by the system.
    char folder[kFullPathSize];
    // For "C:\a.txt" name is 3 characters in, so folder becomes "C:\".
    size_t folderLength = static_cast<size_t>(name - target);
    std::memcpy(folder, target, folderLength);
    folder[folderLength] = 0;
    if (!GetTempFileNameA(folder, "nbk", 0, state->temp)) {
        state->temp[0] = 0;
        return FromError(GetLastError(), kFileNotWritten);
    }
    // GetTempFileNameA has already created the file, hence TRUNCATE_EXISTING. Share mode 0 keeps
    // other programs out while it is written.
    state->handle = CreateFileA(state->temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (state->handle == INVALID_HANDLE_VALUE) return FromError(GetLastError(), kFileNotWritten);

    for (int i = 0; i < count; ++i) {
        uint64_t allowed = pieces[i].size;
        failure = Injected(kFileStepWrite, &allowed);
        if (failure != kFileSaved) {
            // A hook can leave a partly written file: with a piece of 100 bytes and allowed set to
            // 40, 40 bytes are written before the failure returns. The limit stops a larger answer
            // from reading past the piece.
            if (allowed > pieces[i].size) allowed = pieces[i].size;
            WriteAll(state->handle, pieces[i].data, allowed);
            return failure;
        }
        if (!WriteAll(state->handle, pieces[i].data, pieces[i].size)) return FromError(GetLastError(), kFileNotWritten);
    }

    failure = Injected(kFileStepFlush, nullptr);
    if (failure != kFileSaved) return failure;
    if (!FlushFileBuffers(state->handle)) return FromError(GetLastError(), kFileNotWritten);
    // The handle shares nothing, so it must be closed before the attributes and the rename;
    // otherwise the rename would be refused.
    CloseHandle(state->handle);
    state->handle = INVALID_HANDLE_VALUE;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKeptAttributes))
        SetFileAttributesA(state->temp, attributes & kKeptAttributes);

    failure = Injected(kFileStepReplace, nullptr);
    if (failure != kFileSaved) return failure;
    // One rename within the folder's volume: the name holds the old file or
    // the new one, never neither. Write-through: returned once it is on the disk.
    if (!MoveFileExA(state->temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return WhyNotReplaced(GetLastError(), target);
    // The temporary name is gone after the rename, so the caller has nothing left to delete.
    state->temp[0] = 0;
    return kFileSaved;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook, void* context) {
    // Context goes first: a thread that loads the new hook then also sees the context stored
    // before it.
    faultContext.store(context, std::memory_order_release);
    faultHook.store(hook, std::memory_order_release);
}

int FileSaveWhole(const char* path, const FilePiece* pieces, int count, FileSaveKind, FileFailure* failure) {
    SaveState state;
    FileFailure result = Save(&state, path, pieces, count);
    // Closed before the delete, which this handle would otherwise block.
    if (state.handle != INVALID_HANDLE_VALUE) CloseHandle(state.handle);
    if (state.temp[0]) {
        SetFileAttributesA(state.temp, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(state.temp);
    }
    if (failure) *failure = result;
    return result == kFileSaved;
}

PlatformFile* FileOpenForRead(const char* path) {
    if (!path) return nullptr;
    return Wrap(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void FileClose(PlatformFile* file) {
    if (file) CloseHandle(Native(file));
}

int FileSeek(PlatformFile* file, uint64_t offset) {
    // A larger offset would turn negative in the signed LONGLONG.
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

uint64_t FileRead(PlatformFile* file, void* out, uint64_t size) {
    if (!file || (!out && size)) return 0;
    char* bytes = static_cast<char*>(out);
    uint64_t done = 0;
    while (done < size) {
        DWORD part = static_cast<DWORD>(size - done < kMaxChunk ? size - done : kMaxChunk);
        DWORD got = 0;
        // End of file and a read error both stop here, so the caller sees only a count below size.
        if (!ReadFile(Native(file), bytes + done, part, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

int FileDelete(const char* path) { return path && DeleteFileA(path) != 0; }

int GetCurrentDir(char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(outSize), out);
    // When the buffer is too small, the call returns the size needed, including the final zero:
    // "C:\ab" needs 6, so with outSize 5 the answer is 0 and out is empty.
    if (length == 0 || length >= static_cast<DWORD>(outSize)) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

int SetCurrentDir(const char* path) { return path && SetCurrentDirectoryA(path) != 0; }
