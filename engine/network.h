// The reverb network of one channel, run over a run of half-rate ticks.
//
// One tick, as the signal flows:
//   pre-delay (write, then read) -> colour comb w = d + c r, col = w (1 - |c|)
//   -> reflection combs 1 to 3 on col: u = col + g r, s = u + coef s, line <- s norm
//   -> early sum E = u1 + u2 + u3 + colorDirect col
//   -> reflection combs 4 to 10 on E
//   -> decay comb on D = E + u4 + ... + u10 + earlyDirect E, its u is y
//   -> diffusers 1 to 4 in series: t = y + g r, w = (t + coef w) norm,
//      line <- w, y = r - g t (a diffuser whose gain is +0.0 is skipped).
//
// The run is computed stage by stage: every stage goes through all the ticks
// of the run before the next stage starts. Each line belongs to one stage, and
// a stage's loop keeps the tick order, so the result is the one of running the
// ticks one after another. Where no read of the run can see a write of the
// same run (the usual case: delays longer than the run), a stage splits its
// loop into a part without recursion, which the compiler vectorises, and the
// one-pole recursion alone; the recursions run side by side, one per vector
// lane (recursion_lanes.h), either at the end of the run or, in the fused
// loops of the two comb tiers and the diffusers, inside the stage's own loop
// one vector step behind its reads (which only needs delays of at least one
// step).
// The caller (the block process) guarantees that no position reaches its
// line's end inside the run, except for the one-behind lines of the colour
// filter and the decay comb, which wrap themselves (WrapsItself); other
// positions advance by the number of ticks, with no wrap test.
//
// Audio thread, without the lock: the Engine's `processing` flag keeps every
// other writer of the channel out.
//
// Everything here has internal linkage: each code path's translation unit
// (engine/channel_process_body.h) builds its own copy with its own
// instruction set, and no copy may stand in for another at link time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "engine/channel_state.h"
#include "engine/network_plan.h"
#include "engine/recursion_lanes.h"
#include "engine/stage_marks.h"

namespace {

// The shortest run the block process shortens a run to so that a stage
// keeps its recursion deferred (the longest is kMaxRunTicks).
enum { kMinRunTicks = 32 };

// The multipliers of a stage that the block process may ramp (colour filter:
// gain c and norm 1 - |c|; combs: gain, coef, norm), either the line's stored
// values or per-tick tables.
struct StoredMultipliers {
    static constexpr bool kConstant = true;
    float gain, coef, norm;
    explicit StoredMultipliers(const DelayLine& line) : gain(line.gain), coef(line.coef), norm(line.norm) {}
    StoredMultipliers(float g, float c, float n) : gain(g), coef(c), norm(n) {}
    // The colour line keeps its normaliser 1 - |c| in coef.
    static StoredMultipliers Colour(const DelayLine& line) { return StoredMultipliers(line.gain, 0.0f, line.coef); }
    float Gain(int) const { return gain; }
    float Coef(int) const { return coef; }
    float Norm(int) const { return norm; }
};

struct TickTables {
    static constexpr bool kConstant = false;
    const float* gain;
    const float* coef;
    const float* norm;
    float Gain(int t) const { return gain[t]; }
    float Coef(int t) const { return coef[t]; }
    float Norm(int t) const { return norm[t]; }
};

// The five rampable stages: colour (gain = c, norm = 1 - |c|), REF 1 to 3,
// decay comb.
template <typename M>
struct RampedStages {
    M color;
    M ref[kFirstTierCombs];
    M decay;
};

namespace network {

// 1 when, over `ticks` ticks of a stage that reads before it writes, no read
// returns a sample written during the same run.
inline bool ReadsSeeNoRunWrite(const DelayLine& line, int ticks) {
    ptrdiff_t ahead = line.writePos - line.readPos;
    return ahead <= 0 || ahead >= ticks;
}

inline void Advance(DelayLine& line, int ticks) {
    line.readPos += ticks;
    line.writePos += ticks;
}

// 1 when the line reads one sample behind where it writes (on either side of
// its end): each tick reads what the tick before it wrote, so a stage can
// carry that sample in a register and read the line once per run.
inline bool OneBehind(const DelayLine& line) {
    return line.writePos - line.readPos == 1 || (line.writePos == line.start && line.readPos == line.end - 1);
}

// A one-behind line longer than any run: its stage wraps the write position
// itself, at most once per run, so the line's end does not cut stretches.
inline bool WrapsItself(const DelayLine& line) { return OneBehind(line) && LineLength(&line) > kMaxRunTicks; }

// Ticks of a run that a one-behind stage writes before the line's end.
inline int TicksBeforeEnd(const DelayLine& line, int ticks) {
    const ptrdiff_t room = line.end - line.writePos;
    return room < ticks ? static_cast<int>(room) : ticks;
}

// After a run of a one-behind stage: the write position `ticks` further on
// (past the end at most once), the read position one behind it.
inline void AdvanceOneBehind(DelayLine& line, int ticks) {
    const ptrdiff_t room = line.end - line.writePos;
    line.writePos = ticks < room ? line.writePos + ticks : line.start + (ticks - room);
    line.readPos = line.writePos == line.start ? line.end - 1 : line.writePos - 1;
}

// Pre-delay: write v, then read d (a delay of 0 passes v straight through).
inline void PreDelay(DelayLine& line, const float* __restrict v, float* __restrict d, int ticks) {
    float* w = line.writePos;
    const float* r = line.readPos;
    ptrdiff_t behind = r - w;
    if (behind <= 0 || behind >= ticks) {
        // No read of the run returns a sample written later in the run.
        std::memcpy(w, v, sizeof(float) * static_cast<size_t>(ticks));
        for (int t = 0; t < ticks; ++t) d[t] = r[t];
    } else {
        for (int t = 0; t < ticks; ++t) {
            w[t] = v[t];
            d[t] = r[t];
        }
    }
    Advance(line, ticks);
}

// Where a run's input may go straight into the pre-delay line, so that the
// pre-delay's read needs no copy: when no read of the run returns a sample
// the run writes after it (the case PreDelay writes in full before it reads).
// None when the input must go through PreDelay.
inline float* InputInLine(const DelayLine& line, int ticks) {
    ptrdiff_t behind = line.readPos - line.writePos;
    return (behind <= 0 || behind >= ticks) ? line.writePos : nullptr;
}

// Colour filter: w = d + c r into the line, col = w (1 - |c|).
template <typename M>
inline void Colour(DelayLine& line, const M& m, const float* __restrict d, float* __restrict col,
                   float* __restrict scratch, int ticks) {
    if (OneBehind(line)) {
        // A delay of one sample: each tick reads what the one before wrote,
        // kept in a register instead of a store and a load; the writes go
        // up to the line's end, then on from its start.
        auto segment = [&m, d, col](float* w, float last, int from, int to) {
#pragma GCC unroll 8
            for (int t = from; t < to; ++t) {
                last = d[t] + m.Gain(t) * last;
                w[t - from] = last;
            }
            const float* __restrict written = w;
#pragma GCC unroll 4
            for (int t = from; t < to; ++t) col[t] = written[t - from] * m.Norm(t);
            return last;
        };
        const int first = TicksBeforeEnd(line, ticks);
        const float last = segment(line.writePos, *line.readPos, 0, first);
        if (first < ticks) segment(line.start, last, first, ticks);
        AdvanceOneBehind(line, ticks);
        return;
    }
    float* w = line.writePos;
    const float* r = line.readPos;
    if (ReadsSeeNoRunWrite(line, ticks)) {
        for (int t = 0; t < ticks; ++t) {
            float sum = d[t] + m.Gain(t) * r[t];
            scratch[t] = sum;
            col[t] = sum * m.Norm(t);
        }
        std::memcpy(w, scratch, sizeof(float) * static_cast<size_t>(ticks));
    } else {
        for (int t = 0; t < ticks; ++t) {
            float sum = d[t] + m.Gain(t) * r[t];
            w[t] = sum;
            col[t] = sum * m.Norm(t);
        }
    }
    Advance(line, ticks);
}

// Feedback comb with its loop low-pass: u = x + g r; s = u + coef s; the line
// gets s norm. The output u is stored into out (Sum false) or added to it.
// With `deferTo` (the stage's chain in the section's plan: constant
// multipliers, no read of a run's own writes), u goes there and the
// recursion waits for the end of the run.
template <bool Sum, typename M>
inline void Comb(DelayLine& line, const M& m, const float* __restrict x, float* __restrict out,
                 float* __restrict scratch, int ticks, float* __restrict deferTo = nullptr) {
    float* w = line.writePos;
    const float* r = line.readPos;
    float s = line.state;
    if (M::kConstant && deferTo) {
        for (int t = 0; t < ticks; ++t) {
            float sum = x[t] + m.Gain(t) * r[t];
            deferTo[t] = sum;
            out[t] = Sum ? out[t] + sum : sum;
        }
        Advance(line, ticks);
        return;
    }
    if (OneBehind(line)) {
        // A delay of one sample: the line's last write carried in a
        // register; the writes go up to the line's end, then on from its
        // start.
        auto segment = [&m, x, out, &s](float* w, float fed, int from, int to) {
#pragma GCC unroll 8
            for (int t = from; t < to; ++t) {
                float u = x[t] + m.Gain(t) * fed;
                out[t] = Sum ? out[t] + u : u;
                s = u + m.Coef(t) * s;
                fed = s * m.Norm(t);
                w[t - from] = fed;
            }
            return fed;
        };
        const int first = TicksBeforeEnd(line, ticks);
        const float fed = segment(line.writePos, *line.readPos, 0, first);
        if (first < ticks) segment(line.start, fed, first, ticks);
        line.state = s;
        AdvanceOneBehind(line, ticks);
        return;
    }
    if (ReadsSeeNoRunWrite(line, ticks)) {
        for (int t = 0; t < ticks; ++t) {
            float u = x[t] + m.Gain(t) * r[t];
            scratch[t] = u;
            out[t] = Sum ? out[t] + u : u;
        }
        // The one-pole recursion alone: a dependency chain, unrolled so that
        // the loop's own bookkeeping costs little.
#pragma GCC unroll 4
        for (int t = 0; t < ticks; ++t) {
            s = scratch[t] + m.Coef(t) * s;
            scratch[t] = s;
        }
        for (int t = 0; t < ticks; ++t) w[t] = scratch[t] * m.Norm(t);
    } else {
        for (int t = 0; t < ticks; ++t) {
            float u = x[t] + m.Gain(t) * r[t];
            out[t] = Sum ? out[t] + u : u;
            s = u + m.Coef(t) * s;
            w[t] = s * m.Norm(t);
        }
    }
    line.state = s;
    Advance(line, ticks);
}

// All-pass diffuser with a damped loop, in place on y:
// t = y + g r; w = (t + coef w) norm into the line; y = r' - g t, where r' is
// the sample at the read position after the write (r itself unless the read
// and write positions coincide).
// With `deferTo` (the stage's chain in the section's plan), y does not
// depend on the loop filter and the recursion waits.
inline void Diffuser(DelayLine& line, float* __restrict y, float* __restrict deferTo, int ticks) {
    float* w = line.writePos;
    const float* r = line.readPos;
    const float g = line.gain;
    const float coef = line.coef;
    const float norm = line.norm;
    float state = line.state;
    if (deferTo) {
        for (int t = 0; t < ticks; ++t) {
            float delayed = r[t];
            float sum = y[t] + g * delayed;
            deferTo[t] = sum;
            y[t] = delayed - g * sum;
        }
        Advance(line, ticks);
        return;
    } else {
        for (int t = 0; t < ticks; ++t) {
            float sum = y[t] + g * r[t];
            state = (sum + coef * state) * norm;
            w[t] = state;
            y[t] = r[t] - g * sum;
        }
    }
    line.state = state;
    Advance(line, ticks);
}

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

inline bool IsSwitchedOff(float gain) {
    uint32_t bits;
    std::memcpy(&bits, &gain, sizeof bits);
    return bits == 0;
}

}  // namespace network

namespace network {

// 1 when no run of at most `cap` ticks can read a write of the same run, at
// any point of the line's cycle: the delay (write minus read position,
// modulo the length) is 0 or at least cap.
inline bool DefersOverRuns(const DelayLine& line, int cap) {
    ptrdiff_t delay = line.writePos - line.readPos;
    if (delay < 0) delay += LineLength(&line);
    return delay == 0 || delay >= cap;
}

}  // namespace network

// Makes the channel's plan (network_plan.h) for runs of at most `cap` ticks
// (shortened, when `capToDelays`, to the shortest delay of at least
// kMinRunTicks among the stages whose recursions wait for the end of each
// run, so that they stay deferred; a stage whose delay is shorter than a
// run reads its own writes and runs serially). `constant`: the five
// rampable stages run on their stored values (a plan for ramped values is
// used for one section and not kept). The plan takes the memories of the
// stages it defers from their lines, so no other plan may be holding them.
//
// A tier whose loop steps its chains itself reads, in each vector step,
// only what earlier steps wrote: its stages need a delay of 0 or at least
// one step (kLaneTicks), whatever the run's length.
inline void PlanNetwork(ChannelState* channel, bool constant, int cap, bool capToDelays, NetworkPlan* plan) {
    using namespace network;
    auto all = [](const DelayLine* lines, int n, int ticks) {
        for (int i = 0; i < n; ++i)
            if (!DefersOverRuns(lines[i], ticks)) return false;
        return true;
    };
    auto activeDiffuser = [channel](int i) { return !IsSwitchedOff(channel->diffuser[i].gain); };
    int actives = 0;
    bool diffusersStep = true;  // every diffuser not switched off can be stepped in its loop
    for (int i = 0; i < kDiffusers; ++i) {
        const DelayLine& stage = channel->diffuser[i];
        if (!activeDiffuser(i)) continue;
        ++actives;
        diffusersStep = diffusersStep && stage.writePos != stage.readPos && DefersOverRuns(stage, kLaneTicks);
    }
    // Which tiers step their own chains (network_plan.h; GroupChains): the
    // second tier wherever vectors hold several lanes; the diffusers where
    // vectors hold four, and on AVX2 in long sections, where their delays
    // would otherwise shorten the runs (a short section's runs are shorter
    // than those delays anyway, and there the group at the end of the run
    // costs less); where vectors hold four, also the first tier when the
    // decay comb can have no chain to share a lane group with.
    const bool secondInLoop = kLanes > 1 && all(channel->refComb + kFirstTierCombs, kReflectionCombs - kFirstTierCombs, kLaneTicks);
    const bool firstInLoop = kLanes == 4 && constant && all(channel->refComb, kFirstTierCombs, kLaneTicks) &&
                             !DefersOverRuns(channel->decayComb, kMinRunTicks);
    const bool diffusersInLoop = kLanes > 1 && actives > 0 && diffusersStep && (kLanes == 4 || capToDelays);

    if (capToDelays) {
        auto limit = [&cap](const DelayLine& line) {
            ptrdiff_t delay = line.writePos - line.readPos;
            if (delay <= 0) delay += LineLength(&line);
            if (delay >= kMinRunTicks && delay < cap) cap = static_cast<int>(delay);
        };
        limit(channel->decayComb);
        for (int i = 0; i < kReflectionCombs; ++i)
            if (!(i < kFirstTierCombs ? firstInLoop : secondInLoop)) limit(channel->refComb[i]);
        for (int i = 0; i < kDiffusers; ++i)
            if (activeDiffuser(i) && !diffusersInLoop) limit(channel->diffuser[i]);
        cap -= cap % kLaneTicks;  // whole steps of the side-by-side recursions
    }
    plan->lanes = kLanes;
    plan->cap = cap;

    auto defer = [plan](int stage, bool deferred) {
        plan->chain[stage] = deferred ? 1 : 0;
        return deferred;
    };
    bool fuse = constant;
    for (int i = 0; i < kFirstTierCombs; ++i)
        fuse = defer(i, constant && (firstInLoop || DefersOverRuns(channel->refComb[i], cap))) && fuse;
    plan->fuseFirst = fuse;
    fuse = true;
    for (int i = kFirstTierCombs; i < kReflectionCombs; ++i)
        fuse = defer(i, secondInLoop || DefersOverRuns(channel->refComb[i], cap)) && fuse;
    plan->fuseSecond = fuse;
    // (A one-behind decay comb runs serially even in runs of one tick: its
    // stage may wrap its line itself; see LineRoom.)
    defer(kPlanDecayStage, constant && !OneBehind(channel->decayComb) && DefersOverRuns(channel->decayComb, cap));
    plan->actives = 0;
    fuse = true;
    for (int i = 0; i < kDiffusers; ++i) {
        const DelayLine& stage = channel->diffuser[i];
        const bool deferred = activeDiffuser(i) && stage.writePos != stage.readPos &&
                              (diffusersInLoop || DefersOverRuns(stage, cap));
        defer(kPlanFirstDiffuser + i, deferred);
        if (!activeDiffuser(i)) continue;
        plan->active[plan->actives++] = static_cast<int8_t>(i);
        fuse = deferred && fuse;
    }
    plan->fuseDiffusers = fuse;
    GroupChains(channel, plan, firstInLoop, secondInLoop, diffusersInLoop);
    plan->valid = 1;
}

// Runs `ticks` ticks (1..the plan's cap) of the channel's network on v,
// giving y (before the wet gain). The five rampable stages take their
// multipliers from `ramped`; every other value is the stored one.
// v is already in the pre-delay line when it was written where InputInLine
// said.
template <typename M>
void RunNetwork(ChannelState* channel, const RampedStages<M>& ramped, NetworkPlan* network, SectionChains* chains,
                const float* v, float* y, int ticks) {
    const NetworkPlan& plan = *network;
    using namespace network;
    float delayed[kMaxRunTicks];
    float col[kMaxRunTicks];
    float early[kMaxRunTicks];
    float decayIn[kMaxRunTicks];
    float scratch[kMaxRunTicks];
    auto input = [&plan, chains](int stage) { return ChainInput(plan, chains, stage); };

    DelayLine& preDelay = channel->preDelayLine;
    const float* d = delayed;
    if (v == preDelay.writePos) {
        d = preDelay.readPos;
        Advance(preDelay, ticks);
    } else {
        PreDelay(preDelay, v, delayed, ticks);
    }
    NIMBO_MARK(kMarkPreDelay);
    Colour(channel->colorLine, ramped.color, d, col, scratch, ticks);
    NIMBO_MARK(kMarkColour);

    // First tier into the early sum.
    if (M::kConstant && plan.fuseFirst) {
        if (plan.firstInLoop >= 0)
            FusedTier<kFirstTierCombs, false, true>(channel->refComb, nullptr, &network->group[plan.firstInLoop],
                                                    channel->colorDirectGain, col, early, ticks);
        else
            FusedTier<kFirstTierCombs, false, false>(channel->refComb, chains->scratch, nullptr, channel->colorDirectGain,
                                                     col, early, ticks);
    } else {
        Comb<false>(channel->refComb[0], ramped.ref[0], col, early, scratch, ticks, input(0));
        for (int i = 1; i < kFirstTierCombs; ++i)
            Comb<true>(channel->refComb[i], ramped.ref[i], col, early, scratch, ticks, input(i));
        const float colorDirect = channel->colorDirectGain;
        for (int t = 0; t < ticks; ++t) early[t] = early[t] + colorDirect * col[t];
    }
    NIMBO_MARK(kMarkFirstTier);

    // Second tier, summed with the early sum into the decay comb's input.
    constexpr int kSecondTier = kReflectionCombs - kFirstTierCombs;
    if (plan.fuseSecond) {
        DelayLine* const second = channel->refComb + kFirstTierCombs;
        if (plan.secondInLoop >= 0)
            FusedTier<kSecondTier, true, true>(second, nullptr, &network->group[plan.secondInLoop],
                                               channel->earlyDirectGain, early, decayIn, ticks);
        else
            FusedTier<kSecondTier, true, false>(second, chains->scratch + kFirstTierCombs, nullptr,
                                                channel->earlyDirectGain, early, decayIn, ticks);
    } else {
        std::memcpy(decayIn, early, sizeof(float) * static_cast<size_t>(ticks));
        for (int i = kFirstTierCombs; i < kReflectionCombs; ++i) {
            StoredMultipliers stored(channel->refComb[i]);
            Comb<true>(channel->refComb[i], stored, early, decayIn, scratch, ticks, input(i));
        }
        const float earlyDirect = channel->earlyDirectGain;
        for (int t = 0; t < ticks; ++t) decayIn[t] = decayIn[t] + earlyDirect * early[t];
    }
    NIMBO_MARK(kMarkSecondTier);

    Comb<false>(channel->decayComb, ramped.decay, decayIn, y, scratch, ticks, input(kPlanDecayStage));
    NIMBO_MARK(kMarkDecay);

    DelayLine* active[kDiffusers];
    float* activeInput[kDiffusers];
    for (int k = 0; k < plan.actives; ++k) {
        active[k] = &channel->diffuser[plan.active[k]];
        activeInput[k] = input(kPlanFirstDiffuser + plan.active[k]);
    }
    if (plan.fuseDiffusers) {
        PlanGroup* own = plan.diffusersInLoop >= 0 ? &network->group[plan.diffusersInLoop] : nullptr;
        switch (plan.actives) {
        case 1: RunFusedDiffusers<1>(channel, chains, active, activeInput, own, y, ticks); break;
        case 2: RunFusedDiffusers<2>(channel, chains, active, activeInput, own, y, ticks); break;
        case 3: RunFusedDiffusers<3>(channel, chains, active, activeInput, own, y, ticks); break;
        case 4: RunFusedDiffusers<4>(channel, chains, active, activeInput, own, y, ticks); break;
        default: break;  // every diffuser switched off
        }
    } else {
        for (int k = 0; k < plan.actives; ++k) Diffuser(*active[k], y, activeInput[k], ticks);
    }
    NIMBO_MARK(kMarkDiffusers);

    RunChains(channel, network, chains, ticks);
    NIMBO_MARK(kMarkChains);
}

// One run on its own: a plan for it alone, the run, the memories kept. The
// channel's own plan is forgotten, since the positions move.
template <typename M>
void RunNetwork(ChannelState* channel, const RampedStages<M>& ramped, const float* v, float* y, int ticks) {
    ForgetNetworkPlan(channel);
    NetworkPlan plan;
    SectionChains chains;
    PlanNetwork(channel, M::kConstant, ticks, false, &plan);
    RunNetwork(channel, ramped, &plan, &chains, v, y, ticks);
    ReturnPlanMemory(channel, plan);
}

}  // namespace
