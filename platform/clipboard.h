// The system clipboard as a carrier of one private block of bytes, shared by
// every instance of the plug-in in the user's session. On Windows the block
// travels under a clipboard format registered by name; on other systems a
// per-user file ($XDG_RUNTIME_DIR, else the XDG cache folder) stands in for
// the clipboard. UI thread; no lock.
#pragma once
#include <cstdint>

// Replaces the clipboard's contents with the block. 1 or 0.
int ClipboardPutBlock(const void* data, uint64_t size);

// Copies at most capacity bytes of the block on the clipboard into out and
// reports the block's full size in *blockSize. 1 when a block of the private
// format was there (even one larger than capacity), 0 otherwise.
int ClipboardGetBlock(void* out, uint64_t capacity, uint64_t* blockSize);
