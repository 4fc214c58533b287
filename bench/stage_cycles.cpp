/*
 * Splits elapsed time-stamp ticks among numbered stages: each mark charges the ticks since the
 * previous mark to the stage it names, so a mark belongs at the end of its stage. Counts live in
 * file-wide arrays without locking, so one thread at a time may mark. Start, marks, stop and print
 * must run in that order.
 */
#include "bench/stage_cycles.h"
#include <chrono>
#include <cstdio>
#include <x86intrin.h>
#include <xmmintrin.h>
#include "engine/stage_marks.h"

namespace {

uint64_t g_ticks[kStageMarks];
uint64_t g_runs[kStageMarks];
uint64_t g_tiny[kStageMarks];  // runs that made a result or read an operand below the float range
uint64_t g_last;
uint64_t g_first;
std::chrono::steady_clock::time_point g_startTime, g_stopTime;

// Indexed by mark number, so the order must follow the numbering of the marks.
const char* const kStageNames[kStageMarks] = {
    "outside stretches", "input guard", "input smoother", "pre-delay", "colour filter", "first tier",
    "second tier", "decay comb", "diffusers", "end-of-run chains", "hold, output smoother", "dry mix",
};

}  // namespace

void MarkStage(int stage) {
    const uint64_t now = __rdtsc();
    g_ticks[stage] += now - g_last;
    ++g_runs[stage];
    // The vector unit's underflow and denormal-operand flags: the stage made
    // a result below the float range (flushed to zero or not) or read one.
    const unsigned int csr = _mm_getcsr();
    // The flags are sticky: uncleared, they would count against later stages too. The mode bits
    // stay as they were.
    if (csr & (_MM_EXCEPT_UNDERFLOW | _MM_EXCEPT_DENORM)) {
        ++g_tiny[stage];
        _mm_setcsr(csr & ~_MM_EXCEPT_MASK);
    }
    // Takes the reading from the top of the function, so the flag handling above is charged to the
    // next stage.
    g_last = now;
}

namespace bench {

void StartStageCycles() {
    for (uint64_t& t : g_ticks) t = 0;
    for (uint64_t& t : g_tiny) t = 0;
    for (uint64_t& t : g_runs) t = 0;
    _mm_setcsr(_mm_getcsr() & ~_MM_EXCEPT_MASK);
    g_startTime = std::chrono::steady_clock::now();
    // One shared reading makes the stage ticks add up to g_last - g_first.
    g_first = g_last = __rdtsc();
}

void StopStageCycles() {
    MarkStage(kMarkOutside);
    g_stopTime = std::chrono::steady_clock::now();
}

void PrintStageCycles(long long frames) {
    const double ns = std::chrono::duration<double, std::nano>(g_stopTime - g_startTime).count();
    const double total = static_cast<double>(g_last - g_first);
    std::printf("time-stamp ticks per stereo frame (1 tick = %.3f ns); tiny: the share of the stage's runs that\n"
                "made or read a value below the float range\n", ns / total);
    // With 5 tiny runs out of 200 a stage shows 2.5 %; one that never ran shows 0.
    for (int s = 0; s < kStageMarks; ++s)
        std::printf("  %-22s %7.2f  tiny %5.1f %%\n", kStageNames[s],
                    static_cast<double>(g_ticks[s]) / static_cast<double>(frames),
                    g_runs[s] ? 100.0 * static_cast<double>(g_tiny[s]) / static_cast<double>(g_runs[s]) : 0.0);
    std::printf("  %-22s %7.2f  (%.2f ns)\n", "total", total / static_cast<double>(frames),
                ns / static_cast<double>(frames));
}

}  // namespace bench
