/*
 * Finds the user's folders from the environment, with the password database as the last source for
 * the home folder, and creates folders and reads or writes small files in them. An empty string
 * stands for "not known" throughout, so each lookup falls through to the next source.
 */
#include "platform/posix/user_dirs_posix.h"
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "platform/files.h"

namespace {

// A relative value counts as unset, since it would name a different folder after each change of
// the working directory.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value && value[0] == '/') return value;
    return std::string();
}

std::string HomeDir() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    // The reentrant form: effects may be made on several threads at once.
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    // A missing or oversized hint starts at 4096 bytes; ERANGE then doubles it, up to 1 MiB.
    size_t size = hint > 0 && hint <= (1L << 20) ? static_cast<size_t>(hint) : 4096;
    for (;;) {
        std::vector<char> buffer(size);
        struct passwd record;
        struct passwd* entry = nullptr;
        int failed = getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &entry);
        if (failed == ERANGE && size < (size_t(1) << 20)) {
            size *= 2;
            continue;
        }
        if (failed || !entry || !entry->pw_dir || entry->pw_dir[0] != '/') return std::string();
        // pw_dir points into buffer, so the path must be copied into the result before buffer
        // goes.
        return entry->pw_dir;
    }
}

}  // namespace

std::string UserConfigDir() {
    std::string dir = AbsoluteEnv("XDG_CONFIG_HOME");
    if (!dir.empty()) return dir;
    std::string home = HomeDir();
    return home.empty() ? home : home + "/.config";
}

std::string UserRuntimeDir() {
    std::string dir = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!dir.empty()) return dir;
    dir = AbsoluteEnv("XDG_CACHE_HOME");
    if (!dir.empty()) return dir;
    std::string home = HomeDir();
    return home.empty() ? home : home + "/.cache";
}

int MakeFolders(const std::string& path) {
    if (path.empty()) return 0;
    // Starting at 1 skips the root slash: "/a/b" makes "/a", then "/a/b".
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return 0;
    }
    // EEXIST also comes back for a plain file of that name, so the last part is checked to be a
    // folder.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

int WriteFileAtomically(const std::string& path, const void* data, size_t size) {
    FilePiece piece = {data, size};
    return FileSaveWhole(path.c_str(), &piece, 1, kFileSavePrivate, nullptr);
}

int ReadSmallFile(const std::string& path, std::string* out, size_t maxSize) {
    out->clear();
    // O_NOFOLLOW refuses a path whose last part is a symbolic link.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<unsigned long long>(info.st_size) > maxSize) {
        close(fd);
        return 0;
    }
    out->resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < out->size()) {
        ssize_t n = read(fd, &(*out)[done], out->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    // A file that shrank after fstat ends early and fails, leaving out empty; an empty file
    // succeeds.
    if (done != out->size()) { out->clear(); return 0; }
    return 1;
}
