/*
 * Implements the plain file calls on POSIX descriptors: reads go through a small heap-allocated
 * handle, and a save builds a new file beside the target and renames it over. FileSaveWhole hands
 * a SaveState to Save, which checks the target, creates, writes, flushes, closes and renames in
 * that order and may return at any step. What is left in the SaveState then tells FileSaveWhole
 * what to close and remove. The test hook and the counter for temporary names are process-wide
 * atomics, since saves may run on any thread.
 */
#include "platform/files.h"
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/file_faults.h"

struct PlatformFile {
    int fd;
};

namespace {

// Takes ownership of fd: when the handle cannot be allocated the descriptor is closed here, so
// callers have nothing to release on null.
PlatformFile* Wrap(int fd) {
    if (fd < 0) return nullptr;
    PlatformFile* file = new (std::nothrow) PlatformFile{fd};
    if (!file) close(fd);
    return file;
}

// Keeps each read or write request at 1 GiB, so its count fits ssize_t even where that has 32
// bits. A 2.5 GiB block takes at least three calls.
const uint64_t kMaxChunk = 1u << 30;

std::atomic<FileFaultHook> faultHook{nullptr};
std::atomic<void*> faultContext{nullptr};
std::atomic<unsigned> saveCounter{0};

// The hook is loaded before its context, the reverse of the order SetFileFaultHook stores them, so
// a newly seen hook comes with its context.
FileFailure Injected(FileSaveStep step, uint64_t* size) {
    FileFaultHook hook = faultHook.load(std::memory_order_acquire);
    return hook ? hook(faultContext.load(std::memory_order_acquire), step, size) : kFileSaved;
}

// Codes with no clear meaning for the user take the calling step's own failure: EIO gives
// kFileNotWritten from a write but kFileNotReplaced from the rename.
FileFailure FromErrno(int error, FileFailure otherwise) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return kFileNoRoom;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return kFileDenied;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kFileNoFolder;
    case EBUSY:
    case ETXTBSY:
        return kFileInUse;
    default:
        return otherwise;
    }
}

// A short write is continued from where it stopped. A result below size means a write failed, and
// errno is still that call's for FromErrno.
uint64_t WriteAll(int fd, const void* data, uint64_t size) {
    const char* bytes = static_cast<const char*>(data);
    uint64_t done = 0;
    while (done < size) {
        uint64_t part = size - done < kMaxChunk ? size - done : kMaxChunk;
        ssize_t n = write(fd, bytes + done, static_cast<size_t>(part));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    return done;
}

// The file a document save replaces: the one a link at path leads to.
std::string DocumentTarget(const char* path) {
    struct stat info;
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(path, nullptr)) {
            std::string target = real;
            std::free(real);
            return target;
        }
    }
    return path;
}

// A name beside target for the new file: "<name>.tmp.<pid>.<n>", or within
// the system's name length ".nimbo.tmp.<pid>.<n>".
std::string TempName(const std::string& target) {
    // The folder part keeps its slash, so the new file lands in the target's folder, as rename
    // cannot cross file systems.
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tail = ".tmp." + std::to_string(getpid()) + "." + std::to_string(saveCounter++);
    // With NAME_MAX 255, a 250-character name plus the 11 of ".tmp.1234.0" makes 261, so the short
    // name is used.
    if (name.size() + tail.size() > NAME_MAX) name = ".nimbo";
    return folder + name + tail;
}

// The replace is on the disk once the folder is (best effort: the new file
// is in place already, whatever the folder's flush says).
void FlushFolderOf(const std::string& target) {
    size_t slash = target.rfind('/');
    // "bank" gives ".", "/bank" gives "/", and "/a/bank" gives "/a".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// temp is set only while a new file of ours exists under that name, and fd is -1 whenever nothing
// is open.
struct SaveState {
    std::string temp;
    int fd = -1;
};

// Everything but the clean-up of a failed save.
FileFailure Save(SaveState* state, const char* path, const FilePiece* pieces, int count, FileSaveKind kind) {
    if (!path || !path[0] || count < 0 || (count > 0 && !pieces)) return kFileNoFolder;
    for (int i = 0; i < count; ++i)
        if (!pieces[i].data && pieces[i].size) return kFileNotWritten;
    std::string target = kind == kFileSaveDocument ? DocumentTarget(path) : std::string(path);

    struct stat old;
    int replacing = stat(target.c_str(), &old) == 0;
    // Only ENOENT means a new file; any other error ends the save before anything is created.
    if (!replacing && errno != ENOENT) return FromErrno(errno, kFileNotWritten);
    if (replacing && kind == kFileSaveDocument) {
        // As an open for writing would: no folders, pipes or devices, and no
        // file its user may not write (root may).
        if (!S_ISREG(old.st_mode)) return kFileDenied;
        // The rename needs write permission on the folder alone, so without this check a read-only
        // document would be replaced. AT_EACCESS tests the effective user, as an open would.
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return FromErrno(errno, kFileDenied);
    }

    FileFailure failure = Injected(kFileStepCreate, nullptr);
    if (failure != kFileSaved) return failure;
    mode_t mode = kind == kFileSavePrivate ? 0600 : 0644;
    // O_EXCL never opens an existing file; a name already taken gives EEXIST, and the next attempt
    // draws a new counter value.
    for (int attempt = 0; attempt < 100 && state->fd < 0; ++attempt) {
        std::string temp = TempName(target);
        state->fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (state->fd >= 0) state->temp = temp;
        else if (errno != EEXIST) return FromErrno(errno, kFileNotWritten);
    }
    if (state->fd < 0) return kFileNotWritten;
    // Best effort: a refused owner or mode does not stop the save. fchmod also sets the old mode
    // exactly, which the umask may have narrowed at creation.
    if (replacing && kind == kFileSaveDocument) {
        // Owner and group first: a change of owner clears the set-id bits.
        if (fchown(state->fd, old.st_uid, old.st_gid) != 0) {}
        if (fchmod(state->fd, old.st_mode & 07777) != 0) {}
    }

    for (int i = 0; i < count; ++i) {
        uint64_t allowed = pieces[i].size;
        failure = Injected(kFileStepWrite, &allowed);
        if (failure != kFileSaved) {
            // A hook that lowers 1000 to 300 leaves 300 bytes written; one that raises it is held
            // to the piece's size, so nothing beyond the data is read.
            if (allowed > pieces[i].size) allowed = pieces[i].size;
            WriteAll(state->fd, pieces[i].data, allowed);
            return failure;
        }
        if (WriteAll(state->fd, pieces[i].data, pieces[i].size) != pieces[i].size)
            return FromErrno(errno, kFileNotWritten);
    }

    // The flush must come before the rename, or a crash could leave the target's name on
    // incomplete content.
    failure = Injected(kFileStepFlush, nullptr);
    if (failure != kFileSaved) return failure;
    // A file system without a flush (EINVAL) has nothing to flush.
    if (fsync(state->fd) != 0 && errno != EINVAL) return FromErrno(errno, kFileNotWritten);
    int closed = close(state->fd);
    // Cleared even when close failed, because a second close could hit a descriptor another thread
    // has just been given.
    state->fd = -1;
    if (closed != 0) return FromErrno(errno, kFileNotWritten);

    failure = Injected(kFileStepReplace, nullptr);
    if (failure != kFileSaved) return failure;
    if (rename(state->temp.c_str(), target.c_str()) != 0) return FromErrno(errno, kFileNotReplaced);
    // The temporary name is now the target, so the clean-up has nothing to remove.
    state->temp.clear();
    FlushFolderOf(target);
    return kFileSaved;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook, void* context) {
    faultContext.store(context, std::memory_order_release);
    faultHook.store(hook, std::memory_order_release);
}

int FileSaveWhole(const char* path, const FilePiece* pieces, int count, FileSaveKind kind, FileFailure* failure) {
    SaveState state;
    FileFailure result = Save(&state, path, pieces, count, kind);
    // Save has already turned errno into a result, so these calls cannot disturb the reported
    // reason.
    if (state.fd >= 0) close(state.fd);
    if (!state.temp.empty()) unlink(state.temp.c_str());
    if (failure) *failure = result;
    return result == kFileSaved;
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
    // Larger offsets would turn negative in the signed off_t. Seeking past the end succeeds, and
    // the next read returns 0 bytes.
    if (!file || offset > static_cast<uint64_t>(INT64_MAX)) return 0;
    return lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

int FileSize(PlatformFile* file, uint64_t* size) {
    struct stat info;
    if (!file || !size || fstat(file->fd, &info) != 0 || info.st_size < 0) return 0;
    *size = static_cast<uint64_t>(info.st_size);
    return 1;
}

// Loops over short reads, so a count below size means the end or an error; the caller cannot tell
// which.
uint64_t FileRead(PlatformFile* file, void* out, uint64_t size) {
    if (!file || (!out && size)) return 0;
    char* bytes = static_cast<char*>(out);
    uint64_t done = 0;
    while (done < size) {
        uint64_t part = size - done < kMaxChunk ? size - done : kMaxChunk;
        ssize_t n = read(file->fd, bytes + done, static_cast<size_t>(part));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    return done;
}

int FileDelete(const char* path) { return path && unlink(path) == 0; }

int GetCurrentDir(char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    // getcwd fails when the path and its terminator exceed outSize; out is then made an empty
    // text.
    if (!getcwd(out, static_cast<size_t>(outSize))) {
        out[0] = 0;
        return 0;
    }
    return 1;
}

int SetCurrentDir(const char* path) { return path && chdir(path) == 0; }
