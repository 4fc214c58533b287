// Buffer primitives of a delay line: zeroed allocation, release, silence.
#include "engine/delay_line.h"
#include <cstring>
#include "platform/memory.h"

// Keeps a line's buffer as base plus byteSize, from which the caller sets start, end and both
// positions after allocation; release clears all six together.
int AllocateLine(DelayLine* line, int32_t length) {
    // Overwritten without freeing, so a line that still owns a buffer must go through ReleaseLine
    // first.
    line->base = nullptr;
    line->byteSize = 0;
    if (length < 1) return 0;
    // The product is 64-bit, but the int32 byteSize below holds it only up to length 536870911.
    uint64_t bytes = static_cast<uint64_t>(length) * 4u;
    float* samples = static_cast<float*>(ZeroAlloc(bytes));
    if (!samples) return 0;
    line->base = samples;
    line->byteSize = static_cast<int32_t>(bytes);
    return 1;
}

void ReleaseLine(DelayLine* line) {
    if (line->base) ZeroFree(line->base);
    line->base = nullptr;
    line->byteSize = 0;
    line->start = nullptr;
    line->end = nullptr;
    line->writePos = nullptr;
    line->readPos = nullptr;
}

void ZeroLine(DelayLine* line) {
    if (line->base) std::memset(line->base, 0, static_cast<size_t>(line->byteSize));
}

float* LineStart(const DelayLine* line) { return line->base; }

float* LineEnd(const DelayLine* line) {
    // Pointer steps count floats, not bytes: a byteSize of 40 gives base + 10.
    return line->base ? line->base + line->byteSize / 4 : nullptr;
}
