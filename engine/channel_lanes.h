// Both channels' one-sample chains (the input smoothers, the colour
// filters, the decay combs, the output smoothers) side by side in the lanes
// of one vector: lane 0 the left channel, lane 1 the right one, lanes 2 and
// 3 the same again (so that they never hold anything the chains would not:
// no denormal, no NaN of their own). Each lane computes exactly the
// operations of its channel's scalar chain, in the same order and with the
// same rounding, so one vector operation does the work of two and the
// chains of both channels wait on one set of instructions.
//
// The chains' inputs and outputs are rows of four consecutive ticks of one
// channel; ToPairs and FromPairs turn two rows into four tick pairs and back.
//
// Internal linkage, like network.h: each code path builds its own copy.
#pragma once
#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

namespace pairs {

// a, b, a, b.
inline __m128 Pair(float a, float b) {
    const __m128 ab = _mm_unpacklo_ps(_mm_set_ss(a), _mm_set_ss(b));
    return _mm_movelh_ps(ab, ab);
}

inline float Lane0(__m128 v) { return _mm_cvtss_f32(v); }
inline float Lane1(__m128 v) { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))); }

// Tick k of rows a and b as the pair p[k] (ak, bk, ak, bk).
[[gnu::always_inline]] inline void ToPairs(__m128 a, __m128 b, __m128 p[4]) {
    const __m128 lo = _mm_unpacklo_ps(a, b);  // a0 b0 a1 b1
    const __m128 hi = _mm_unpackhi_ps(a, b);  // a2 b2 a3 b3
    p[0] = _mm_movelh_ps(lo, lo);
    p[1] = _mm_movehl_ps(lo, lo);
    p[2] = _mm_movelh_ps(hi, hi);
    p[3] = _mm_movehl_ps(hi, hi);
}

// Lanes 0 of the four pairs into row a, lanes 1 into row b.
[[gnu::always_inline]] inline void FromPairs(const __m128 p[4], __m128* a, __m128* b) {
    const __m128 p01 = _mm_movelh_ps(p[0], p[1]);  // a0 b0 a1 b1
    const __m128 p23 = _mm_movelh_ps(p[2], p[3]);  // a2 b2 a3 b3
    *a = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
    *b = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
}

// Two samples of each channel, sample 2t in p and 2t+1 in q: the left
// channel's two to a, the right channel's to b.
[[gnu::always_inline]] inline void StoreSamplePairs(__m128 p, __m128 q, float* a, float* b) {
    const __m128 both = _mm_unpacklo_ps(p, q);  // a(2t) a(2t+1) b(2t) b(2t+1)
    _mm_storel_pi(reinterpret_cast<__m64*>(a), both);
    _mm_storeh_pi(reinterpret_cast<__m64*>(b), both);
}

}  // namespace pairs

}  // namespace
#endif
