// Per-user folders of the POSIX platform layer (XDG base directories).
#pragma once
#include <string>

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; empty when
// neither is known.
std::string UserConfigDir();

// $XDG_RUNTIME_DIR when it is an absolute path, else $XDG_CACHE_HOME, else
// $HOME/.cache; empty when none is known.
std::string UserRuntimeDir();

// Creates every missing folder of path (mode 0700). 1 or 0.
int MakeFolders(const std::string& path);

// Writes data to path through a new file beside it, flushed, and a rename
// (FileSaveWhole, a private file), so a reader sees either the old or the new
// contents, and a failure leaves the old ones. 1 or 0.
int WriteFileAtomically(const std::string& path, const void* data, size_t size);

// Reads a whole regular file of at most maxSize bytes. 1 or 0 (missing, not a
// regular file, larger than maxSize or unreadable).
int ReadSmallFile(const std::string& path, std::string* out, size_t maxSize);
