// The passes of a stretch that go over its samples one by one, with nothing
// carried from sample to sample: the denormal guard on the input, and the
// output mix (dry path plus smoothed wet path) with the output check on
// what it writes. Each runs in groups of samples, one vector each (eight
// samples on the AVX2 path, four on the baseline), then the few samples
// left one at a time, so that a stretch of 16 samples costs its groups and
// little more: no unrolled prologue, no overlap test (the scratch rows are
// the stretch's own, and in and out meet only sample by sample).
//
// Every group computes what the single samples compute, operation by
// operation, with the same rounding: the output does not depend on where
// the groups end.
//
// Internal linkage, like network.h: each code path builds its own copy.
#pragma once
#include <cstdint>
#include <cstring>
#include "engine/channel_state.h"
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

namespace passes {

#if defined(__AVX__)
enum { kGroup = 8 };
#else
enum { kGroup = 4 };
#endif
typedef float Group __attribute__((vector_size(4 * kGroup)));
typedef int32_t GroupBits __attribute__((vector_size(4 * kGroup)));

// A float is infinite or not a number when its exponent bits are all set:
// its bits without the sign, read as an integer, are then above those of
// the largest finite float.
const int32_t kMagnitude = 0x7fffffff, kLargestFinite = 0x7f7fffff;

inline int32_t NotFinite(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & kMagnitude) > kLargestFinite;
}

// Not 0 when a lane of flags (each 0 or all bits set) is set: the lanes' sign
// bits in one mask.
inline int32_t AnyLane(GroupBits flags) {
#if defined(__AVX__)
    __m256 lanes;
    std::memcpy(&lanes, &flags, sizeof lanes);
    return _mm256_movemask_ps(lanes);
#elif defined(__SSE2__)
    __m128 lanes;
    std::memcpy(&lanes, &flags, sizeof lanes);
    return _mm_movemask_ps(lanes);
#else
    int32_t any = 0;
    for (int k = 0; k < kGroup; ++k) any |= flags[k];
    return any;
#endif
}

// x[j] = in[j] + 1e-30 for j < samples.
[[gnu::always_inline]] inline void Guard(const float* in, float* x, int samples) {
    int j = 0;
    for (; j + kGroup <= samples; j += kGroup) {
        Group v;
        std::memcpy(&v, in + j, sizeof v);
        v = v + kDenormalGuard;
        std::memcpy(x + j, &v, sizeof v);
    }
    for (; j < samples; ++j) x[j] = in[j] + kDenormalGuard;
}

// out[j] = x[j] x dry(j) + smoothed[j], added to what out[j] holds when
// Accumulate, for j < samples; 1 when a value written is not a finite
// number. Mix gives the dry gain: one for all samples (kConstant) or a row.
// out may be the buffer x was guarded from (each sample is read before it
// is written), never x or smoothed.
template <bool Accumulate, typename Mix>
[[gnu::always_inline]] inline int32_t MixChecked(const float* x, const float* smoothed, const Mix& mix, float* out,
                                                 int samples) {
    GroupBits broken = {};
    int j = 0;
    for (; j + kGroup <= samples; j += kGroup) {
        Group xv, sv, result;
        std::memcpy(&xv, x + j, sizeof xv);
        std::memcpy(&sv, smoothed + j, sizeof sv);
        if constexpr (Mix::kConstant) {
            result = xv * mix.Dry(j) + sv;
        } else {
            Group dry;
            std::memcpy(&dry, mix.dry + j, sizeof dry);
            result = xv * dry + sv;
        }
        if (Accumulate) {
            Group held;
            std::memcpy(&held, out + j, sizeof held);
            result = held + result;
        }
        std::memcpy(out + j, &result, sizeof result);
        GroupBits bits;
        std::memcpy(&bits, &result, sizeof bits);
        broken |= (bits & kMagnitude) > kLargestFinite;
    }
    int32_t any = AnyLane(broken);
    for (; j < samples; ++j) {
        float result = x[j] * mix.Dry(j) + smoothed[j];
        if (Accumulate) result = out[j] + result;
        out[j] = result;
        any |= NotFinite(result);
    }
    return any != 0;
}

}  // namespace passes

}  // namespace
