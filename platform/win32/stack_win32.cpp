#include "platform/stack.h"
#include <windows.h>
#include <cstddef>
#include <cstdint>

namespace {

// The lowest committed address of the thread's stack: NT_TIB's StackLimit,
// read through the segment that holds the thread's information block.
uintptr_t CommittedLimit() {
    uintptr_t limit;
#if defined(__x86_64__)
    __asm__ volatile("movq %%gs:%c1, %0" : "=r"(limit) : "i"(offsetof(NT_TIB, StackLimit)));
#else
    __asm__ volatile("movl %%fs:%c1, %0" : "=r"(limit) : "i"(offsetof(NT_TIB, StackLimit)));
#endif
    return limit;
}

}  // namespace

void CommitStackBelow(size_t bytes) {
    enum { kPage = 4096 };
    volatile char here = 0;
    const uintptr_t top = reinterpret_cast<uintptr_t>(&here);
    const uintptr_t limit = CommittedLimit();
    uintptr_t lowest = top > bytes ? top - bytes : 0;
    if (limit <= lowest) return;
    // Not below the thread's reservation, whose last pages the system keeps
    // for its stack overflow: a thread with a small stack gets what it has.
    MEMORY_BASIC_INFORMATION region;
    if (!VirtualQuery(reinterpret_cast<const void*>(top), &region, sizeof region)) return;
    const uintptr_t floor = reinterpret_cast<uintptr_t>(region.AllocationBase) + 4 * kPage;
    if (lowest < floor) lowest = floor;
    // Page by page, down from the guard page below the committed part: each
    // touch commits one page and moves the guard below it.
    for (uintptr_t page = limit - kPage; page + kPage > lowest; page -= kPage)
        (void)*reinterpret_cast<volatile const char*>(page);
}
