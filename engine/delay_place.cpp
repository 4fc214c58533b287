// Placing a line's read position at a delay behind its write position, with
// or without the 10-sample de-click ramp.
#include "engine/delay_memory.h"

namespace {

// Sample index of the position `delay` samples behind writePos, wrapped into
// the line; a delay outside 0..length-1 selects the full length (writePos).
int32_t PlacedIndex(const DelayLine* line, const float* writePos, int64_t delay) {
    int32_t length = LineLength(line);
    int32_t writeIndex = static_cast<int32_t>(writePos - line->base);
    int32_t back = (delay < 0 || delay >= length) ? length : static_cast<int32_t>(delay);
    int32_t index = writeIndex - back;
    if (index < 0) index += length;
    return index;
}

}  // namespace

float* Place(const DelayLine* line, float* writePos, int64_t delay) {
    if (!line->base) return writePos;
    return line->base + PlacedIndex(line, writePos, delay);
}

float* PlaceWithDeclick(DelayLine* line, float* writePos, float* oldReadPos, int64_t delay) {
    if (!line->base) return writePos;
    float* base = line->base;
    int32_t length = LineLength(line);
    int32_t index = PlacedIndex(line, writePos, delay);
    float* placed = base + index;
    if (placed == oldReadPos) return placed;

    // Index arithmetic with a full modulo, so that even lines shorter than the
    // ramp wrap correctly.
    float from = *oldReadPos;
    float toward = base[(static_cast<int64_t>(index) + 16) % length];
    float step = (toward - from) * 0.1f;
    for (int i = 0; i < 10; ++i)
        base[(static_cast<int64_t>(index) + i) % length] = from + static_cast<float>(i) * step;
    return placed;
}
