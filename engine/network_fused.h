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
template <int N, bool WithInput, bool Chains>
inline void FusedTier(DelayLine* combs, float (*values)[kMaxRunTicks], PlanGroup* groups, float tail,
                      const float* __restrict x, float* __restrict out, int ticks) {
    constexpr int kGroups = Chains ? (N + kLanes - 1) / kLanes : 1;
    const float* r[N];
    float* w[N];
    float* u[N];
    TickLanes gv[N];
    for (int k = 0; k < N; ++k) {
        r[k] = combs[k].readPos;
        w[k] = combs[k].writePos;
        u[k] = Chains ? nullptr : values[k];  // no rows when the loop steps the chains
        gv[k] = Splat(combs[k].gain);
        Advance(combs[k], ticks);
    }
    lanes::GroupRecursion rec[kGroups];
    if (Chains)
        for (int g = 0; g < kGroups; ++g) rec[g] = lanes::LoadRecursion(groups[g]);
    const TickLanes tailv = Splat(tail);
    int t = 0;
#pragma GCC unroll 2
    for (; t + kLaneTicks <= ticks; t += kLaneTicks) {
        const TickLanes in = LoadTicks(x + t);
        TickLanes uk[kGroups * kLanes > N ? kGroups * kLanes : N];
        TickLanes sum = in;
        for (int k = 0; k < N; ++k) {
            uk[k] = in + gv[k] * LoadTicks(r[k] + t);
            if (!Chains) StoreTicks(u[k] + t, uk[k]);
            sum = (k == 0 && !WithInput) ? uk[k] : sum + uk[k];
        }
        StoreTicks(out + t, sum + tailv * in);
        if (Chains) {
            for (int k = N; k < kGroups * kLanes; ++k) uk[k] = uk[(k / kLanes) * kLanes];  // unused lanes
            for (int g = 0; g < kGroups; ++g) {
                constexpr int kLast = N - (kGroups - 1) * kLanes;  // lanes of the last group
                if (g < kGroups - 1)
                    lanes::StepGroup<lanes::kCombLanes, (kLanes < N ? kLanes : N)>(&rec[g], uk + g * kLanes, w + g * kLanes, t);
                else
                    lanes::StepGroup<lanes::kCombLanes, kLast>(&rec[g], uk + g * kLanes, w + g * kLanes, t);
            }
        }
    }
    if (Chains)
        for (int g = 0; g < kGroups; ++g) lanes::SaveRecursion(rec[g], &groups[g]);
    for (; t < ticks; ++t) {
        const float in = x[t];
        float sum = in;
        for (int k = 0; k < N; ++k) {
            float uk = in + gv[k][0] * r[k][t];
            if (Chains)
                w[k][t] = lanes::StepLane<false>(&groups[k / kLanes], k % kLanes, uk);
            else
                u[k][t] = uk;
            sum = (k == 0 && !WithInput) ? uk : sum + uk;
        }
        out[t] = sum + tailv[0] * in;
    }
}

// The `Count` diffusers not switched off, in series in one loop, in place
// on y. Each one's t goes to its chain: with `group` (the plan's lane group
// whose first lanes are these diffusers, in order) the loop steps their
// recursions itself; otherwise t goes to the chain rows in `values`. With
// `Rows`, the group's further lanes are the chains of stages that have
// already run (their inputs in the section's rows), stepped along with the
// diffusers'. Only when all are deferred.
template <int Count, bool Chains, bool Rows>
inline void FusedDiffusers(ChannelState* channel, SectionChains* chains, DelayLine* const* stages,
                           float* const* values, PlanGroup* group, float* __restrict y, int ticks) {
    const float* r[Count];
    float* sums[Count];
    TickLanes gv[Count];
    constexpr int kStreams = int(kLanes) > Count ? int(kLanes) : Count;
    const float* in[kStreams];  // each row lane's inputs
    float* out[kStreams];       // each lane's line (the sink for unused lanes)
    for (int k = 0; k < Count; ++k) {
        r[k] = stages[k]->readPos;
        out[k] = stages[k]->writePos;
        sums[k] = values[k];
        gv[k] = Splat(stages[k]->gain);
        Advance(*stages[k], ticks);
    }
    const int lanesInUse = Chains ? group->count : Count;
    for (int k = Count; Rows && k < kLanes; ++k) {
        in[k] = chains->scratch[group->stage[k < lanesInUse ? k : Count]];  // unused lanes repeat lane Count
        out[k] = k < lanesInUse ? LaneLine(channel, *group, k)->writePos - ticks : chains->sink;
    }
    lanes::GroupRecursion rec;
    if (Chains) rec = lanes::LoadRecursion(*group);
    int t = 0;
#pragma GCC unroll 2
    for (; t + kLaneTicks <= ticks; t += kLaneTicks) {
        TickLanes value = LoadTicks(y + t);
        TickLanes sum[kLanes > Count ? kLanes : Count];
        for (int k = 0; k < Count; ++k) {
            TickLanes delayed = LoadTicks(r[k] + t);
            sum[k] = value + gv[k] * delayed;
            if (!Chains) StoreTicks(sums[k] + t, sum[k]);
            value = delayed - gv[k] * sum[k];
        }
        StoreTicks(y + t, value);
        if (Chains) {
            for (int k = Count; k < kLanes; ++k) sum[k] = Rows ? LoadTicks(in[k] + t) : sum[0];  // (unused lanes)
            if (Rows)
                lanes::StepGroup<lanes::kMixedLanes, kLanes>(&rec, sum, out, t);
            else
                lanes::StepGroup<lanes::kAllpassLanes, Count>(&rec, sum, out, t);
        }
    }
    if (Chains) lanes::SaveRecursion(rec, group);
    const int from = t;
    for (; t < ticks; ++t) {
        float value = y[t];
        for (int k = 0; k < Count; ++k) {
            float delayed = r[k][t];
            float sum = value + gv[k][0] * delayed;
            if (Chains)
                out[k][t] = lanes::StepLane<true>(group, k, sum);
            else
                sums[k][t] = sum;
            value = delayed - gv[k][0] * sum;
        }
        y[t] = value;
    }
    for (int k = Count; Rows && k < lanesInUse && k < kLanes; ++k)
        group->memory[k] = lanes::Chain<false>(in[k], out[k], group->coef[k], group->norm[k], group->memory[k], from, ticks);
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


}  // namespace network

}  // namespace
