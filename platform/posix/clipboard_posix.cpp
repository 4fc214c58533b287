// Without a desktop clipboard of our own, a per-user file carries the block
// between instances: <runtime or cache folder>/Nimbo-V1/clipboard.bin,
// replaced atomically on every copy.
#include "platform/clipboard.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/posix/user_dirs_posix.h"

namespace {

std::string ClipboardFolder() {
    std::string base = UserRuntimeDir();
    return base.empty() ? base : base + "/Nimbo-V1";
}

}  // namespace

int ClipboardPutBlock(const void* data, uint64_t size) {
    if (!data || size == 0 || size > (1u << 20)) return 0;
    std::string folder = ClipboardFolder();
    if (folder.empty() || !MakeFolders(folder)) return 0;
    return WriteFileAtomically(folder + "/clipboard.bin", data, static_cast<size_t>(size));
}

int ClipboardGetBlock(void* out, uint64_t capacity, uint64_t* blockSize) {
    if (blockSize) *blockSize = 0;
    std::string folder = ClipboardFolder();
    if (folder.empty() || !blockSize || (!out && capacity)) return 0;
    int fd = open((folder + "/clipboard.bin").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return 0;
    }
    uint64_t size = static_cast<uint64_t>(info.st_size);
    uint64_t want = size < capacity ? size : capacity;
    uint64_t done = 0;
    char* bytes = static_cast<char*>(out);
    while (done < want) {
        ssize_t n = read(fd, bytes + done, static_cast<size_t>(want - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    close(fd);
    // A file that shrank while being read reports what was really read.
    *blockSize = done < want ? done : size;
    return 1;
}
