// Zero-initialised memory for delay lines and bank records. On Windows this is
// GlobalAlloc with zero initialisation; elsewhere calloc. Sizes are 64-bit so a
// caller can never wrap a size before asking; anything a 32-bit process cannot
// address is refused here.
#pragma once
#include <cstdint>

void* ZeroAlloc(uint64_t bytes);  // none when the memory cannot be had (or bytes is 0)
void ZeroFree(void* block);        // nothing for none
