// The stages of one channel's network, each over a run of half-rate ticks
// (the order they run in, and what each computes, is in network.h): the
// pre-delay, the colour filter, a feedback comb and a diffuser, each in its
// plain loop or, where no read of the run sees a write of the same run,
// split into a part without recursion that the compiler vectorises and the
// recursion (deferred to the run's chains, recursion_lanes.h).
// The caller guarantees that no position reaches its line's end inside the
// run, except for the one-behind lines of the colour filter and the decay
// comb, which wrap themselves (WrapsItself); other positions advance by the
// number of ticks, with no wrap test.
//
// Internal linkage, like network.h: each code path builds its own copy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "engine/channel_state.h"
#include "engine/recursion_lanes.h"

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

inline bool IsSwitchedOff(float gain) {
    uint32_t bits;
    std::memcpy(&bits, &gain, sizeof bits);
    return bits == 0;
}


}  // namespace network

}  // namespace
