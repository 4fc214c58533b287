/*
 * Wraps a POSIX file descriptor in a heap-allocated PlatformFile. The open functions go through
 * Wrap, which ties the two together; the other handle calls work on that descriptor and its single
 * file position, so reads and writes follow on from each other or from the last FileSeek.
 * FileClose ends both, after which the pointer must not be used.
 */
#include "platform/files.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

struct PlatformFile {
    int fd;
};

namespace {

// Takes over the descriptor: if the allocation fails it is closed here, so a null result leaves
// nothing open.
PlatformFile* Wrap(int fd) {
    if (fd < 0) return nullptr;
    PlatformFile* file = new (std::nothrow) PlatformFile{fd};
    if (!file) close(fd);
    return file;
}

// Keeps each count within a 32-bit ssize_t; a 3 GiB transfer takes at least three calls.
const uint64_t kMaxChunk = 1u << 30;

}  // namespace

PlatformFile* FileCreateAlways(const char* path) {
    return path ? Wrap(open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) : nullptr;
}

PlatformFile* FileOpenForWrite(const char* path) {
    return path ? Wrap(open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) : nullptr;
}

PlatformFile* FileOpenForRead(const char* path) {
    if (!path) return nullptr;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {  // no folders, pipes or devices
        close(fd);
        return nullptr;
    }
    return Wrap(fd);
}

void FileClose(PlatformFile* file) {
    if (!file) return;
    close(file->fd);
    delete file;
}

int FileSeek(PlatformFile* file, uint64_t offset) {
    // A larger offset would not fit the signed off_t.
    if (!file || offset > static_cast<uint64_t>(INT64_MAX)) return 0;
    return lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

int FileSize(PlatformFile* file, uint64_t* size) {
    struct stat info;
    if (!file || !size || fstat(file->fd, &info) != 0 || info.st_size < 0) return 0;
    *size = static_cast<uint64_t>(info.st_size);
    return 1;
}

uint64_t FileWrite(PlatformFile* file, const void* data, uint64_t size) {
    if (!file || (!data && size)) return 0;
    const char* bytes = static_cast<const char*>(data);
    uint64_t done = 0;
    // write may take only part of the bytes, so the loop goes on from done. An interrupted call is
    // retried; another error or a zero ends the loop with the count so far.
    while (done < size) {
        uint64_t part = size - done < kMaxChunk ? size - done : kMaxChunk;
        ssize_t n = write(file->fd, bytes + done, static_cast<size_t>(part));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    return done;
}

uint64_t FileRead(PlatformFile* file, void* out, uint64_t size) {
    if (!file || (!out && size)) return 0;
    char* bytes = static_cast<char*>(out);
    uint64_t done = 0;
    while (done < size) {
        uint64_t part = size - done < kMaxChunk ? size - done : kMaxChunk;
        ssize_t n = read(file->fd, bytes + done, static_cast<size_t>(part));
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file, so a short count is not in itself an error.
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    return done;
}

int FileDelete(const char* path) { return path && unlink(path) == 0; }

int GetCurrentDir(char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    if (!getcwd(out, static_cast<size_t>(outSize))) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

int SetCurrentDir(const char* path) { return path && chdir(path) == 0; }
