// The loop recursions that a run of the network splits off its stages (see
// network.h), computed side by side: one recursion per vector lane, either
// in the loop of the stages they belong to or at the end of the run.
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
#include <cstring>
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

// Vectors of kLaneTicks consecutive ticks (or, in a lane group's step, of
// one tick of every lane).
typedef float TickLanes __attribute__((vector_size(4 * kLaneTicks)));

inline TickLanes LoadTicks(const float* p) {
    TickLanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreTicks(float* p, TickLanes v) { std::memcpy(p, &v, sizeof v); }

inline TickLanes Splat(float value) {
#if defined(__AVX2__)
    return TickLanes{value, value, value, value, value, value, value, value};
#else
    return TickLanes{value, value, value, value};
#endif
}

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

// What one step of a lane group computes in each lane.
enum LaneKind {
    kCombLanes,     // every lane a comb
    kAllpassLanes,  // every lane a diffuser
    kMixedLanes,    // either, by the group's keepNormalised mask
};

// A lane group's multipliers and memories in registers, for the loops that
// step it.
struct GroupRecursion {
    TickLanes s, c, n, keep;
};

inline GroupRecursion LoadRecursion(const PlanGroup& group) {
    GroupRecursion rec;
    std::memcpy(&rec.s, group.memory, sizeof rec.s);
    std::memcpy(&rec.c, group.coef, sizeof rec.c);
    std::memcpy(&rec.n, group.norm, sizeof rec.n);
    std::memcpy(&rec.keep, group.keepNormalised, sizeof rec.keep);
    return rec;
}

inline void SaveRecursion(const GroupRecursion& rec, PlanGroup* group) {
    std::memcpy(group->memory, &rec.s, sizeof rec.s);
}

// One tick of every lane: the step of the recursion, giving what the lines
// get.
template <LaneKind Kind>
[[gnu::always_inline]] inline TickLanes StepLanes(GroupRecursion* rec, TickLanes x) {
    if (Kind == kAllpassLanes) {
        rec->s = (x + rec->c * rec->s) * rec->n;
        return rec->s;
    }
    TickLanes sum = x + rec->c * rec->s;
    TickLanes fed = sum * rec->n;
#if defined(__AVX2__)
    rec->s = Kind == kMixedLanes ? _mm256_blendv_ps(sum, fed, rec->keep) : sum;
#else
    rec->s = sum;  // (no mixed groups without AVX2)
#endif
    return fed;
}

#if defined(__AVX2__)
// 8 x 8 transpose: register k holds element k of every input register.
[[gnu::always_inline]] inline void Transpose8(__m256 r[8]) {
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
#endif

// (The step and its transposes must be inlined into the loops: out of line
// they work through memory.)
//
// One step of a lane group over the kLaneTicks ticks from t: rows[k] holds
// lane k's inputs for those ticks, and lane k's results go to out[k] + t for
// the first `Count` lanes (the others are not stored).
template <LaneKind Kind, int Count>
[[gnu::always_inline]] inline void StepGroup(GroupRecursion* rec, const TickLanes* rows, float* const* out, int t) {
#if defined(__AVX2__)
    __m256 r[8];
    for (int k = 0; k < 8; ++k) r[k] = rows[k];
    Transpose8(r);
    for (int k = 0; k < 8; ++k) r[k] = StepLanes<Kind>(rec, r[k]);
    Transpose8(r);
    for (int k = 0; k < Count; ++k) _mm256_storeu_ps(out[k] + t, r[k]);
#elif defined(__SSE2__)
    // Lane k's four ticks in, tick j of every lane out (and back after the
    // steps), written so that the compiler needs few register copies.
    __m128 lo01 = _mm_unpacklo_ps(rows[0], rows[1]), hi01 = _mm_unpackhi_ps(rows[0], rows[1]);
    __m128 lo23 = _mm_unpacklo_ps(rows[2], rows[3]), hi23 = _mm_unpackhi_ps(rows[2], rows[3]);
    const __m128 x0 = StepLanes<Kind>(rec, _mm_movelh_ps(lo01, lo23));
    const __m128 x1 = StepLanes<Kind>(rec, _mm_movehl_ps(lo23, lo01));
    const __m128 x2 = StepLanes<Kind>(rec, _mm_movelh_ps(hi01, hi23));
    const __m128 x3 = StepLanes<Kind>(rec, _mm_movehl_ps(hi23, hi01));
    lo01 = _mm_unpacklo_ps(x0, x1);
    hi01 = _mm_unpackhi_ps(x0, x1);
    lo23 = _mm_unpacklo_ps(x2, x3);
    hi23 = _mm_unpackhi_ps(x2, x3);
    _mm_storeu_ps(out[0] + t, _mm_movelh_ps(lo01, lo23));
    if (Count > 1) _mm_storeu_ps(out[1] + t, _mm_movehl_ps(lo23, lo01));
    if (Count > 2) _mm_storeu_ps(out[2] + t, _mm_movelh_ps(hi01, hi23));
    if (Count > 3) _mm_storeu_ps(out[3] + t, _mm_movehl_ps(hi23, hi01));
#else
    // One lane: the chain itself, tick by tick.
    for (int j = 0; j < kLaneTicks; ++j) {
        TickLanes fed = StepLanes<Kind>(rec, Splat(rows[0][j]));
        out[0][t + j] = fed[0];
    }
#endif
}

// The step of lane `lane` alone, for the ticks that do not fill a vector:
// the scalar chain of that lane, on the memory the group keeps.
template <bool Allpass>
inline float StepLane(PlanGroup* group, int lane, float x) {
    float& s = group->memory[lane];
    if (Allpass) {
        s = (x + group->coef[lane] * s) * group->norm[lane];
        return s;
    }
    s = x + group->coef[lane] * s;
    return s * group->norm[lane];
}

#if defined(__SSE2__)
// The group's chains over the run's ticks, from the rows of SectionChains
// (lanes beyond the group's count read lane 0's row and write the sink).
template <LaneKind Kind>
inline void GroupChainsOverRun(ChannelState* channel, PlanGroup& group, SectionChains* chains, int ticks) {
    const float* in[kLanes];
    float* out[kLanes];
    LaneStreams(channel, group, chains, ticks, in, out);
    GroupRecursion rec = LoadRecursion(group);
    int t = 0;
#pragma GCC unroll 2
    for (; t + kLaneTicks <= ticks; t += kLaneTicks) {
        TickLanes rows[kLanes];
        for (int k = 0; k < kLanes; ++k) rows[k] = LoadTicks(in[k] + t);
        StepGroup<Kind, kLanes>(&rec, rows, out, t);
    }
    SaveRecursion(rec, &group);
    if (t < ticks)
        for (int k = 0; k < group.count; ++k)
            group.memory[k] = group.keepNormalised[k]
                                  ? Chain<true>(in[k], out[k], group.coef[k], group.norm[k], group.memory[k], t, ticks)
                                  : Chain<false>(in[k], out[k], group.coef[k], group.norm[k], group.memory[k], t, ticks);
}
#endif

}  // namespace lanes

// Puts the plan's chains into lane groups: first those of the tiers that
// step their own chains (the first tier, the second, the diffusers, as
// PlanNetwork chose), each tier in groups of its own in stage order (on
// AVX2 the diffusers' group also takes chains of earlier stages); then
// the other chains, in groups stepped at the end of each run: on AVX2
// combs and diffusers together, eight to a group; otherwise one kind to a
// group.
inline void GroupChains(ChannelState* channel, NetworkPlan* plan, bool firstInLoop, bool secondInLoop,
                        bool diffusersInLoop) {
    plan->groups = 0;
    int8_t inLoop[kPlanStages] = {};
    auto loopGroups = [channel, plan, &inLoop](const int* members, int n, bool allpass) {
        const int8_t first = plan->groups;
        for (int k = 0; k < n; k += kLanes)
            lanes::FormGroup(channel, plan, members + k, n - k < kLanes ? n - k : kLanes, allpass);
        for (int k = 0; k < n; ++k) inLoop[members[k]] = 1;
        return first;
    };
    plan->firstInLoop = plan->secondInLoop = plan->diffusersInLoop = -1;
    if (firstInLoop) {
        const int first[] = {0, 1, 2};
        plan->firstInLoop = loopGroups(first, kFirstTierCombs, false);
    }
    if (secondInLoop) {
        const int second[] = {3, 4, 5, 6, 7, 8, 9};
        plan->secondInLoop = loopGroups(second, kReflectionCombs - kFirstTierCombs, false);
    }
    if (diffusersInLoop) {
        int members[kPlanMaxLanes];
        int n = 0;
        for (int k = 0; k < plan->actives; ++k) members[n++] = kPlanFirstDiffuser + plan->active[k];
#if defined(__AVX2__)
        // The lanes the diffusers leave take the chains of the first tier
        // and the decay comb, whose stages run before the diffusers (a group
        // of both kinds needs the blend only AVX2 has).
        for (int stage = 0; stage < kPlanFirstDiffuser && n < kLanes; ++stage)
            if (plan->chain[stage] && !inLoop[stage]) members[n++] = stage;
#endif
        plan->diffusersInLoop = loopGroups(members, n, n == plan->actives);
    }
    plan->loopGroups = plan->groups;

    int members[kPlanStages];
#if defined(__AVX2__)
    int n = 0;
    for (int stage = 0; stage < kPlanStages; ++stage)
        if (plan->chain[stage] && !inLoop[stage]) members[n++] = stage;
    for (int k = 0; k < n; k += kLanes) lanes::FormGroup(channel, plan, members + k, n - k < kLanes ? n - k : kLanes, false);
#else
    for (int kind = 0; kind < 2; ++kind) {
        int n = 0;
        for (int stage = 0; stage < kPlanStages; ++stage)
            if (plan->chain[stage] && !inLoop[stage] && (stage >= kPlanFirstDiffuser) == (kind == 1)) members[n++] = stage;
        for (int k = 0; k < n; k += kLanes)
            lanes::FormGroup(channel, plan, members + k, n - k < kLanes ? n - k : kLanes, kind == 1);
    }
#endif
}

// Runs the chains of the groups no stage loop steps over the run's `ticks`
// ticks, once the stages have run.
inline void RunChains(ChannelState* channel, NetworkPlan* plan, SectionChains* chains, int ticks) {
    for (int g = plan->loopGroups; g < plan->groups; ++g) {
        PlanGroup& group = plan->group[g];
#if defined(__AVX2__)
        if (group.mixed)
            lanes::GroupChainsOverRun<lanes::kMixedLanes>(channel, group, chains, ticks);
        else
            lanes::GroupChainsOverRun<lanes::kCombLanes>(channel, group, chains, ticks);
#elif defined(__SSE2__)
        if (group.allpass)
            lanes::GroupChainsOverRun<lanes::kAllpassLanes>(channel, group, chains, ticks);
        else
            lanes::GroupChainsOverRun<lanes::kCombLanes>(channel, group, chains, ticks);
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
