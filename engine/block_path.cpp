// The processor check behind the choice of the block process's code path.
#include "engine/block_path.h"
#include <atomic>
#include <cstdint>
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

// -1 until the first question; then the path in use.
std::atomic<int> activePath{-1};

#if defined(NIMBO_HAVE_AVX2_PATH) && (defined(__i386__) || defined(__x86_64__))
// Extended control register 0: which register states the system saves.
uint64_t ReadXcr0() {
    uint32_t low, high;
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(low), "=d"(high) : "c"(0));  // xgetbv
    return (static_cast<uint64_t>(high) << 32) | low;
}

// AVX2 usable: the processor has AVX and AVX2, and the system saves the
// full vector registers (OSXSAVE set, XMM and YMM state enabled).
int ProcessorRunsAvx2() {
    uint32_t a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return 0;
    const uint32_t osxsave = 1u << 27, avx = 1u << 28;
    if ((c & (osxsave | avx)) != (osxsave | avx)) return 0;
    if ((ReadXcr0() & 6u) != 6u) return 0;
    if (__get_cpuid_max(0, nullptr) < 7) return 0;
    __cpuid_count(7, 0, a, b, c, d);
    return (b & (1u << 5)) ? 1 : 0;
}
#endif

}  // namespace

int Avx2PathAvailable() {
#ifdef NIMBO_HAVE_AVX2_PATH
    static const int available = ProcessorRunsAvx2();
    return available;
#else
    return 0;
#endif
}

int ActiveBlockPath() {
    int path = activePath.load(std::memory_order_relaxed);
    if (path < 0) {
        path = Avx2PathAvailable() ? kAvx2Path : kBaselinePath;
        activePath.store(path, std::memory_order_relaxed);
    }
    return path;
}

int SelectBlockPath(int path) {
    if (path == kAvx2Path && !Avx2PathAvailable()) return 0;
    if (path != kAvx2Path && path != kBaselinePath) return 0;
    activePath.store(path, std::memory_order_relaxed);
    return 1;
}
