// Plain binary files, and the process's current directory. Sizes and offsets
// are 64-bit. UI thread; no lock (FileSaveWhole: any thread).
#pragma once
#include <cstdint>

struct PlatformFile;

PlatformFile* FileOpenForRead(const char* path);   // existing files only
void FileClose(PlatformFile* file);                 // nothing for none

int FileSeek(PlatformFile* file, uint64_t offset);  // 1 or 0
int FileSize(PlatformFile* file, uint64_t* size);   // 1 or 0
// Bytes actually read (less than size on failure or at the end).
uint64_t FileRead(PlatformFile* file, void* out, uint64_t size);

int FileDelete(const char* path);  // 1 or 0

// Why a save failed, in the terms the user's message gives.
enum FileFailure {
    kFileSaved = 0,
    kFileNoRoom,         // the disk (or the user's share of it) is full
    kFileDenied,         // the folder or the file may not be written (or is not a plain file)
    kFileNoFolder,       // the folder does not exist, or the name is not a valid one
    kFileInUse,          // another program holds the file open
    kFileNotWritten,     // writing or flushing failed otherwise (a drive gone, an input/output error)
    kFileNotReplaced,    // the new file could not take the old one's place
};

// What the file being saved is to its user.
enum FileSaveKind {
    // A file the user chose (a bank), met as writing into it in place met it:
    // a link is followed (the file it leads to is replaced, the link stays);
    // a file the user may not write (no write permission, read-only) is
    // refused; the replaced file keeps its mode (and owner and group where the
    // system allows); a new one gets the usual mode for a user's file.
    kFileSaveDocument,
    // A file of the program's own in a private folder (settings): the name
    // itself is replaced, the file readable and writable by its owner only.
    kFileSavePrivate,
};

struct FilePiece {
    const void* data;
    uint64_t size;
};

// Saves the pieces, one after the other, as the whole new content of path,
// never writing into the file already there: they go into a new file beside it
// (same folder, another name), are flushed to the disk (fsync;
// FlushFileBuffers), and only then does the new file take path's place in one
// step (rename; MoveFileExA with MOVEFILE_REPLACE_EXISTING and
// MOVEFILE_WRITE_THROUGH). 1 on success. On any failure the file at path (if
// any) keeps its bytes, the new file is removed, *failure (when given) says
// why, and the result is 0.
int FileSaveWhole(const char* path, const FilePiece* pieces, int count, FileSaveKind kind, FileFailure* failure);

// The current directory into out (outSize bytes); 0 when it does not fit.
int GetCurrentDir(char* out, int outSize);
int SetCurrentDir(const char* path);
