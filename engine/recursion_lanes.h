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
#include "engine/network_plan.h"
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
    kMaxRunTicks = 256,
#if defined(__AVX2__)
    kLaneTicks = 8,
#else
    kLaneTicks = 4,
#endif
};

// The recursions a channel's plan (network_plan.h) sets aside, as one call
// of the block process runs them: each deferred stage's row of inputs. The
// lane groups' memories stay in the plan, in vector order, from run to run
// and from call to call.
enum {
#if defined(__SSE2__)
    kLanes = kLaneTicks,  // one chain per lane
#else
    kLanes = 1,
#endif
};
static_assert(int(kLanes) <= int(kPlanMaxLanes), "a plan's group holds every lane");
static_assert(sizeof(ChannelState) <= 32767, "a line's offset in its channel fits a plan's int16");

struct SectionChains {
    float scratch[kPlanStages][kMaxRunTicks];  // each stage's chain input (comb u, diffuser t)
    float sink[kMaxRunTicks];                  // where the results of unused lanes go
};

// Stage `stage`'s chain input, when the plan defers its recursion.
inline float* ChainInput(const NetworkPlan& plan, SectionChains* chains, int stage) {
    return plan.chain[stage] ? chains->scratch[stage] : nullptr;
}

// The line of lane k of a group.
inline DelayLine* LaneLine(ChannelState* channel, const PlanGroup& group, int k) {
    return reinterpret_cast<DelayLine*>(reinterpret_cast<char*>(channel) + group.line[k]);
}

// The line of plan stage `stage` (network_plan.h).
inline DelayLine* PlanStageLine(ChannelState* channel, int stage) {
    if (stage < kReflectionCombs) return &channel->refComb[stage];
    if (stage == kPlanDecayStage) return &channel->decayComb;
    return &channel->diffuser[stage - kPlanFirstDiffuser];
}

namespace lanes {

// One chain, scalar, over ticks from..ticks-1, starting from memory s; the
// memory at the end is returned.
template <bool Allpass>
inline float Chain(const float* values, float* line, float coef, float norm, float s, int from, int ticks) {
    for (int t = from; t < ticks; ++t) {
        if (Allpass) {
            s = (values[t] + coef * s) * norm;
            line[t] = s;
        } else {
            s = values[t] + coef * s;
            line[t] = s * norm;
        }
    }
    return s;
}

// A group of the `n` stages listed in `members`; lanes beyond n repeat the
// first one.
inline void FormGroup(ChannelState* channel, NetworkPlan* plan, const int* members, int n, bool allpass) {
    PlanGroup& group = plan->group[plan->groups++];
    group.count = static_cast<int8_t>(n);
    group.allpass = allpass ? 1 : 0;
    group.mixed = 0;
    for (int k = 0; k < kPlanMaxLanes; ++k) {
        const int stage = members[k < n && k < kLanes ? k : 0];
        const DelayLine& line = *PlanStageLine(channel, stage);
        group.stage[k] = static_cast<int8_t>(stage);
        group.line[k] = static_cast<int16_t>(reinterpret_cast<const char*>(&line) - reinterpret_cast<const char*>(channel));
        group.coef[k] = line.coef;
        group.norm[k] = line.norm;
        group.memory[k] = line.state;
        group.keepNormalised[k] = (k < n && stage >= kPlanFirstDiffuser) ? -1 : 0;
        if (group.keepNormalised[k]) group.mixed = 1;
    }
}

// Where each lane of a group reads and writes this run (the stages have
// advanced their positions by `ticks` already).
inline void LaneStreams(ChannelState* channel, const PlanGroup& group, SectionChains* chains, int ticks,
                        const float* in[kLanes], float* out[kLanes]) {
    for (int k = 0; k < kLanes; ++k) {
        in[k] = chains->scratch[group.stage[k]];
        out[k] = k < group.count ? LaneLine(channel, group, k)->writePos - ticks : chains->sink;
    }
}

#if defined(__SSE2__) && !defined(__AVX2__)
// Four chains of one kind, one per lane.
template <bool Allpass>
inline void FourChains(ChannelState* channel, PlanGroup& group, SectionChains* chains, int ticks) {
    const float* in[4];
    float* out[4];
    LaneStreams(channel, group, chains, ticks, in, out);
    float* memory = group.memory;
    __m128 s = _mm_loadu_ps(memory);
    const __m128 c = _mm_loadu_ps(group.coef);
    const __m128 n = _mm_loadu_ps(group.norm);
    auto step = [&](__m128 x) {
        if (Allpass) {
            s = _mm_mul_ps(_mm_add_ps(x, _mm_mul_ps(c, s)), n);
            return s;
        }
        s = _mm_add_ps(x, _mm_mul_ps(c, s));
        return _mm_mul_ps(s, n);
    };
    const float* in0 = in[0];
    const float* in1 = in[1];
    const float* in2 = in[2];
    const float* in3 = in[3];
    float* out0 = out[0];
    float* out1 = out[1];
    float* out2 = out[2];
    float* out3 = out[3];
    int t = 0;
    for (; t + 4 <= ticks; t += 4) {
        // Lane k's four ticks in, tick j of every lane out (and back after
        // the steps), written so that the compiler needs few register copies.
        const __m128 r0 = _mm_loadu_ps(in0 + t), r1 = _mm_loadu_ps(in1 + t);
        const __m128 r2 = _mm_loadu_ps(in2 + t), r3 = _mm_loadu_ps(in3 + t);
        __m128 lo01 = _mm_unpacklo_ps(r0, r1), hi01 = _mm_unpackhi_ps(r0, r1);
        __m128 lo23 = _mm_unpacklo_ps(r2, r3), hi23 = _mm_unpackhi_ps(r2, r3);
        const __m128 x0 = step(_mm_movelh_ps(lo01, lo23));
        const __m128 x1 = step(_mm_movehl_ps(lo23, lo01));
        const __m128 x2 = step(_mm_movelh_ps(hi01, hi23));
        const __m128 x3 = step(_mm_movehl_ps(hi23, hi01));
        lo01 = _mm_unpacklo_ps(x0, x1);
        hi01 = _mm_unpackhi_ps(x0, x1);
        lo23 = _mm_unpacklo_ps(x2, x3);
        hi23 = _mm_unpackhi_ps(x2, x3);
        _mm_storeu_ps(out0 + t, _mm_movelh_ps(lo01, lo23));
        _mm_storeu_ps(out1 + t, _mm_movehl_ps(lo23, lo01));
        _mm_storeu_ps(out2 + t, _mm_movelh_ps(hi01, hi23));
        _mm_storeu_ps(out3 + t, _mm_movehl_ps(hi23, hi01));
    }
    _mm_storeu_ps(memory, s);
    if (t < ticks)
        for (int k = 0; k < group.count; ++k)
            memory[k] = Chain<Allpass>(in[k], out[k], group.coef[k], group.norm[k], memory[k], t, ticks);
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

// Eight chains of either kind, one per lane; a diffuser lane keeps the
// normalised value as its memory (a group of combs alone, Mixed false,
// needs no blend).
template <bool Mixed>
inline void EightChains(ChannelState* channel, PlanGroup& group, SectionChains* chains, int ticks) {
    const float* in[8];
    float* out[8];
    LaneStreams(channel, group, chains, ticks, in, out);
    float* memory = group.memory;
    __m256 s = _mm256_loadu_ps(memory);
    const __m256 c = _mm256_loadu_ps(group.coef);
    const __m256 n = _mm256_loadu_ps(group.norm);
    const __m256 mask =
        _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(group.keepNormalised)));
    int t = 0;
    for (; t + 8 <= ticks; t += 8) {
        __m256 r[8];
        for (int k = 0; k < 8; ++k) r[k] = _mm256_loadu_ps(in[k] + t);
        Transpose8(r);
        for (int k = 0; k < 8; ++k) {
            __m256 sum = _mm256_add_ps(r[k], _mm256_mul_ps(c, s));
            __m256 fed = _mm256_mul_ps(sum, n);
            s = Mixed ? _mm256_blendv_ps(sum, fed, mask) : sum;
            r[k] = fed;
        }
        Transpose8(r);
        for (int k = 0; k < 8; ++k) _mm256_storeu_ps(out[k] + t, r[k]);
    }
    _mm256_storeu_ps(memory, s);
    if (t < ticks)
        for (int k = 0; k < group.count; ++k)
            memory[k] = group.keepNormalised[k]
                            ? Chain<true>(in[k], out[k], group.coef[k], group.norm[k], memory[k], t, ticks)
                            : Chain<false>(in[k], out[k], group.coef[k], group.norm[k], memory[k], t, ticks);
}
#endif

}  // namespace lanes

// Puts the plan's chains into lane groups: on AVX2 combs and diffusers
// together, eight to a group; otherwise one kind to a group.
inline void GroupChains(ChannelState* channel, NetworkPlan* plan) {
    plan->groups = 0;
    int members[kPlanStages];
#if defined(__AVX2__)
    int n = 0;
    for (int stage = 0; stage < kPlanStages; ++stage)
        if (plan->chain[stage]) members[n++] = stage;
    for (int k = 0; k < n; k += kLanes) lanes::FormGroup(channel, plan, members + k, n - k < kLanes ? n - k : kLanes, false);
#else
    for (int kind = 0; kind < 2; ++kind) {
        int n = 0;
        for (int stage = 0; stage < kPlanStages; ++stage)
            if (plan->chain[stage] && (stage >= kPlanFirstDiffuser) == (kind == 1)) members[n++] = stage;
        for (int k = 0; k < n; k += kLanes)
            lanes::FormGroup(channel, plan, members + k, n - k < kLanes ? n - k : kLanes, kind == 1);
    }
#endif
}

// Runs every chain over the run's `ticks` ticks, once its stages have run.
inline void RunChains(ChannelState* channel, NetworkPlan* plan, SectionChains* chains, int ticks) {
    for (int g = 0; g < plan->groups; ++g) {
        PlanGroup& group = plan->group[g];
#if defined(__AVX2__)
        if (group.mixed)
            lanes::EightChains<true>(channel, group, chains, ticks);
        else
            lanes::EightChains<false>(channel, group, chains, ticks);
#elif defined(__SSE2__)
        if (group.allpass)
            lanes::FourChains<true>(channel, group, chains, ticks);
        else
            lanes::FourChains<false>(channel, group, chains, ticks);
#else
        const float* in = chains->scratch[group.stage[0]];
        float* out = LaneLine(channel, group, 0)->writePos - ticks;
        group.memory[0] = group.allpass
                              ? lanes::Chain<true>(in, out, group.coef[0], group.norm[0], group.memory[0], 0, ticks)
                              : lanes::Chain<false>(in, out, group.coef[0], group.norm[0], group.memory[0], 0, ticks);
#endif
    }
}

}  // namespace
