// The floating-point mode the block process computes in, whatever mode the
// host's thread is in: round to nearest, every exception masked, and results
// below the float range flushed to zero (and, where the processor has it,
// such operands read as zero).
//
// Why: the denormal guard (1e-30 on every input sample, filter memory and
// stored gain) keeps the signal itself out of the denormal range, but on
// silence the network carries values of about 1e-30, and every product of
// such a value with a gain or coefficient that is a guarded 0 (1e-30) falls
// far below the float range. Rounded to zero either way, it costs the
// processor a slow assist on every such operation unless it flushes: a silent
// input cost twice what noise costs. A result below 1e-38 flushed to zero,
// and a host's sample below 1e-38 (an input, or what an accumulating call adds
// to) read as zero, are the only differences the mode can make to a sample.
//
// The host gets its own mode back (control and status bits, as it left them)
// before the process call returns. On the 32-bit target the reverb computes
// with SSE only (-mfpmath=sse), so the x87 control word is neither read nor
// changed.
//
// Audio thread; no system call.
#pragma once
#include <cstdint>
#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

// The control and status register of the vector unit, as the host left it.
struct FloatMode {
    uint32_t hostControl;
    uint32_t switched;  // 1 when the way in loaded the block's control word
};

// The control word the block process runs with (processor check made once).
uint32_t BlockFloatControl();

// Switches the thread to the block process's mode; the result gives the
// host's mode back to LeaveBlockFloatMode.
// A host whose control bits are already the block's (many hosts set flush to
// zero themselves) keeps its register as it is: no load on the way in, and
// on the way out only when the status flags changed.
inline FloatMode EnterBlockFloatMode() {
#if defined(__i386__) || defined(__x86_64__)
    FloatMode mode{_mm_getcsr(), 0};
    const uint32_t control = BlockFloatControl();
    if ((mode.hostControl & ~uint32_t(_MM_EXCEPT_MASK)) != control) {
        _mm_setcsr(control);
        mode.switched = 1;
    }
    return mode;
#else
    return FloatMode{0, 0};
#endif
}

// Gives the host its mode back, as EnterBlockFloatMode found it.
// A switched register is loaded back without a look at it first: reading
// the register waits for the block's last operations (their status flags),
// and its control bits differ from the host's anyway.
inline void LeaveBlockFloatMode(FloatMode mode) {
#if defined(__i386__) || defined(__x86_64__)
    if (mode.switched || _mm_getcsr() != mode.hostControl) _mm_setcsr(mode.hostControl);
#else
    (void)mode;
#endif
}
