// The clipboard block under a private format registered by name: every
// instance registers the same name and so gets the same format number.
#include "platform/clipboard.h"
#include <windows.h>
#include <cstring>

namespace {

// Gives 0 when registration fails, and both functions below then refuse to go on.
UINT PresetFormat() { return RegisterClipboardFormatA("Nimbo-V1 Preset Block"); }

}  // namespace

// Fills a global memory block before the clipboard is opened or emptied, so a failed allocation or
// lock leaves the previous clipboard contents in place.
int ClipboardPutBlock(const void* data, uint64_t size) {
    UINT format = PresetFormat();
    // Accepts 1 to 1048576 bytes, which also keeps the size casts below lossless in 32-bit builds.
    if (!data || size == 0 || size > (1u << 20) || !format) return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
    if (!block) return 0;
    void* bytes = GlobalLock(block);
    if (!bytes) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(bytes, data, static_cast<size_t>(size));
    GlobalUnlock(block);
    if (!OpenClipboard(nullptr)) {
        GlobalFree(block);
        return 0;
    }
    EmptyClipboard();
    // Ownership passes to the system only when this call succeeds, so the block is freed here on
    // failure and must not be touched after success.
    if (!SetClipboardData(format, block)) {
        GlobalFree(block);
        CloseClipboard();
        return 0;
    }
    CloseClipboard();  // the clipboard owns the block now
    return 1;
}

// Copies at most capacity bytes but reports the full size: with capacity 16 and a block of 40, 16
// bytes are copied and *blockSize is 40.
int ClipboardGetBlock(void* out, uint64_t capacity, uint64_t* blockSize) {
    if (blockSize) *blockSize = 0;
    UINT format = PresetFormat();
    if (!blockSize || (!out && capacity) || !format || !IsClipboardFormatAvailable(format)) return 0;
    if (!OpenClipboard(nullptr)) return 0;
    int ok = 0;
    HANDLE block = GetClipboardData(format);
    if (block) {
        // GlobalSize may exceed the size asked for at allocation, so a reader can see more bytes
        // than were put.
        SIZE_T size = GlobalSize(block);
        const void* bytes = GlobalLock(block);
        if (bytes) {
            uint64_t want = size < capacity ? size : capacity;
            std::memcpy(out, bytes, static_cast<size_t>(want));
            *blockSize = size;
            GlobalUnlock(block);
            ok = 1;
        }
    }
    CloseClipboard();
    return ok;
}
