// Where a render goes, and the rules that keep it from harming any other
// file.
//
// - A regular file (or a path that does not exist yet) is written under a
//   temporary name in its own folder and renamed over the path once whole.
//   A link is followed: the file it leads to is replaced and the link kept.
//   The replaced file's mode is kept (and its owner, where the system
//   allows); a write-protected file is refused, as cp refuses it without -f.
// - "-", a pipe (FIFO) and a character device are written in place, as a
//   stream; nothing is created or renamed there.
// - A folder, a block device, a socket and a link to nothing are refused,
//   and so is a file that is one of the files the render reads (the input,
//   the bank, the chunk, the plug-in), however it is named.
// - The temporary file is removed on every failure, and when the renderer is
//   stopped by SIGINT, SIGTERM, SIGHUP or SIGPIPE.
#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

// A file the render reads, with the flag that named it.
struct ReadFile {
    std::string flag;  // "--input", "--bank", "--chunk", "--plugin"
    std::string path;
};

struct OutputTarget {
    std::string name;         // as given, for messages
    std::string finalPath;    // where the file lands (a link followed)
    std::string temporary;    // while a file is being written
    int temporarySlot = -1;   // where the signal handler finds it
    int descriptor = -1;
    bool stream = false;      // written in place: "-", a pipe, a character device
    bool toStdout = false;    // "-", or a name of the standard output: the summary goes to stderr
    int type = 0;             // SF_FORMAT_WAV, SF_FORMAT_FLAC or SF_FORMAT_AIFF, from the name
    bool replaces = false;    // an existing file is replaced: keep its mode and owner
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// The file type an output name asks for: ".flac" FLAC, ".aif"/".aiff" AIFF,
// anything else (and "-") WAV; `typeName` says it in words.
int OutputTypeForName(const std::string& name, const char** typeName);

// Applies the rules above to `name`. 1 with `target` filled; otherwise 0 with
// `error` and `exitCode` (kExitUsage for an output the rules refuse,
// kExitFailed for a path that cannot be looked at).
int CheckOutputTarget(const std::string& name, const std::vector<ReadFile>& reads, OutputTarget* target,
                      std::string* error, int* exitCode);

// Opens the stream or creates the temporary file. 1, or 0 with `error`.
int OpenOutputTarget(OutputTarget* target, std::string* error);

// After the last byte: closes nothing (the writer closed the descriptor) and
// renames the temporary file over the final path. 1, or 0 with `error` and
// the temporary file removed.
int CommitOutputTarget(OutputTarget* target, std::string* error);

// Removes the temporary file, if there is one.
void AbortOutputTarget(OutputTarget* target);

// The most renders that write at once (the jobs of a batch).
const int kMostRendersAtOnce = 128;

// Makes SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the temporary files being
// written before the renderer ends as the signal ends it.
void RemoveTemporaryOnSignals();

// 1 when both names lead to one existing file (through links as well).
int SameFile(const std::string& a, const std::string& b);
