// The fused execution of the network's tiers (network.h): the parallel combs
// of a tier in one loop, the diffusers in series in one loop, each with its
// recursions stepped in the same loop while its values are in registers, or
// left in rows for the end of the run; the plan (network_plan.h) says which.
// Written out with vectors, since the compiler does not vectorise loops with
// this many streams by itself. The results are those of the plain stages
// (network_stages.h), to the bit.
//
// Internal linkage, like network.h: each code path builds its own copy.
#pragma once
#include "engine/network_stages.h"
#include "engine/recursion_lanes.h"

namespace {

namespace network {

// A tier of N parallel combs (consecutive lines) fed by x, in one loop:
// each comb's u = x + g r goes to its chain, and out = [x +] u1 + ... + uN +
// tail x, summed in that order (x first when WithInput). Only for combs with
// their stored multipliers, all deferred. With `groups` (the plan's lane
// groups of the tier, in comb order) the loop also steps their recursions
// on u, while u is still in registers; otherwise u goes to the chain rows
// in `values`, for the end of the run. (Written out with vectors, since the
// compiler does not vectorise a loop with this many streams by itself.)
// The same tier of C channels (one, or both in lockstep) in one loop: each
// argument holds one per channel. `after(c, from, to)` runs once channel
// c's out is written for ticks from..to-1 (a stage fed by the tier, stepped
// along with it).
template <int C, int N, bool WithInput, bool Chains, typename After>
inline void FusedTiers(DelayLine* const* combs, float (*const* values)[kMaxRunTicks], PlanGroup* const* groups,
                       const float* tail, const float* const* x, float* const* out, int ticks, After& after) {
    constexpr int kGroups = Chains ? (N + kLanes - 1) / kLanes : 1;
    const float* r[C][N];
    float* w[C][N];
    float* u[C][N];
    TickLanes gv[C][N];
    lanes::GroupRecursion rec[C][kGroups];
    TickLanes tailv[C];
    for (int c = 0; c < C; ++c) {
        for (int k = 0; k < N; ++k) {
            r[c][k] = combs[c][k].readPos;
            w[c][k] = combs[c][k].writePos;
            u[c][k] = Chains ? nullptr : values[c][k];  // no rows when the loop steps the chains
            gv[c][k] = Splat(combs[c][k].gain);
            Advance(combs[c][k], ticks);
        }
        if (Chains)
            for (int g = 0; g < kGroups; ++g) rec[c][g] = lanes::LoadRecursion(groups[c][g]);
        tailv[c] = Splat(tail[c]);
    }
    int t = 0;
#pragma GCC unroll 2
    for (; t + kLaneTicks <= ticks; t += kLaneTicks) {
        for (int c = 0; c < C; ++c) {
            const TickLanes in = LoadTicks(x[c] + t);
            TickLanes uk[kGroups * kLanes > N ? kGroups * kLanes : N];
            TickLanes sum = in;
            for (int k = 0; k < N; ++k) {
                uk[k] = in + gv[c][k] * LoadTicks(r[c][k] + t);
                if (!Chains) StoreTicks(u[c][k] + t, uk[k]);
                sum = (k == 0 && !WithInput) ? uk[k] : sum + uk[k];
            }
            StoreTicks(out[c] + t, sum + tailv[c] * in);
            if (Chains) {
                for (int k = N; k < kGroups * kLanes; ++k) uk[k] = uk[(k / kLanes) * kLanes];  // unused lanes
                for (int g = 0; g < kGroups; ++g) {
                    constexpr int kLast = N - (kGroups - 1) * kLanes;  // lanes of the last group
                    if (g < kGroups - 1)
                        lanes::StepGroup<lanes::kCombLanes, (kLanes < N ? kLanes : N)>(&rec[c][g], uk + g * kLanes,
                                                                                       w[c] + g * kLanes, t);
                    else
                        lanes::StepGroup<lanes::kCombLanes, kLast>(&rec[c][g], uk + g * kLanes, w[c] + g * kLanes, t);
                }
            }
            after(c, t, t + kLaneTicks);
        }
    }
    const int from = t;
    for (int c = 0; c < C; ++c) {
        if (Chains)
            for (int g = 0; g < kGroups; ++g) lanes::SaveRecursion(rec[c][g], &groups[c][g]);
        for (t = from; t < ticks; ++t) {
            const float in = x[c][t];
            float sum = in;
            for (int k = 0; k < N; ++k) {
                float uk = in + gv[c][k][0] * r[c][k][t];
                if (Chains)
                    w[c][k][t] = lanes::StepLane<false>(&groups[c][k / kLanes], k % kLanes, uk);
                else
                    u[c][k][t] = uk;
                sum = (k == 0 && !WithInput) ? uk : sum + uk;
            }
            out[c][t] = sum + tailv[c][0] * in;
        }
        if (from < ticks) after(c, from, ticks);
    }
}

// The same tier over one run, a vector step at a time, for a loop that
// steps it beside other stages (network_pair.h): Step computes what one
// step of FusedTiers computes for channel c, Rest the ticks after the last
// whole step (and keeps the memories). (FusedTiers keeps its own loop
// written out: built on TierSteps, it costs about 2 % more instructions at
// blocks of 16 frames.)
template <int C, int N, bool WithInput, bool Chains>
struct TierSteps {
    static constexpr int kGroups = Chains ? (N + kLanes - 1) / kLanes : 1;
    const float* r[C][N];
    float* w[C][N];
    float* u[C][N];
    TickLanes gv[C][N];
    lanes::GroupRecursion rec[C][kGroups];
    TickLanes tailv[C];
    const float* x[C];
    float* out[C];
    PlanGroup* groups[C];

    [[gnu::always_inline]] TierSteps(DelayLine* const* combs, float (*const* values)[kMaxRunTicks],
                                     PlanGroup* const* group, const float* tail, const float* const* input,
                                     float* const* output, int ticks) {
        for (int c = 0; c < C; ++c) {
            for (int k = 0; k < N; ++k) {
                r[c][k] = combs[c][k].readPos;
                w[c][k] = combs[c][k].writePos;
                u[c][k] = Chains ? nullptr : values[c][k];  // no rows when the loop steps the chains
                gv[c][k] = Splat(combs[c][k].gain);
                Advance(combs[c][k], ticks);
            }
            groups[c] = Chains ? group[c] : nullptr;
            if (Chains)
                for (int g = 0; g < kGroups; ++g) rec[c][g] = lanes::LoadRecursion(groups[c][g]);
            tailv[c] = Splat(tail[c]);
            x[c] = input[c];
            out[c] = output[c];
        }
    }

    // The kLaneTicks ticks from t of channel c.
    [[gnu::always_inline]] void Step(int c, int t) {
        const TickLanes in = LoadTicks(x[c] + t);
        TickLanes uk[kGroups * kLanes > N ? kGroups * kLanes : N];
        TickLanes sum = in;
        for (int k = 0; k < N; ++k) {
            uk[k] = in + gv[c][k] * LoadTicks(r[c][k] + t);
            if (!Chains) StoreTicks(u[c][k] + t, uk[k]);
            sum = (k == 0 && !WithInput) ? uk[k] : sum + uk[k];
        }
        StoreTicks(out[c] + t, sum + tailv[c] * in);
        if (Chains) {
            for (int k = N; k < kGroups * kLanes; ++k) uk[k] = uk[(k / kLanes) * kLanes];  // unused lanes
            for (int g = 0; g < kGroups; ++g) {
                constexpr int kLast = N - (kGroups - 1) * kLanes;  // lanes of the last group
                if (g < kGroups - 1)
                    lanes::StepGroup<lanes::kCombLanes, (kLanes < N ? kLanes : N)>(&rec[c][g], uk + g * kLanes,
                                                                                   w[c] + g * kLanes, t);
                else
                    lanes::StepGroup<lanes::kCombLanes, kLast>(&rec[c][g], uk + g * kLanes, w[c] + g * kLanes, t);
            }
        }
    }

    // Ticks from..ticks-1 of channel c, after its last whole step.
    [[gnu::always_inline]] void Rest(int c, int from, int ticks) {
        if (Chains)
            for (int g = 0; g < kGroups; ++g) lanes::SaveRecursion(rec[c][g], &groups[c][g]);
        for (int t = from; t < ticks; ++t) {
            const float in = x[c][t];
            float sum = in;
            for (int k = 0; k < N; ++k) {
                float uk = in + gv[c][k][0] * r[c][k][t];
                if (Chains)
                    w[c][k][t] = lanes::StepLane<false>(&groups[c][k / kLanes], k % kLanes, uk);
                else
                    u[c][k][t] = uk;
                sum = (k == 0 && !WithInput) ? uk : sum + uk;
            }
            out[c][t] = sum + tailv[c][0] * in;
        }
    }
};

// Nothing fed by a tier stepped along with it.
struct NothingAfter {
    static constexpr bool kStepsBoth = false;  // (see FusedDiffuserPairOf)
    struct BothState {};
    void operator()(int, int, int) const {}
};

// One channel's tier (FusedTiers).
template <int N, bool WithInput, bool Chains>
inline void FusedTier(DelayLine* combs, float (*values)[kMaxRunTicks], PlanGroup* groups, float tail,
                      const float* x, float* out, int ticks) {
    NothingAfter nothing;
    FusedTiers<1, N, WithInput, Chains>(&combs, &values, &groups, &tail, &x, &out, ticks, nothing);
}

// The `Count` diffusers not switched off, in series in one loop, in place
// on y. Each one's t goes to its chain: with `group` (the plan's lane group
// whose first lanes are these diffusers, in order) the loop steps their
// recursions itself; otherwise t goes to the chain rows in `values`. With
// `Rows`, the group's further lanes are the chains of stages that have
// already run (their inputs in the section's rows), stepped along with the
// diffusers'. Only when all are deferred.
// The diffusers of C channels (one, or both in lockstep, with as many
// diffusers each and lane groups of the same kind) in one loop: each
// argument holds one per channel. `after(c, from, to)` runs once channel
// c's y is final for ticks from..to-1 (a stage fed by the diffusers,
// stepped along with them).
template <int C, int Count, bool Chains, bool Rows, typename After>
inline void FusedDiffusersOf(ChannelState* const* channel, SectionChains* const* chains,
                             DelayLine* const* const* stages, float* const* const* values, PlanGroup* const* group,
                             float* const* y, int ticks, After& after) {
    const float* r[C][Count];
    float* sums[C][Count];
    TickLanes gv[C][Count];
    constexpr int kStreams = int(kLanes) > Count ? int(kLanes) : Count;
    const float* in[C][kStreams];  // each row lane's inputs
    float* out[C][kStreams];       // each lane's line (the sink for unused lanes)
    int lanesInUse[C];
    lanes::GroupRecursion rec[C];
    for (int c = 0; c < C; ++c) {
        for (int k = 0; k < Count; ++k) {
            r[c][k] = stages[c][k]->readPos;
            out[c][k] = stages[c][k]->writePos;
            sums[c][k] = values[c][k];
            gv[c][k] = Splat(stages[c][k]->gain);
            Advance(*stages[c][k], ticks);
        }
        lanesInUse[c] = Chains ? group[c]->count : Count;
        for (int k = Count; Rows && k < kLanes; ++k) {
            in[c][k] = chains[c]->scratch[group[c]->stage[k < lanesInUse[c] ? k : Count]];  // unused lanes repeat lane Count
            out[c][k] = k < lanesInUse[c] ? LaneLine(channel[c], *group[c], k)->writePos - ticks : chains[c]->sink;
        }
        if (Chains) rec[c] = lanes::LoadRecursion(*group[c]);
    }
    int t = 0;
#pragma GCC unroll 2
    for (; t + kLaneTicks <= ticks; t += kLaneTicks) {
        for (int c = 0; c < C; ++c) {
            TickLanes value = LoadTicks(y[c] + t);
            TickLanes sum[kLanes > Count ? kLanes : Count];
            for (int k = 0; k < Count; ++k) {
                TickLanes delayed = LoadTicks(r[c][k] + t);
                sum[k] = value + gv[c][k] * delayed;
                if (!Chains) StoreTicks(sums[c][k] + t, sum[k]);
                value = delayed - gv[c][k] * sum[k];
            }
            StoreTicks(y[c] + t, value);
            if (Chains) {
                for (int k = Count; k < kLanes; ++k) sum[k] = Rows ? LoadTicks(in[c][k] + t) : sum[0];  // (unused lanes)
                if (Rows)
                    lanes::StepGroup<lanes::kMixedLanes, kLanes>(&rec[c], sum, out[c], t);
                else
                    lanes::StepGroup<lanes::kAllpassLanes, Count>(&rec[c], sum, out[c], t);
            }
            after(c, t, t + kLaneTicks);
        }
    }
    const int from = t;
    for (int c = 0; c < C; ++c) {
        if (Chains) lanes::SaveRecursion(rec[c], group[c]);
        for (t = from; t < ticks; ++t) {
            float value = y[c][t];
            for (int k = 0; k < Count; ++k) {
                float delayed = r[c][k][t];
                float sum = value + gv[c][k][0] * delayed;
                if (Chains)
                    out[c][k][t] = lanes::StepLane<true>(group[c], k, sum);
                else
                    sums[c][k][t] = sum;
                value = delayed - gv[c][k][0] * sum;
            }
            y[c][t] = value;
        }
        if (from == ticks) continue;  // (the run was whole steps)
        after(c, from, ticks);
        for (int k = Count; Rows && k < lanesInUse[c] && k < kLanes; ++k)
            group[c]->memory[k] = lanes::Chain<false>(in[c][k], out[c][k], group[c]->coef[k], group[c]->norm[k],
                                                      group[c]->memory[k], from, ticks);
    }
}

#if defined(__SSE2__)
#if !defined(__AVX2__)
// 4 x 4 transpose: register k holds element k of every input register.
[[gnu::always_inline]] inline void Transpose4(__m128 r[4]) {
    const __m128 lo01 = _mm_unpacklo_ps(r[0], r[1]), hi01 = _mm_unpackhi_ps(r[0], r[1]);
    const __m128 lo23 = _mm_unpacklo_ps(r[2], r[3]), hi23 = _mm_unpackhi_ps(r[2], r[3]);
    r[0] = _mm_movelh_ps(lo01, lo23);
    r[1] = _mm_movehl_ps(lo23, lo01);
    r[2] = _mm_movelh_ps(hi01, hi23);
    r[3] = _mm_movehl_ps(hi23, hi01);
}

// One step of both channels' lane groups over the kLaneTicks ticks from t,
// as lanes::StepGroup steps each, with their ticks interleaved: tick k of
// the left group, tick k of the right one, then along(k) (a chain stepped
// beside them). In this order the processor advances the chains side by
// side; one group's dependent steps after the other's, then the chain
// along, kept it waiting on each in turn.
template <lanes::LaneKind Kind, int Count, int Rows, typename Along>
[[gnu::always_inline]] inline void StepGroupPair(lanes::GroupRecursion* rec, TickLanes (*rows)[Rows],
                                                 float* const* out0, float* const* out1, int t, Along& along) {
    __m128 a[4], b[4];
    for (int k = 0; k < 4; ++k) {
        a[k] = rows[0][k];
        b[k] = rows[1][k];
    }
    Transpose4(a);
    Transpose4(b);
    for (int k = 0; k < 4; ++k) {
        a[k] = lanes::StepLanes<Kind>(&rec[0], a[k]);
        b[k] = lanes::StepLanes<Kind>(&rec[1], b[k]);
        along(k);
    }
    Transpose4(a);
    Transpose4(b);
    for (int k = 0; k < Count; ++k) {
        _mm_storeu_ps(out0[k] + t, a[k]);
        _mm_storeu_ps(out1[k] + t, b[k]);
    }
}
#endif

#if defined(__AVX2__)
// Lanes from..to-1 of two lane groups in the halves of one recursion: lane
// j of the first half is group a's lane from + j, lane 4 + j group b's,
// and lanes at or beyond a group's `to` repeat its lane `from` (so that
// they hold only what a lane in use holds).
inline lanes::GroupRecursion HalvesOf(const PlanGroup& a, const PlanGroup& b, int from, int toA, int toB) {
    float s[8], c[8], n[8];
    for (int j = 0; j < 4; ++j) {
        const int ka = from + j < toA ? from + j : from;
        const int kb = from + j < toB ? from + j : from;
        s[j] = a.memory[ka];
        c[j] = a.coef[ka];
        n[j] = a.norm[ka];
        s[4 + j] = b.memory[kb];
        c[4 + j] = b.coef[kb];
        n[4 + j] = b.norm[kb];
    }
    lanes::GroupRecursion rec;
    std::memcpy(&rec.s, s, sizeof rec.s);
    std::memcpy(&rec.c, c, sizeof rec.c);
    std::memcpy(&rec.n, n, sizeof rec.n);
    rec.keep = TickLanes{};
    return rec;
}

// In-lane 4 x 4 transpose of each half: in each half, register k holds
// element k of every input register.
[[gnu::always_inline]] inline void TransposeHalves(__m256 r[4]) {
    const __m256 lo01 = _mm256_unpacklo_ps(r[0], r[1]), hi01 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 lo23 = _mm256_unpacklo_ps(r[2], r[3]), hi23 = _mm256_unpackhi_ps(r[2], r[3]);
    r[0] = _mm256_shuffle_ps(lo01, lo23, 0x44);
    r[1] = _mm256_shuffle_ps(lo01, lo23, 0xee);
    r[2] = _mm256_shuffle_ps(hi01, hi23, 0x44);
    r[3] = _mm256_shuffle_ps(hi01, hi23, 0xee);
}

// The memories of the lanes in use back to their groups (HalvesOf).
inline void SaveHalves(const lanes::GroupRecursion& rec, PlanGroup* a, PlanGroup* b, int from, int toA, int toB) {
    float s[8];
    std::memcpy(s, &rec.s, sizeof s);
    for (int j = 0; j < 4; ++j) {
        if (from + j < toA) a->memory[from + j] = s[j];
        if (from + j < toB) b->memory[from + j] = s[4 + j];
    }
}
#endif

// Both channels' diffusers in one loop, as FusedDiffusersOf<2, Count, true,
// Rows> runs them, each channel's values to the bit, with the chains of
// both stepped in one pass per step, tick by tick: on AVX2 in the halves of
// shared vectors (below), otherwise both lane groups side by side
// (StepGroupPair). Where `after` has kStepsBoth (the output smoothers:
// HoldAndSmooth), its chains go in the same pass, their memories kept in
// registers from step to step: BothLoad before the first step, BothInputs
// (from the step's y in registers) and BothTick for each whole step that
// StepsBoth allows, BothStore before any other call and at the end;
// otherwise after(c, from, to) once channel c's y is final over those
// ticks.
template <int Count, bool Rows, typename After>
inline void FusedDiffuserPairOf(ChannelState* const* channel, SectionChains* const* chains,
                                DelayLine* const* const* stages, PlanGroup* const* group, float* const* y, int ticks,
                                After& after) {
    constexpr int C = 2;
    const float* r[C][Count];
    TickLanes gv[C][Count];
    constexpr int kStreams = int(kLanes) > Count ? int(kLanes) : Count;
    const float* in[C][kStreams];  // each row lane's inputs
    float* out[C][kStreams];       // each lane's line (the sink for unused lanes)
    int lanesInUse[C];
    for (int c = 0; c < C; ++c) {
        for (int k = 0; k < Count; ++k) {
            r[c][k] = stages[c][k]->readPos;
            out[c][k] = stages[c][k]->writePos;
            gv[c][k] = Splat(stages[c][k]->gain);
            Advance(*stages[c][k], ticks);
        }
        lanesInUse[c] = group[c]->count;
        for (int k = Count; Rows && k < kLanes; ++k) {
            in[c][k] = chains[c]->scratch[group[c]->stage[k < lanesInUse[c] ? k : Count]];  // unused lanes repeat lane Count
            out[c][k] = k < lanesInUse[c] ? LaneLine(channel[c], *group[c], k)->writePos - ticks : chains[c]->sink;
        }
    }
    typename After::BothState both{};
    if constexpr (After::kStepsBoth) both = after.BothLoad();
    __m128 y4[kLaneTicks / 4][C];  // the step's y, four ticks of each channel in each row
    // The stage stepped along over the step from t, by `step(along)`.
    auto stepAlong = [&](int t, auto step) {
        bool stepped = false;
        if constexpr (After::kStepsBoth) {
            if (after.StepsBoth(t)) {
                typename After::BothInput input = after.BothInputs(t, y4);
                auto tick = [&](int k) { after.BothTick(&both, input, k); };
                step(tick);
                stepped = true;
            }
        }
        if (!stepped) {
            auto none = [](int) {};
            step(none);
            if constexpr (After::kStepsBoth) after.BothStore(both);
            for (int c = 0; c < C; ++c) after(c, t, t + kLaneTicks);
            if constexpr (After::kStepsBoth) both = after.BothLoad();
        }
    };
    int t = 0;
#if defined(__AVX2__)
    // Both channels' diffusers in the halves of one vector (the left
    // channel's in lanes 0-3, the right one's in 4-7), and the chains their
    // groups carry beyond them (Rows) in the halves of another: per tick an
    // all-pass step and a comb step, where each group alone took a step that
    // blends both kinds. The values go four ticks of both channels to a
    // vector, the left channel's in the low half (both4, store4), so that an
    // in-lane transpose of four such rows gives four ticks' lanes (where
    // eight ticks of one channel to a vector took a transpose across the
    // halves as well).
    const int combsTo[C] = {lanesInUse[0] > Count ? lanesInUse[0] : Count + 1,
                            lanesInUse[1] > Count ? lanesInUse[1] : Count + 1};
    lanes::GroupRecursion diffusers = HalvesOf(*group[0], *group[1], 0, Count, Count);
    lanes::GroupRecursion combs = HalvesOf(*group[0], *group[1], Count, combsTo[0], combsTo[1]);
    auto both4 = [](const float* left, const float* right) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(left)), _mm_loadu_ps(right), 1);
    };
    auto store4 = [](float* left, float* right, __m256 v) {
        _mm_storeu_ps(left, _mm256_castps256_ps128(v));
        _mm_storeu_ps(right, _mm256_extractf128_ps(v, 1));
    };
    __m256 g[Count];
    for (int k = 0; k < Count; ++k)
        g[k] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_set1_ps(gv[0][k][0])), _mm_set1_ps(gv[1][k][0]), 1);
#pragma GCC unroll 2
    for (; t + kLaneTicks <= ticks; t += kLaneTicks) {
        __m256 a[2][4], b[2][4];
        for (int q = 0; q < 2; ++q) {
            const int at = t + 4 * q;
            __m256 value = both4(y[0] + at, y[1] + at);
            for (int k = 0; k < Count; ++k) {
                const __m256 delayed = both4(r[0][k] + at, r[1][k] + at);
                a[q][k] = _mm256_add_ps(value, _mm256_mul_ps(g[k], delayed));
                value = _mm256_sub_ps(delayed, _mm256_mul_ps(g[k], a[q][k]));
            }
            store4(y[0] + at, y[1] + at, value);
            y4[q][0] = _mm256_castps256_ps128(value);
            y4[q][1] = _mm256_extractf128_ps(value, 1);
            for (int k = Count; k < 4; ++k) a[q][k] = a[q][0];  // (unused lanes)
            TransposeHalves(a[q]);
            for (int j = 0; j < 4 && Rows; ++j) b[q][j] = both4(in[0][Count + j] + at, in[1][Count + j] + at);
            if (Rows) TransposeHalves(b[q]);
        }
        stepAlong(t, [&](auto& along) {
            for (int q = 0; q < 2; ++q) {
                for (int j = 0; j < 4; ++j) {
                    a[q][j] = lanes::StepLanes<lanes::kAllpassLanes>(&diffusers, a[q][j]);
                    if (Rows) b[q][j] = lanes::StepLanes<lanes::kCombLanes>(&combs, b[q][j]);
                    along(4 * q + j);
                }
            }
            for (int q = 0; q < 2; ++q) {
                const int at = t + 4 * q;
                TransposeHalves(a[q]);
                for (int k = 0; k < Count; ++k) store4(out[0][k] + at, out[1][k] + at, a[q][k]);
                if (Rows) {
                    TransposeHalves(b[q]);
                    for (int j = 0; j < 4; ++j) store4(out[0][Count + j] + at, out[1][Count + j] + at, b[q][j]);
                }
            }
        });
    }
    SaveHalves(diffusers, group[0], group[1], 0, Count, Count);
    if (Rows) SaveHalves(combs, group[0], group[1], Count, lanesInUse[0], lanesInUse[1]);
#else
    lanes::GroupRecursion rec[C] = {lanes::LoadRecursion(*group[0]), lanes::LoadRecursion(*group[1])};
    constexpr lanes::LaneKind kKind = Rows ? lanes::kMixedLanes : lanes::kAllpassLanes;
    constexpr int kStored = Rows ? int(kLanes) : Count;  // lanes that go to lines
#pragma GCC unroll 2
    for (; t + kLaneTicks <= ticks; t += kLaneTicks) {
        TickLanes sum[C][kStreams];
        for (int c = 0; c < C; ++c) {
            TickLanes value = LoadTicks(y[c] + t);
            for (int k = 0; k < Count; ++k) {
                TickLanes delayed = LoadTicks(r[c][k] + t);
                sum[c][k] = value + gv[c][k] * delayed;
                value = delayed - gv[c][k] * sum[c][k];
            }
            StoreTicks(y[c] + t, value);
            y4[0][c] = value;
            for (int k = Count; k < kLanes; ++k) sum[c][k] = Rows ? LoadTicks(in[c][k] + t) : sum[c][0];  // (unused lanes)
        }
        stepAlong(t, [&](auto& along) { StepGroupPair<kKind, kStored>(rec, sum, out[0], out[1], t, along); });
    }
    for (int c = 0; c < C; ++c) lanes::SaveRecursion(rec[c], group[c]);
#endif
    if constexpr (After::kStepsBoth) after.BothStore(both);
    const int from = t;
    for (int c = 0; c < C; ++c) {
        for (t = from; t < ticks; ++t) {
            float value = y[c][t];
            for (int k = 0; k < Count; ++k) {
                float delayed = r[c][k][t];
                float sum = value + gv[c][k][0] * delayed;
                out[c][k][t] = lanes::StepLane<true>(group[c], k, sum);
                value = delayed - gv[c][k][0] * sum;
            }
            y[c][t] = value;
        }
        if (from == ticks) continue;  // (the run was whole steps)
        after(c, from, ticks);
        for (int k = Count; Rows && k < lanesInUse[c] && k < kLanes; ++k)
            group[c]->memory[k] = lanes::Chain<false>(in[c][k], out[c][k], group[c]->coef[k], group[c]->norm[k],
                                                      group[c]->memory[k], from, ticks);
    }
}
#endif

// One channel's diffusers (FusedDiffusersOf).
template <int Count, bool Chains, bool Rows>
inline void FusedDiffusers(ChannelState* channel, SectionChains* chains, DelayLine* const* stages,
                           float* const* values, PlanGroup* group, float* y, int ticks) {
    NothingAfter nothing;
    FusedDiffusersOf<1, Count, Chains, Rows>(&channel, &chains, &stages, &values, &group, &y, ticks, nothing);
}

// The diffusers of RunNetwork in their fused loop, by how they step their
// chains (see FusedDiffusers).
template <int Count>
inline void RunFusedDiffusers(ChannelState* channel, SectionChains* chains, DelayLine* const* stages,
                              float* const* values, PlanGroup* own, float* y, int ticks) {
    if (!own)
        FusedDiffusers<Count, false, false>(channel, chains, stages, values, own, y, ticks);
    else if (own->count > Count)
        FusedDiffusers<Count, true, true>(channel, chains, stages, values, own, y, ticks);
    else
        FusedDiffusers<Count, true, false>(channel, chains, stages, values, own, y, ticks);
}

// Both channels' diffusers in one fused loop, by how they step their
// chains; 0 (nothing run) unless both have `Count` diffusers and lane groups
// of the same kind stepped in the loop. Short runs, with nothing stepped
// along, keep the loop that steps one channel's group after the other's
// (FusedDiffuserPairOf's setup costs more there than its steps save), and
// so do groups that carry more than four chains beyond their diffusers,
// which the halves of FusedDiffuserPairOf on AVX2 cannot hold.
template <int Count, typename After>
inline bool RunFusedDiffuserPair(ChannelState* const* channel, SectionChains* const* chains,
                                 DelayLine* const* const* stages, float* const* const* values, PlanGroup* const* own,
                                 float* const* y, int ticks, After& after) {
    if (!own[0] || !own[1] || (own[0]->count > Count) != (own[1]->count > Count)) return false;
    const bool rows = own[0]->count > Count;
#if defined(__SSE2__)
    if constexpr (After::kStepsBoth) {
        if (kLanes != 8 || (own[0]->count - Count <= 4 && own[1]->count - Count <= 4)) {
            if (rows)
                FusedDiffuserPairOf<Count, true>(channel, chains, stages, own, y, ticks, after);
            else
                FusedDiffuserPairOf<Count, false>(channel, chains, stages, own, y, ticks, after);
            return true;
        }
    }
#endif
    if (rows)
        FusedDiffusersOf<2, Count, true, true>(channel, chains, stages, values, own, y, ticks, after);
    else
        FusedDiffusersOf<2, Count, true, false>(channel, chains, stages, values, own, y, ticks, after);
    return true;
}

}  // namespace network

}  // namespace
