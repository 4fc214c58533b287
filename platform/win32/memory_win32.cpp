/*
 * Hands out zero-filled blocks that must be released through ZeroFree.
 */
#include "platform/memory.h"
#include <windows.h>

void* ZeroAlloc(uint64_t bytes) {
    // In 32-bit builds a larger count would be cut by the cast.
    if (bytes == 0 || bytes > static_cast<uint64_t>(SIZE_MAX)) return nullptr;
    return GlobalAlloc(GPTR, static_cast<SIZE_T>(bytes));
}

void ZeroFree(void* block) {
    if (block) GlobalFree(block);
}
