/*
 * Hands out zero-filled heap blocks through calloc, refusing sizes above PTRDIFF_MAX before they
 * are narrowed to size_t.
 */
#include "platform/memory.h"
#include <cstdlib>
#include <cstddef>

void* ZeroAlloc(uint64_t bytes) {
    if (bytes == 0 || bytes > static_cast<uint64_t>(PTRDIFF_MAX)) return nullptr;
    return std::calloc(1, static_cast<size_t>(bytes));
}

void ZeroFree(void* block) { std::free(block); }
