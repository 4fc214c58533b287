// The processor check behind the block process's floating-point mode.
#include "engine/float_mode.h"
#include <atomic>

namespace {

// 0 until the first question; then the control word.
std::atomic<uint32_t> blockControl{0};

#if defined(__i386__) || defined(__x86_64__)
enum : uint32_t {
    kAllMasked = 0x1f80,      // every exception masked, round to nearest
    kFlushToZero = 0x8000,    // tiny results become zero
    kDenormalsAreZero = 0x40, // tiny operands read as zero; not on the first SSE2 processors
};

// The bits of the control register this processor takes (an unknown bit set
// faults): the mask the state save reports, or the fixed one when it reports
// none.
uint32_t ControlMask() {
    alignas(16) unsigned char area[512] = {};
    __asm__ volatile("fxsave %0" : "=m"(area));
    uint32_t mask = static_cast<uint32_t>(area[28]) | static_cast<uint32_t>(area[29]) << 8 |
                    static_cast<uint32_t>(area[30]) << 16 | static_cast<uint32_t>(area[31]) << 24;
    return mask ? mask : 0xffbfu;
}
#endif

}  // namespace

uint32_t BlockFloatControl() {
    uint32_t control = blockControl.load(std::memory_order_relaxed);
    if (control) return control;
#if defined(__i386__) || defined(__x86_64__)
    control = (kAllMasked | kFlushToZero | kDenormalsAreZero) & ControlMask();
#else
    control = 1;
#endif
    blockControl.store(control, std::memory_order_relaxed);
    return control;
}
