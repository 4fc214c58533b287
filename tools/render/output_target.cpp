/*
 * Decides whether and how an output name may be written, and puts a finished file in place by
 * renaming a temporary one over it. CheckOutputTarget fills the target, OpenOutputTarget turns it
 * into a descriptor, and once the caller has written and closed that, CommitOutputTarget or
 * AbortOutputTarget ends the job. Temporary paths are also kept in a fixed table shared by the
 * render threads and the signal handler, which removes them if the process is stopped midway.
 */
#include "tools/render/output_target.h"
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "tools/render/render_options.h"

namespace {

// The temporary files being written, for the signal handler: one fixed
// buffer per render running at once (a batch renders several side by side).
// A slot is claimed, its path written, then marked ready; the handler
// removes the ready ones.
char gTemporaryPaths[kMostRendersAtOnce][PATH_MAX + 32];
// Claimed settles which thread owns a slot, while ready tells the handler that the path is
// complete. Both start at zero, so every slot begins free.
std::atomic<int> gTemporaryClaimed[kMostRendersAtOnce];
volatile sig_atomic_t gTemporaryReady[kMostRendersAtOnce];

// This can interrupt the program anywhere, even inside an allocation, so it keeps to calls that
// are allowed in a signal handler: no std::string, no locks.
void RemoveTemporaryAndEnd(int signalNumber) {
    for (int slot = 0; slot < kMostRendersAtOnce; ++slot)
        if (gTemporaryReady[slot]) unlink(gTemporaryPaths[slot]);
    // With the default action restored, raising the signal again ends the process by that signal,
    // and the parent sees the true cause. The signal is blocked while the handler runs, so it
    // takes effect on return.
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// The slot that now holds `path`, or -1 when every slot is taken (more
// renders at once than the renderer runs).
int RememberTemporary(const std::string& path) {
    for (int slot = 0; slot < kMostRendersAtOnce; ++slot) {
        // Reset on each turn, because a failed exchange stores the value it found here.
        int unclaimed = 0;
        if (!gTemporaryClaimed[slot].compare_exchange_strong(unclaimed, 1)) continue;
        std::snprintf(gTemporaryPaths[slot], sizeof gTemporaryPaths[slot], "%s", path.c_str());
        // Keeps the compiler from moving the ready mark ahead of the path; a handler interrupting
        // in between would unlink a half-written name.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        gTemporaryReady[slot] = 1;
        return slot;
    }
    return -1;
}

// Undoes the steps in reverse: the slot stops being ready before it becomes free, or another
// render could write its path while the handler still trusts the slot. -1 is accepted and ignored.
void ForgetTemporary(int slot) {
    if (slot < 0) return;
    gTemporaryReady[slot] = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    gTemporaryClaimed[slot].store(0);
}

std::string Reason(int error) { return std::strerror(error); }

// "out.wav" gives ".", "/out.wav" gives "/" and "a/b.wav" gives "a".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file the renderer writes";
}

}  // namespace

// Device and inode together identify a file, so hard links match too. A path that does not exist
// matches nothing.
int SameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

int OutputTypeForName(const std::string& name, const char** typeName) {
    std::string lower;
    const size_t dot = name.rfind('.'), slash = name.rfind('/');
    // The dot must follow the last slash: "takes.flac/out" has no extension and becomes WAV. Case
    // is folded for ASCII letters only, whatever the locale, so ".FLAC" is FLAC.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        for (char c : name.substr(dot)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == ".flac") {
        *typeName = "FLAC";
        return SF_FORMAT_FLAC;
    }
    if (lower == ".aif" || lower == ".aiff") {
        *typeName = "AIFF";
        return SF_FORMAT_AIFF;
    }
    *typeName = "WAV";
    return SF_FORMAT_WAV;
}

int CheckOutputTarget(const std::string& name, const std::vector<ReadFile>& reads, OutputTarget* target,
                      std::string* error, int* exitCode) {
    *target = OutputTarget();
    target->name = name;
    target->finalPath = name;
    const char* typeName;
    target->type = OutputTypeForName(name, &typeName);
    auto refuse = [&](int code, const std::string& text) {
        *exitCode = code;
        *error = text;
        return 0;
    };
    if (name == "-") {
        target->stream = target->toStdout = true;
        return 1;
    }
    struct stat link;
    // lstat sees a link itself, so a link to nothing is not mistaken for a new name.
    if (lstat(name.c_str(), &link) != 0) {
        if (errno != ENOENT) return refuse(kExitFailed, name + ": cannot look at it (" + Reason(errno) + ")");
        // ENOENT comes both for a new name and for a missing folder; looking at the folder tells
        // them apart.
        struct stat folder;
        const std::string dir = FolderOf(name);
        if (stat(dir.c_str(), &folder) != 0)
            return refuse(kExitFailed, name + ": cannot create it in " + dir + " (" + Reason(errno) + ")");
        if (!S_ISDIR(folder.st_mode)) return refuse(kExitFailed, name + ": " + dir + " is not a folder");
        return 1;
    }
    struct stat info = link;
    if (S_ISLNK(link.st_mode)) {
        if (stat(name.c_str(), &info) != 0)
            return refuse(kExitUsage, "--output: " + name + " is a link to nothing (" + Reason(errno) +
                                          "); give the file itself or another name");
        // Renaming over a link would replace the link, so the real path becomes the destination.
        // The temporary file is then created beside the real file as well.
        if (S_ISREG(info.st_mode)) {
            char resolved[PATH_MAX];
            if (!realpath(name.c_str(), resolved))
                return refuse(kExitFailed, name + ": cannot follow the link (" + Reason(errno) + ")");
            target->finalPath = resolved;
        }
    }
    // Comes before the stream and file-type cases, so a pipe or device that is also being read is
    // refused too.
    for (const ReadFile& read : reads)
        if (!read.path.empty() && SameFile(name, read.path))
            return refuse(kExitUsage, "--output: " + name + " is the " + read.flag + " file" +
                                          (read.path == name ? "" : " (" + read.path + ")") +
                                          ", and the render would replace it; give the output another name");
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
        target->stream = true;
        // /dev/stdout and the like: the summary must not follow the sound.
        struct stat out;
        target->toStdout = fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == info.st_dev && out.st_ino == info.st_ino;
        return 1;
    }
    if (!S_ISREG(info.st_mode))
        return refuse(kExitUsage, "--output: " + name + " is " + KindName(info.st_mode) +
                                      "; give a file name (or '-' for the standard output)");
    // A file nobody may write to stays as it is, for root as well.
    if ((info.st_mode & 0222) == 0 || access(target->finalPath.c_str(), W_OK) != 0) {
        char mode[16];
        // Four octal digits, as chmod takes them: a read-only file shows as 0444.
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return refuse(kExitFailed, name + ": the file is write-protected (mode " + mode +
                                       "), so it was not replaced; make it writable or remove it first");
    }
    // Recorded now for OpenOutputTarget, which gives them to the temporary file before the rename
    // discards the old one.
    target->replaces = true;
    target->mode = info.st_mode & 07777;
    target->owner = info.st_uid;
    target->group = info.st_gid;
    return 1;
}

int OpenOutputTarget(OutputTarget* target, std::string* error) {
    if (target->name == "-") {
        target->descriptor = STDOUT_FILENO;
        return 1;
    }
    if (target->stream) {
        // Without O_CREAT nothing new can appear here. O_NOCTTY keeps a terminal from becoming the
        // controlling one. Opening a pipe waits until it has a reader.
        target->descriptor = open(target->finalPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (target->descriptor < 0) {
            *error = target->name + ": cannot open it for writing (" + Reason(errno) + ")";
            return 0;
        }
        return 1;
    }
    // Same folder means same file system, which rename requires. mkstemp writes over the six X's,
    // hence the writable, null-terminated copy.
    std::string pattern = target->finalPath + ".partial-XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        *error = target->name + ": cannot create a file in " + FolderOf(target->finalPath) + " (" + Reason(errno) + ")";
        return 0;
    }
    target->temporary = temporary.data();
    target->temporarySlot = RememberTemporary(target->temporary);
    if (target->replaces) {
        // Ownership is kept where the system lets us keep it (the group at
        // least, where we belong to it); the mode always.
        if (fchown(descriptor, target->owner, target->group) != 0) {
            // An owner of -1 leaves the owner alone and changes just the group.
            const int groupOnly = fchown(descriptor, static_cast<uid_t>(-1), target->group);
            (void)groupOnly;
        }
        // Set after fchown, since changing the owner may clear the set-user-ID and set-group-ID
        // bits.
        fchmod(descriptor, target->mode);
    } else {
        // umask can only be read by setting it, so the second call puts it back. A mask of 022
        // gives 0666 & ~022 = 0644.
        const mode_t mask = umask(0);  // mkstemp makes the file private; give it the usual mode
        umask(mask);
        fchmod(descriptor, 0666 & ~mask);
    }
    target->descriptor = descriptor;
    return 1;
}

int CommitOutputTarget(OutputTarget* target, std::string* error) {
    target->descriptor = -1;
    if (target->stream) return 1;
    // The rename is atomic: whoever opens the path gets the old file or the whole new one.
    if (std::rename(target->temporary.c_str(), target->finalPath.c_str()) != 0) {
        *error = target->name + ": cannot put the render in place (" + Reason(errno) + ")";
        // Runs after the message is built, because its unlink could change errno.
        AbortOutputTarget(target);
        return 0;
    }
    // Forgotten only after the rename; a signal in between finds the temporary name already gone.
    // Clearing the fields makes a later abort do nothing.
    ForgetTemporary(target->temporarySlot);
    target->temporarySlot = -1;
    target->temporary.clear();
    return 1;
}

void AbortOutputTarget(OutputTarget* target) {
    // Unlinked before the slot is given up, so a signal between the two still finds the path. The
    // descriptor is left to the caller.
    if (!target->temporary.empty()) unlink(target->temporary.c_str());
    target->temporary.clear();
    ForgetTemporary(target->temporarySlot);
    target->temporarySlot = -1;
}

void RemoveTemporaryOnSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    // Signal actions belong to the whole process, so one call covers every render thread.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(signalNumber, &action, nullptr);
}
