// The loop recursions that a run of the network sets aside (see network.h),
// computed side by side: one recursion per vector lane.
//
// Every recursion is a chain of dependent steps over the run's ticks, and
// the chains are independent of each other. Each step is the same few
// operations in every lane, so four (SSE2) or eight (AVX2) chains advance
// with one vector operation per step: every four or eight ticks, the inputs
// of the lanes are transposed into tick order, stepped, and the results
// transposed back into the lines. A lane computes exactly the operations of
// its scalar chain, in the same order and with the same rounding.
//
// Comb:     s = u + coef s;       the line gets s norm; the memory keeps s.
// Diffuser: w = (t + coef w) norm; the line gets w;      the memory keeps w.
//
// Internal linkage, like network.h: each code path builds its own copy.
#pragma once
#include <cstdint>
#include "engine/channel_state.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace {

// Longest run of ticks the scratch arrays hold, and the ticks of one step of
// the side-by-side recursions (runs are best cut to a multiple of it).
enum {
    kMaxRunTicks = 128,
#if defined(__AVX2__)
    kLaneTicks = 8,
#else
    kLaneTicks = 4,
#endif
};

// Loop recursions set aside during a run and computed together at its end.
// Only stages with constant multipliers and no read of the run's own writes
// are deferred; no later stage needs their results.
struct LoopRecursions {
    struct Loop {
        float* values;  // the recursion's input: comb u, diffuser t
        float coef;
        float norm;
        float* state;   // the stage's filter memory
        float* line;    // the stage's write position at the start of the run
    };
    Loop comb[kReflectionCombs + 1];
    Loop allpass[kDiffusers];
    int combs = 0;
    int allpasses = 0;
    float scratch[kReflectionCombs + 1 + kDiffusers][kMaxRunTicks];
    int used = 0;
    float sink[kMaxRunTicks];  // where the results of unused lanes go
    float* NextScratch() { return scratch[used++]; }
};

namespace lanes {

// One chain, scalar, over ticks from..ticks-1, starting from memory s; the
// memory at the end is returned.
template <bool Allpass>
inline float Chain(const LoopRecursions::Loop& loop, float s, int from, int ticks) {
    const float coef = loop.coef;
    const float norm = loop.norm;
    for (int t = from; t < ticks; ++t) {
        if (Allpass) {
            s = (loop.values[t] + coef * s) * norm;
            loop.line[t] = s;
        } else {
            s = loop.values[t] + coef * s;
            loop.line[t] = s * norm;
        }
    }
    return s;
}

#if defined(__SSE2__)
// Up to four chains of one kind, one per lane. Lanes beyond `count` repeat
// the first chain's input and write into the sink.
template <bool Allpass>
inline void FourChains(const LoopRecursions::Loop* loops, int count, float* sink, int ticks) {
    const float* in[4];
    float* out[4];
    float memory[4], coef[4], norm[4];
    for (int k = 0; k < 4; ++k) {
        const LoopRecursions::Loop& loop = loops[k < count ? k : 0];
        in[k] = loop.values;
        out[k] = k < count ? loop.line : sink;
        memory[k] = *loop.state;
        coef[k] = loop.coef;
        norm[k] = loop.norm;
    }
    __m128 s = _mm_loadu_ps(memory);
    const __m128 c = _mm_loadu_ps(coef);
    const __m128 n = _mm_loadu_ps(norm);
    auto step = [&](__m128 x) {
        if (Allpass) {
            s = _mm_mul_ps(_mm_add_ps(x, _mm_mul_ps(c, s)), n);
            return s;
        }
        s = _mm_add_ps(x, _mm_mul_ps(c, s));
        return _mm_mul_ps(s, n);
    };
    int t = 0;
    for (; t + 4 <= ticks; t += 4) {
        __m128 r0 = _mm_loadu_ps(in[0] + t), r1 = _mm_loadu_ps(in[1] + t);
        __m128 r2 = _mm_loadu_ps(in[2] + t), r3 = _mm_loadu_ps(in[3] + t);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);  // r0: tick t of every lane, ...
        r0 = step(r0);
        r1 = step(r1);
        r2 = step(r2);
        r3 = step(r3);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);  // back to one register per line
        _mm_storeu_ps(out[0] + t, r0);
        _mm_storeu_ps(out[1] + t, r1);
        _mm_storeu_ps(out[2] + t, r2);
        _mm_storeu_ps(out[3] + t, r3);
    }
    _mm_storeu_ps(memory, s);
    for (int k = 0; k < count; ++k) *loops[k].state = Chain<Allpass>(loops[k], memory[k], t, ticks);
}
#endif

#if defined(__AVX2__)
// 8 x 8 transpose: register k holds element k of every input register.
inline void Transpose8(__m256 r[8]) {
    __m256 a[8], b[8];
    for (int k = 0; k < 8; k += 2) {
        a[k] = _mm256_unpacklo_ps(r[k], r[k + 1]);
        a[k + 1] = _mm256_unpackhi_ps(r[k], r[k + 1]);
    }
    for (int k = 0; k < 8; k += 4) {
        b[k] = _mm256_shuffle_ps(a[k], a[k + 2], 0x44);
        b[k + 1] = _mm256_shuffle_ps(a[k], a[k + 2], 0xee);
        b[k + 2] = _mm256_shuffle_ps(a[k + 1], a[k + 3], 0x44);
        b[k + 3] = _mm256_shuffle_ps(a[k + 1], a[k + 3], 0xee);
    }
    for (int k = 0; k < 4; ++k) {
        r[k] = _mm256_permute2f128_ps(b[k], b[k + 4], 0x20);
        r[k + 4] = _mm256_permute2f128_ps(b[k], b[k + 4], 0x31);
    }
}

// Up to eight chains of either kind, one per lane; `allpass` marks the
// diffuser lanes, whose memory is the normalised value. Lanes beyond
// `count` repeat the first chain's input and write into the sink.
inline void EightChains(const LoopRecursions::Loop* const* loops, const bool* allpass, int count, float* sink,
                        int ticks) {
    const float* in[8];
    float* out[8];
    float memory[8], coef[8], norm[8];
    int32_t keepNormalised[8];
    for (int k = 0; k < 8; ++k) {
        const LoopRecursions::Loop& loop = *loops[k < count ? k : 0];
        in[k] = loop.values;
        out[k] = k < count ? loop.line : sink;
        memory[k] = *loop.state;
        coef[k] = loop.coef;
        norm[k] = loop.norm;
        keepNormalised[k] = (k < count && allpass[k]) ? -1 : 0;
    }
    __m256 s = _mm256_loadu_ps(memory);
    const __m256 c = _mm256_loadu_ps(coef);
    const __m256 n = _mm256_loadu_ps(norm);
    const __m256 mask = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(keepNormalised)));
    int t = 0;
    for (; t + 8 <= ticks; t += 8) {
        __m256 r[8];
        for (int k = 0; k < 8; ++k) r[k] = _mm256_loadu_ps(in[k] + t);
        Transpose8(r);
        for (int k = 0; k < 8; ++k) {
            __m256 sum = _mm256_add_ps(r[k], _mm256_mul_ps(c, s));
            __m256 fed = _mm256_mul_ps(sum, n);
            s = _mm256_blendv_ps(sum, fed, mask);
            r[k] = fed;
        }
        Transpose8(r);
        for (int k = 0; k < 8; ++k) _mm256_storeu_ps(out[k] + t, r[k]);
    }
    _mm256_storeu_ps(memory, s);
    for (int k = 0; k < count; ++k)
        *loops[k]->state = allpass[k] ? Chain<true>(*loops[k], memory[k], t, ticks)
                                      : Chain<false>(*loops[k], memory[k], t, ticks);
}
#endif

}  // namespace lanes

// Runs every deferred recursion of the run over its `ticks` ticks.
inline void RunDeferred(LoopRecursions* loops, int ticks) {
    using namespace lanes;
#if defined(__AVX2__)
    // Combs and diffusers together, eight lanes to a register.
    const LoopRecursions::Loop* all[kReflectionCombs + 1 + kDiffusers];
    bool allpass[kReflectionCombs + 1 + kDiffusers];
    int count = 0;
    for (int k = 0; k < loops->combs; ++k, ++count) {
        all[count] = &loops->comb[k];
        allpass[count] = false;
    }
    for (int k = 0; k < loops->allpasses; ++k, ++count) {
        all[count] = &loops->allpass[k];
        allpass[count] = true;
    }
    for (int k = 0; k < count; k += 8)
        EightChains(all + k, allpass + k, count - k < 8 ? count - k : 8, loops->sink, ticks);
#elif defined(__SSE2__)
    for (int k = 0; k < loops->combs; k += 4)
        FourChains<false>(loops->comb + k, loops->combs - k < 4 ? loops->combs - k : 4, loops->sink, ticks);
    for (int k = 0; k < loops->allpasses; k += 4)
        FourChains<true>(loops->allpass + k, loops->allpasses - k < 4 ? loops->allpasses - k : 4, loops->sink,
                         ticks);
#else
    for (int k = 0; k < loops->combs; ++k)
        *loops->comb[k].state = Chain<false>(loops->comb[k], *loops->comb[k].state, 0, ticks);
    for (int k = 0; k < loops->allpasses; ++k)
        *loops->allpass[k].state = Chain<true>(loops->allpass[k], *loops->allpass[k].state, 0, ticks);
#endif
}

}  // namespace
