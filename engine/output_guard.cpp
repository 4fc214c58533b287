// The last line of defence of the block process.
#include "engine/output_guard.h"
#include "engine/delay_memory.h"
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Samples j..count-1 tested on their bits: a float is infinite or not a
// number when its exponent bits are all set, so its bits without the sign,
// read as an integer, are above those of the largest finite float. Four at a
// time in one vector of flags, then one at a time.
int BitsAreFinite(const float* samples, int32_t j, int32_t count) {
    typedef int32_t Bits __attribute__((vector_size(16)));
    const int32_t kMagnitude = 0x7fffffff, kLargestFinite = 0x7f7fffff;
    Bits broken = {0, 0, 0, 0};
    for (; j + 4 <= count; j += 4) {
        Bits bits;
        std::memcpy(&bits, samples + j, sizeof bits);
        broken |= (bits & kMagnitude) > kLargestFinite;
    }
    int32_t any = broken[0] | broken[1] | broken[2] | broken[3];
    for (; j < count; ++j) {
        int32_t bits;
        std::memcpy(&bits, samples + j, sizeof bits);
        any |= (bits & kMagnitude) > kLargestFinite;
    }
    return any == 0;
}

}  // namespace

int SamplesAreFinite(const float* samples, int32_t count) {
    // Short blocks are tested on their bits alone.
    enum { kVectors = 8, kLanes = 4 * kVectors };
    if (count < 2 * kLanes) return BitsAreFinite(samples, 0, count);
    // Sums in independent lanes, kept in registers: an infinity or a
    // not-a-number stays so through every later sum of its lane.
    typedef float Sums __attribute__((vector_size(16)));
    Sums lanes[kVectors] = {};
    // Samples up to a 16-byte boundary are left to the bit test, so that the
    // main loop adds whole aligned vectors straight from memory.
    const uintptr_t misalignment = reinterpret_cast<uintptr_t>(samples) & 15;
    const int32_t head = static_cast<int32_t>(((16 - misalignment) & 15) / sizeof(float));
    const float* aligned = static_cast<const float*>(__builtin_assume_aligned(samples + head, 16));
    const int32_t whole = (count - head) / kLanes * kLanes;
    for (int32_t j = 0; j < whole; j += kLanes)
        for (int k = 0; k < kVectors; ++k) {
            Sums next;
            std::memcpy(&next, aligned + j + 4 * k, sizeof next);
            lanes[k] += next;
        }
    // 0 x finite is 0; 0 x infinite or not a number is not a number.
    Sums probe = {};
    for (int k = 0; k < kVectors; ++k) probe += lanes[k] * 0.0f;
    return probe[0] + probe[1] + probe[2] + probe[3] == 0.0f && BitsAreFinite(samples, 0, head) &&
           BitsAreFinite(samples, head + whole, count);
}

void SilenceChannel(ChannelState* channel) {
    ClearChannel(channel);
    for (int i = 0; i < kChannelLines; ++i) ChannelLine(channel, i)->state = kDenormalGuard;
}

void WriteDryOnly(const float* in, const float* base, float* out, int32_t count, const float* dry, int32_t ramped,
                  float dryGain) {
    for (int32_t j = 0; j < count; ++j) {
        float value = (in[j] + kDenormalGuard) * (j < ramped ? dry[j] : dryGain);
        if (!std::isfinite(value)) value = 0.0f;
        out[j] = base ? base[j] + value : value;
    }
}
