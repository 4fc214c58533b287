/*
 * Works out dialog folders and file extensions purely from the text of a path, without asking the
 * file system. A dot in the last component is what makes a path count as a file, and both public
 * operations branch on that test.
 */
#include "bank/bank_paths.h"
#include <cstring>
#include "engine/preset_record.h"

namespace {

const char* LastSeparator(const char* path) {
    const char* last = nullptr;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/') last = c;
    return last;
}

}  // namespace

int PathHasExtension(const char* path) {
    if (!path) return 0;
    const char* separator = LastSeparator(path);
    // Searching behind the last separator keeps dots in folder names out: "C:\a.b\bank" has no
    // extension.
    return std::strchr(separator ? separator + 1 : path, '.') != nullptr;
}

void DialogFolderOf(const char* path, char* out, int outSize) {
    if (!out || outSize <= 0) return;
    out[0] = 0;
    if (!path) return;
    if (!PathHasExtension(path)) {
        CopyFixedText(out, static_cast<size_t>(outSize), path);
        return;
    }
    const char* separator = LastSeparator(path);
    if (!separator) return;  // a bare file name: stay in the current folder
    size_t length = static_cast<size_t>(separator - path);
    // "C:\x.bnk" gives length 2, raised to 3 for "C:\", since "C:" alone means the drive's current
    // directory.
    if (length == 0 || (length == 2 && path[1] == ':')) ++length;  // keep the root's separator
    if (length >= static_cast<size_t>(outSize)) return;
    std::memcpy(out, path, length);
    out[length] = 0;
}

int AddBankExtension(char* path, int pathSize) {
    if (!path || pathSize <= 0) return 0;
    if (PathHasExtension(path)) return 1;
    size_t length = std::strlen(path);
    // Four characters plus the terminator.
    if (length + 5 > static_cast<size_t>(pathSize)) return 0;
    std::memcpy(path + length, ".bnk", 5);
    return 1;
}
