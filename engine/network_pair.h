// Both channels' networks over the same run (network.h), stage by stage:
// the left channel's stage, then the right one's, except where a stage is a
// serial chain of one-sample steps in both channels (a colour filter or a
// decay comb with a delay of one sample): there one loop steps both chains,
// which the processor overlaps; in long runs on the stored values, whole
// vector steps of both chains go in the lanes of one vector
// (channel_lanes.h), and the fronts and the tiers of both channels share
// one pass (FrontAndTiers). Each channel's values are computed as
// RunNetwork computes them, to the bit.
//
// Internal linkage, like network.h: each code path builds its own copy.
#pragma once
#include "engine/channel_lanes.h"
#include "engine/network.h"

namespace {

namespace network {

// Where tick t of a one-behind line's run is written: up to the line's end,
// then on from its start.
struct OneBehindWrites {
    float* line;  // the write of tick `from`
    int from;
    OneBehindWrites(DelayLine& l, int first, int from)
        : line(from < first ? l.writePos + from : l.start + (from - first)), from(from) {}
    float& operator[](int t) const { return line[t - from]; }
};

// The ticks [from, to) of a run for which both channels write on the same
// side of their lines' ends, from `from` (firsts: each channel's ticks
// before its end).
inline int SegmentEnd(const int* first, int from, int ticks) {
    int to = ticks;
    for (int k = 0; k < 2; ++k)
        if (first[k] > from && first[k] < to) to = first[k];
    return to;
}

// Both channels' colour filters with a delay of one sample (Colour).
template <typename M>
inline void ColourPair(ChannelState* const* channel, const RampedStages<M>* const* ramped, const float* const* d,
                       float (*col)[kMaxRunTicks], int ticks) {
    DelayLine& line0 = channel[0]->colorLine;
    DelayLine& line1 = channel[1]->colorLine;
    const M& m0 = ramped[0]->color;
    const M& m1 = ramped[1]->color;
    const float* __restrict d0 = d[0];
    const float* __restrict d1 = d[1];
    const int first[2] = {TicksBeforeEnd(line0, ticks), TicksBeforeEnd(line1, ticks)};
    float last0 = *line0.readPos, last1 = *line1.readPos;
    for (int from = 0; from < ticks;) {
        const int to = SegmentEnd(first, from, ticks);
        const OneBehindWrites w0(line0, first[0], from), w1(line1, first[1], from);
#pragma GCC unroll 4
        for (int t = from; t < to; ++t) {
            last0 = d0[t] + m0.Gain(t) * last0;
            w0[t] = last0;
            last1 = d1[t] + m1.Gain(t) * last1;
            w1[t] = last1;
        }
        from = to;
    }
    // col = w (1 - |c|), from the lines, a pass the compiler vectorises.
    for (int k = 0; k < 2; ++k) {
        DelayLine& line = channel[k]->colorLine;
        const M& m = ramped[k]->color;
        float* __restrict out = col[k];
        for (int from = 0; from < ticks;) {
            const int to = from < first[k] ? first[k] : ticks;
            const float* __restrict written = &OneBehindWrites(line, first[k], from)[from];
#pragma GCC unroll 4
            for (int t = from; t < to; ++t) out[t] = written[t - from] * m.Norm(t);
            from = to;
        }
        AdvanceOneBehind(line, ticks);
    }
}

// The input smoothers of a stretch's two channels, for FrontPair: the
// guarded input from the sample of the first tick, the ticks followed by a
// held sample, and each smoother's memory and half of it (updated).
struct SmootherInput {
    const float* x[2];
    int pairs;
    float smooth[2], half[2];
};

// 1 when both channels' input smoothers, pre-delays and colour filters can
// run in one loop (FrontPair): the input goes straight into each pre-delay
// line (InputInLine), and each colour filter has a delay of one sample.
inline bool FrontFuses(ChannelState* const* channel, int ticks) {
    for (int c = 0; c < 2; ++c)
        if (!InputInLine(channel[c]->preDelayLine, ticks) || !OneBehind(channel[c]->colorLine)) return false;
    return true;
}

// Both channels' input smoothers, pre-delays and one-sample colour filters
// in one loop, so that the four chains overlap: each tick's input v goes
// into the pre-delay line, then the tick's read d (which, the input going
// straight into the line, sees what writing the whole run first would
// show) into the colour filter; col as ColourPair gives it. (It keeps its
// own loop, as FrontAlong below steps the same chains: built on FrontAlong,
// a block of 16 frames took 1.12x the time on the baseline path.)
template <typename M>
inline void FrontPair(ChannelState* const* channel, const RampedStages<M>* const* ramped, SmootherInput& in,
                      float (*col)[kMaxRunTicks], int ticks) {
    DelayLine& pre0 = channel[0]->preDelayLine;
    DelayLine& pre1 = channel[1]->preDelayLine;
    DelayLine& line0 = channel[0]->colorLine;
    DelayLine& line1 = channel[1]->colorLine;
    const M& m0 = ramped[0]->color;
    const M& m1 = ramped[1]->color;
    const float* __restrict x0 = in.x[0];
    const float* __restrict x1 = in.x[1];
    float* const v0 = pre0.writePos;
    float* const v1 = pre1.writePos;
    const float* const d0 = pre0.readPos;
    const float* const d1 = pre1.readPos;
    float* __restrict col0 = col[0];
    float* __restrict col1 = col[1];
    const int pairs = in.pairs;
    const int first[2] = {TicksBeforeEnd(line0, ticks), TicksBeforeEnd(line1, ticks)};
    float last0 = *line0.readPos, last1 = *line1.readPos;
    float s0 = in.smooth[0], s1 = in.smooth[1];
    float h0 = in.half[0], h1 = in.half[1];
    for (int from = 0; from < ticks;) {
        const int to = SegmentEnd(first, from, ticks);
        const OneBehindWrites w0(line0, first[0], from), w1(line1, first[1], from);
        const int full = to < pairs ? to : pairs;
#pragma GCC unroll 2
        for (int t = from; t < full; ++t) {
            s0 = x0[2 * t] + h0;
            h0 = 0.5f * s0;
            v0[t] = h0;
            s0 = x0[2 * t + 1] + h0;
            h0 = 0.5f * s0;
            s1 = x1[2 * t] + h1;
            h1 = 0.5f * s1;
            v1[t] = h1;
            s1 = x1[2 * t + 1] + h1;
            h1 = 0.5f * s1;
            last0 = d0[t] + m0.Gain(t) * last0;
            w0[t] = last0;
            col0[t] = last0 * m0.Norm(t);
            last1 = d1[t] + m1.Gain(t) * last1;
            w1[t] = last1;
            col1[t] = last1 * m1.Norm(t);
        }
        if (to > pairs) {  // the last tick, without its held sample
            const int t = pairs;
            s0 = x0[2 * t] + h0;
            h0 = 0.5f * s0;
            v0[t] = h0;
            s1 = x1[2 * t] + h1;
            h1 = 0.5f * s1;
            v1[t] = h1;
            last0 = d0[t] + m0.Gain(t) * last0;
            w0[t] = last0;
            col0[t] = last0 * m0.Norm(t);
            last1 = d1[t] + m1.Gain(t) * last1;
            w1[t] = last1;
            col1[t] = last1 * m1.Norm(t);
        }
        from = to;
    }
    in.smooth[0] = s0;
    in.smooth[1] = s1;
    in.half[0] = h0;
    in.half[1] = h1;
    Advance(pre0, ticks);
    Advance(pre1, ticks);
    AdvanceOneBehind(line0, ticks);
    AdvanceOneBehind(line1, ticks);
}

// The same over one run for a loop that steps them beside later stages
// (FrontAndTiers): any ticks from..to-1 in tick order (operator()), or one
// whole vector step on one side of both colour lines' ends and before the
// last tick without its held sample (Step).
template <typename M>
struct FrontAlong {
    DelayLine* pre[2];
    DelayLine* line[2];
    const M* m[2];
    const float* x[2];
    float* v[2];
    const float* d[2];
    float* col[2];
    int pairs;     // the ticks followed by a held sample
    int first[2];  // ticks before each colour line's end
    float last[2], s[2], h[2];

    [[gnu::always_inline]] FrontAlong(ChannelState* const* channel, const RampedStages<M>* const* ramped,
                                      const SmootherInput& in, float (*out)[kMaxRunTicks], int ticks) {
        for (int c = 0; c < 2; ++c) {
            pre[c] = &channel[c]->preDelayLine;
            line[c] = &channel[c]->colorLine;
            m[c] = &ramped[c]->color;
            x[c] = in.x[c];
            v[c] = pre[c]->writePos;
            d[c] = pre[c]->readPos;
            col[c] = out[c];
            first[c] = TicksBeforeEnd(*line[c], ticks);
            last[c] = *line[c]->readPos;
            s[c] = in.smooth[c];
            h[c] = in.half[c];
        }
        pairs = in.pairs;
    }

    // Ticks from..to-1, both channels side by side; w0 and w1 give tick t's
    // place in each colour line.
    template <bool Held, typename Writes>
    [[gnu::always_inline]] void Ticks(const Writes& w0, const Writes& w1, int from, int to) {
        const M& m0 = *m[0];
        const M& m1 = *m[1];
        const float* __restrict x0 = x[0];
        const float* __restrict x1 = x[1];
        float* const v0 = v[0];
        float* const v1 = v[1];
        const float* const d0 = d[0];
        const float* const d1 = d[1];
        float* __restrict col0 = col[0];
        float* __restrict col1 = col[1];
        float last0 = last[0], last1 = last[1];
        float s0 = s[0], s1 = s[1];
        float h0 = h[0], h1 = h[1];
#pragma GCC unroll 2
        for (int t = from; t < to; ++t) {
            s0 = x0[2 * t] + h0;
            h0 = 0.5f * s0;
            v0[t] = h0;
            if (Held) {
                s0 = x0[2 * t + 1] + h0;
                h0 = 0.5f * s0;
            }
            s1 = x1[2 * t] + h1;
            h1 = 0.5f * s1;
            v1[t] = h1;
            if (Held) {
                s1 = x1[2 * t + 1] + h1;
                h1 = 0.5f * s1;
            }
            last0 = d0[t] + m0.Gain(t) * last0;
            w0[t] = last0;
            col0[t] = last0 * m0.Norm(t);
            last1 = d1[t] + m1.Gain(t) * last1;
            w1[t] = last1;
            col1[t] = last1 * m1.Norm(t);
        }
        last[0] = last0;
        last[1] = last1;
        s[0] = s0;
        s[1] = s1;
        h[0] = h0;
        h[1] = h1;
    }

    // Ticks from..to-1, in pieces on one side of both lines' ends.
    void operator()(int from, int to) {
        while (from < to) {
            const int end = SegmentEnd(first, from, to);
            const OneBehindWrites w0(*line[0], first[0], from), w1(*line[1], first[1], from);
            const int full = end < pairs ? end : pairs;
#if defined(__SSE2__)
            if (M::kConstant && full - from >= 4) {  // whole quads in vectors
                const int quads = (full - from) & ~3;
                BothChannels(&w0[from], &w1[from], from, quads);
                from += quads;
            }
#endif
            if (from < full) Ticks<true>(w0, w1, from, full);
            if (end > pairs && pairs >= from)  // the last tick, without its held sample
                Ticks<false>(w0, w1, pairs, pairs + 1);
            from = end;
        }
    }

    // 1 when the step from t is on one side of both colour lines' ends.
    bool OneSide(int t) const {
        const int to = t + kLaneTicks;
        return (to <= first[0] || t >= first[0]) && (to <= first[1] || t >= first[1]);
    }

    // The kLaneTicks ticks from t (t + kLaneTicks <= pairs).
    [[gnu::always_inline]] void Step(int t) {
        const int to = t + kLaneTicks;
        if (OneSide(t)) {
            const OneBehindWrites w0(*line[0], first[0], t), w1(*line[1], first[1], t);
#if defined(__SSE2__)
            if (M::kConstant) {
                BothChannels(&w0[t], &w1[t], t, kLaneTicks);
                return;
            }
#endif
            Ticks<true>(w0, w1, t, to);
        } else {
            (*this)(t, to);
        }
    }

#if defined(__SSE2__)
    // Both channels' chains (stored multipliers) in the lanes of one
    // vector, for Quad.
    struct Lanes {
        __m128 gain, norm0, norm1, halfOf, sm, hf, fed;
    };
    [[gnu::always_inline]] Lanes LoadLanes() const {
        return Lanes{pairs::Pair(m[0]->Gain(0), m[1]->Gain(0)), _mm_set1_ps(m[0]->Norm(0)), _mm_set1_ps(m[1]->Norm(0)),
                     _mm_set1_ps(0.5f), pairs::Pair(s[0], s[1]), pairs::Pair(h[0], h[1]),
                     pairs::Pair(last[0], last[1])};
    }
    [[gnu::always_inline]] void SaveLanes(const Lanes& l) {
        s[0] = pairs::Lane0(l.sm);
        s[1] = pairs::Lane1(l.sm);
        h[0] = pairs::Lane0(l.hf);
        h[1] = pairs::Lane1(l.hf);
        last[0] = pairs::Lane0(l.fed);
        last[1] = pairs::Lane1(l.fed);
    }

    // The four ticks from `at` of both channels, as Ticks computes each
    // (all followed by a held sample, on one side of both colour lines'
    // ends): the smoothers, their v into the pre-delay lines, then the same
    // ticks' d (a read may see those writes) through the colour filters,
    // whose writes go to w0 and w1.
    [[gnu::always_inline]] void Quad(Lanes& l, float* w0, float* w1, int at) const {
        __m128 samples[8], out[4], a, b;
        pairs::ToPairs(_mm_loadu_ps(x[0] + 2 * at), _mm_loadu_ps(x[1] + 2 * at), samples);
        pairs::ToPairs(_mm_loadu_ps(x[0] + 2 * at + 4), _mm_loadu_ps(x[1] + 2 * at + 4), samples + 4);
        for (int k = 0; k < 4; ++k) {
            l.sm = _mm_add_ps(samples[2 * k], l.hf);
            l.hf = _mm_mul_ps(l.halfOf, l.sm);
            out[k] = l.hf;
            l.sm = _mm_add_ps(samples[2 * k + 1], l.hf);
            l.hf = _mm_mul_ps(l.halfOf, l.sm);
        }
        pairs::FromPairs(out, &a, &b);
        _mm_storeu_ps(v[0] + at, a);
        _mm_storeu_ps(v[1] + at, b);
        __m128 delayed[4];
        pairs::ToPairs(_mm_loadu_ps(d[0] + at), _mm_loadu_ps(d[1] + at), delayed);
        for (int k = 0; k < 4; ++k) {
            l.fed = _mm_add_ps(delayed[k], _mm_mul_ps(l.gain, l.fed));
            out[k] = l.fed;
        }
        pairs::FromPairs(out, &a, &b);
        _mm_storeu_ps(w0, a);
        _mm_storeu_ps(w1, b);
        _mm_storeu_ps(col[0] + at, _mm_mul_ps(a, l.norm0));
        _mm_storeu_ps(col[1] + at, _mm_mul_ps(b, l.norm1));
    }

    // The n ticks from t (a multiple of four) in quads, the colour filters'
    // writes from w0 and w1.
    [[gnu::always_inline]] void BothChannels(float* w0, float* w1, int t, int n) {
        Lanes l = LoadLanes();
        for (int q = 0; q < n; q += 4) Quad(l, w0 + q, w1 + q, t + q);
        SaveLanes(l);
    }
#endif

    void Finish(SmootherInput& in, int ticks) {
        for (int c = 0; c < 2; ++c) {
            in.smooth[c] = s[c];
            in.half[c] = h[c];
            Advance(*pre[c], ticks);
            AdvanceOneBehind(*line[c], ticks);
        }
    }
};

// Both channels' decay combs with a delay of one sample (Comb, output
// stored).
template <typename M>
inline void DecayPair(ChannelState* const* channel, const RampedStages<M>* const* ramped, float (*x)[kMaxRunTicks],
                      float (*y)[kMaxRunTicks], int ticks) {
    DelayLine& line0 = channel[0]->decayComb;
    DelayLine& line1 = channel[1]->decayComb;
    const M& m0 = ramped[0]->decay;
    const M& m1 = ramped[1]->decay;
    const float* __restrict x0 = x[0];
    const float* __restrict x1 = x[1];
    float* __restrict y0 = y[0];
    float* __restrict y1 = y[1];
    const int first[2] = {TicksBeforeEnd(line0, ticks), TicksBeforeEnd(line1, ticks)};
    float fed0 = *line0.readPos, fed1 = *line1.readPos;
    float s0 = line0.state, s1 = line1.state;
    for (int from = 0; from < ticks;) {
        const int to = SegmentEnd(first, from, ticks);
        const OneBehindWrites w0(line0, first[0], from), w1(line1, first[1], from);
#pragma GCC unroll 4
        for (int t = from; t < to; ++t) {
            const float u0 = x0[t] + m0.Gain(t) * fed0;
            y0[t] = u0;
            s0 = u0 + m0.Coef(t) * s0;
            fed0 = s0 * m0.Norm(t);
            w0[t] = fed0;
            const float u1 = x1[t] + m1.Gain(t) * fed1;
            y1[t] = u1;
            s1 = u1 + m1.Coef(t) * s1;
            fed1 = s1 * m1.Norm(t);
            w1[t] = fed1;
        }
        from = to;
    }
    line0.state = s0;
    line1.state = s1;
    AdvanceOneBehind(line0, ticks);
    AdvanceOneBehind(line1, ticks);
}

// Both channels' decay combs with a delay of one sample stepped along with
// the second tier that feeds them (FusedTiers' `after`; in FrontAndTiers,
// two steps behind it): each channel's ticks as DecayPair steps them, in
// pieces of one vector step, so that the tier's recursions (or the front's
// chains) and the decay combs' overlap.
template <typename M>
struct DecayAlong {
    DelayLine* line[2];
    const M* m[2];
    const float* x[2];
    float* y[2];
    int first[2];  // ticks before each line's end
    float fed[2], s[2];

    [[gnu::always_inline]] DecayAlong(ChannelState* const* channel, const RampedStages<M>* const* ramped,
                                      float (*in)[kMaxRunTicks], float (*out)[kMaxRunTicks], int ticks) {
        for (int c = 0; c < 2; ++c) {
            line[c] = &channel[c]->decayComb;
            m[c] = &ramped[c]->decay;
            x[c] = in[c];
            y[c] = out[c];
            first[c] = TicksBeforeEnd(*line[c], ticks);
            fed[c] = *line[c]->readPos;
            s[c] = line[c]->state;
        }
    }
    // On one side of the line's end over ticks from..to-1.
    bool OneSide(int c, int from, int to) const { return to <= first[c] || from >= first[c]; }

    [[gnu::always_inline]] void operator()(int c, int from, int to) {
#if defined(__SSE2__)
        // A whole step of both channels, each on one side of its line's end:
        // channel 0's waits for channel 1's (the tier's loop steps channel 1
        // right after), then both run in the lanes of one vector.
        if (M::kConstant && to - from == kLaneTicks && OneSide(0, from, to) && OneSide(1, from, to)) {
            if (c == 1) BothChannels(from, kLaneTicks);
            return;
        }
#endif
        Ticks(c, from, to);
    }

    // Ticks from..to-1 of channel c alone.
    [[gnu::noinline]] void Ticks(int c, int from, int to) {
        const M& mc = *m[c];
        const float* __restrict xc = x[c];
        float* __restrict yc = y[c];
        float fd = fed[c], st = s[c];
        DelayLine& l = *line[c];
        const int end = first[c];
        auto step = [&](int t) {
            const float u = xc[t] + mc.Gain(t) * fd;
            yc[t] = u;
            st = u + mc.Coef(t) * st;
            fd = st * mc.Norm(t);
            return fd;
        };
        if (to - from == kLaneTicks && (to <= end || from >= end)) {  // a whole step on one side of the end
            float* __restrict w = to <= end ? l.writePos + from : l.start + (from - end);
#pragma GCC unroll 8
            for (int t = 0; t < kLaneTicks; ++t) w[t] = step(from + t);
        } else {
            for (int t = from; t < to; ++t) *(t < end ? l.writePos + t : l.start + (t - end)) = step(t);
        }
        fed[c] = fd;
        s[c] = st;
    }
#if defined(__SSE2__)
    // Both channels' chains (stored multipliers) in the lanes of one
    // vector, for Quad.
    struct Lanes {
        __m128 gain, coef, norm, fd, st;
    };
    [[gnu::always_inline]] Lanes LoadLanes() const {
        return Lanes{pairs::Pair(m[0]->Gain(0), m[1]->Gain(0)), pairs::Pair(m[0]->Coef(0), m[1]->Coef(0)),
                     pairs::Pair(m[0]->Norm(0), m[1]->Norm(0)), pairs::Pair(fed[0], fed[1]), pairs::Pair(s[0], s[1])};
    }
    [[gnu::always_inline]] void SaveLanes(const Lanes& l) {
        fed[0] = pairs::Lane0(l.fd);
        fed[1] = pairs::Lane1(l.fd);
        s[0] = pairs::Lane0(l.st);
        s[1] = pairs::Lane1(l.st);
    }
    // Where each channel's write of tick `from` goes (on one side of its
    // line's end).
    [[gnu::always_inline]] float* Writes(int c, int from) const {
        return from < first[c] ? line[c]->writePos + from : line[c]->start + (from - first[c]);
    }

    // The four ticks from `at` of both channels, as the scalar steps
    // compute each: u = x + g fed, s = u + coef s, fed = s norm; the lines'
    // writes go to w0 and w1.
    [[gnu::always_inline]] void Quad(Lanes& l, float* w0, float* w1, int at) const {
        __m128 in[4], u[4], fedOut[4];
        pairs::ToPairs(_mm_loadu_ps(x[0] + at), _mm_loadu_ps(x[1] + at), in);
        for (int k = 0; k < 4; ++k) {
            u[k] = _mm_add_ps(in[k], _mm_mul_ps(l.gain, l.fd));
            l.st = _mm_add_ps(u[k], _mm_mul_ps(l.coef, l.st));
            l.fd = _mm_mul_ps(l.st, l.norm);
            fedOut[k] = l.fd;
        }
        __m128 a, b;
        pairs::FromPairs(u, &a, &b);
        _mm_storeu_ps(y[0] + at, a);
        _mm_storeu_ps(y[1] + at, b);
        pairs::FromPairs(fedOut, &a, &b);
        _mm_storeu_ps(w0, a);
        _mm_storeu_ps(w1, b);
    }

    // The n ticks from `from` (a multiple of four, each channel's on one
    // side of its line's end) in quads.
    [[gnu::always_inline]] void BothChannels(int from, int n) {
        Lanes l = LoadLanes();
        float* const w0 = Writes(0, from);
        float* const w1 = Writes(1, from);
        for (int q = 0; q < n; q += 4) Quad(l, w0 + q, w1 + q, from + q);
        SaveLanes(l);
    }
#endif

    void Finish(int ticks) {
        for (int c = 0; c < 2; ++c) {
            line[c]->state = s[c];
            AdvanceOneBehind(*line[c], ticks);
        }
    }
};

// Both channels' diffusers in one fused loop where both plans run them so
// with the same number of diffusers and the same kind of lane group, with
// `after` stepped along; 0 (nothing run) otherwise.
template <typename After>
inline bool DiffuserPair(ChannelState* const* channel, NetworkPlan* const* plan, SectionChains* const* chains,
                         float (*y)[kMaxRunTicks], int ticks, After& after) {
    const int count = plan[0]->actives;
    if (!plan[0]->fuseDiffusers || !plan[1]->fuseDiffusers || plan[1]->actives != count || plan[0]->diffusersInLoop < 0 ||
        plan[1]->diffusersInLoop < 0)
        return false;
    DelayLine* active[2][kDiffusers];
    float* activeInput[2][kDiffusers];
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < count; ++k) {
            active[c][k] = &channel[c]->diffuser[plan[c]->active[k]];
            activeInput[c][k] = ChainInput(*plan[c], chains[c], kPlanFirstDiffuser + plan[c]->active[k]);
        }
    }
    DelayLine* const* stages[2] = {active[0], active[1]};
    float* const* values[2] = {activeInput[0], activeInput[1]};
    PlanGroup* own[2] = {&plan[0]->group[plan[0]->diffusersInLoop], &plan[1]->group[plan[1]->diffusersInLoop]};
    float* out[2] = {y[0], y[1]};
    switch (count) {
    case 1: return RunFusedDiffuserPair<1>(channel, chains, stages, values, own, out, ticks, after);
    case 2: return RunFusedDiffuserPair<2>(channel, chains, stages, values, own, out, ticks, after);
    case 3: return RunFusedDiffuserPair<3>(channel, chains, stages, values, own, out, ticks, after);
    case 4: return RunFusedDiffuserPair<4>(channel, chains, stages, values, own, out, ticks, after);
    default: return false;
    }
}

// The front's whole step from tf (FrontAlong::Step) and the decay combs'
// whole step from td (both channels), their quads taken in turns, so that
// the front's chains and the decay combs' wait side by side; between(q)
// after quad q (work that fills the chains' waits).
template <typename M, typename Between>
[[gnu::always_inline]] inline void FrontBesideDecay(FrontAlong<M>& front, DecayAlong<M>& decay, int tf, int td,
                                                    Between& between) {
#if defined(__SSE2__)
    if (M::kConstant && front.OneSide(tf) && decay.OneSide(0, td, td + kLaneTicks) &&
        decay.OneSide(1, td, td + kLaneTicks)) {
        const OneBehindWrites f0(*front.line[0], front.first[0], tf), f1(*front.line[1], front.first[1], tf);
        float* const d0 = decay.Writes(0, td);
        float* const d1 = decay.Writes(1, td);
        typename FrontAlong<M>::Lanes fl = front.LoadLanes();
        typename DecayAlong<M>::Lanes dl = decay.LoadLanes();
        for (int q = 0; q < kLaneTicks; q += 4) {
            front.Quad(fl, &f0[tf + q], &f1[tf + q], tf + q);
            decay.Quad(dl, d0 + q, d1 + q, td + q);
            between(q / 4);
        }
        front.SaveLanes(fl);
        decay.SaveLanes(dl);
        return;
    }
#endif
    front.Step(tf);
    for (int c = 0; c < 2; ++c) decay(c, td, td + kLaneTicks);
    for (int q = 0; q < kLaneTicks; q += 4) between(q / 4);
}

// Both channels' fronts and tiers in one pass over the run's vector steps:
// the input smoothers with the colour filters (FrontAlong), the first tier,
// the second with the decay combs (TierSteps, DecayAlong), so that the
// processor overlaps the front's chains with the tiers' instead of running
// two serial loops one after the other. Each stage keeps its own tick
// order, and a step reads only what earlier stages wrote in the same or
// earlier steps, so the values are those of FrontPair and the fused tiers
// one after the other, to the bit. The tiers run one step behind the front,
// so that a step's tier loads find the front's stores done, and the decay
// combs two steps behind, in turns with the front (FrontBesideDecay), so that
// their chains and the front's wait side by side. For plans where
// OneFrontAndTiersPass says so.
template <typename M>
inline void FrontAndTiers(ChannelState* const* channel, const RampedStages<M>* const* ramped,
                          NetworkPlan* const* plan, SectionChains* const* chains, SmootherInput& smoother,
                          float (*col)[kMaxRunTicks], float (*early)[kMaxRunTicks], float (*decayIn)[kMaxRunTicks],
                          float (*y)[kMaxRunTicks], int ticks) {
    // With four lanes the first tier steps its own chains; with eight, the
    // diffusers' group takes them (GroupChains).
    constexpr bool kFirstChains = kLanes == 4;
    constexpr int kSecondTier = kReflectionCombs - kFirstTierCombs;
    FrontAlong<M> front(channel, ramped, smoother, col, ticks);

    DelayLine* firstCombs[2] = {channel[0]->refComb, channel[1]->refComb};
    float (*firstRows[2])[kMaxRunTicks] = {chains[0]->scratch, chains[1]->scratch};
    PlanGroup* firstGroups[2] = {nullptr, nullptr};
    for (int c = 0; c < 2 && kFirstChains; ++c) firstGroups[c] = &plan[c]->group[plan[c]->firstInLoop];
    const float firstTail[2] = {channel[0]->colorDirectGain, channel[1]->colorDirectGain};
    const float* colIn[2] = {col[0], col[1]};
    float* earlyOut[2] = {early[0], early[1]};
    TierSteps<2, kFirstTierCombs, false, kFirstChains> first(firstCombs, firstRows, firstGroups, firstTail, colIn,
                                                             earlyOut, ticks);

    DelayLine* secondCombs[2] = {channel[0]->refComb + kFirstTierCombs, channel[1]->refComb + kFirstTierCombs};
    PlanGroup* secondGroups[2] = {&plan[0]->group[plan[0]->secondInLoop], &plan[1]->group[plan[1]->secondInLoop]};
    const float secondTail[2] = {channel[0]->earlyDirectGain, channel[1]->earlyDirectGain};
    const float* earlyIn[2] = {early[0], early[1]};
    float* decayOut[2] = {decayIn[0], decayIn[1]};
    TierSteps<2, kSecondTier, true, true> second(secondCombs, nullptr, secondGroups, secondTail, earlyIn, decayOut,
                                                 ticks);
    DecayAlong<M> decay(channel, ramped, decayIn, y, ticks);

    // Whole steps, all before the last tick without its held sample (at
    // least one: the run has kMinRunTicks ticks or more).
    const int steps = (ticks < front.pairs ? ticks : front.pairs) / kLaneTicks;
    auto tiers = [&](int j) {
        const int t = j * kLaneTicks;
        for (int c = 0; c < 2; ++c) first.Step(c, t);
        for (int c = 0; c < 2; ++c) second.Step(c, t);
    };
    auto decaySteps = [&](int j) {
        const int t = j * kLaneTicks;
        for (int c = 0; c < 2; ++c) decay(c, t, t + kLaneTicks);
    };
    front.Step(0);
    if (steps > 1) front.Step(kLaneTicks);
    tiers(0);
    for (int j = 2; j < steps; ++j) {
        const int t = (j - 1) * kLaneTicks;
        // With two quads to a step, the first tier after the first quad and
        // the second after the second, so that the tiers' work fills the
        // chains' waits; with one, the tiers after it (on the baseline, the
        // tiers inside the quads' loop cost more).
        auto between = [&](int quad) {
            if (kLaneTicks / 4 == 1) return;
            if (quad == 0)
                for (int c = 0; c < 2; ++c) first.Step(c, t);
            else
                for (int c = 0; c < 2; ++c) second.Step(c, t);
        };
        FrontBesideDecay(front, decay, j * kLaneTicks, (j - 2) * kLaneTicks, between);
        if (kLaneTicks / 4 == 1) tiers(j - 1);
    }
    if (steps > 1) {
        decaySteps(steps - 2);
        tiers(steps - 1);
    }
    decaySteps(steps - 1);

    // The ticks after the last whole step, stage after stage.
    const int from = steps * kLaneTicks;
    front(from, ticks);
    for (int c = 0; c < 2; ++c) first.Rest(c, from, ticks);
    for (int c = 0; c < 2; ++c) {
        second.Rest(c, from, ticks);
        if (from < ticks) decay(c, from, ticks);
    }
    front.Finish(smoother, ticks);
    decay.Finish(ticks);
}

// 1 when both channels' fronts and tiers can run in one pass
// (FrontAndTiers): a long run on the stored values, the input smoothers in
// the loop of one-sample colour filters (FrontFuses), both tiers fused in
// both plans, the second stepping its own chains and the first doing so
// exactly where vectors hold four lanes, and one-sample decay combs.
template <typename M>
inline bool OneFrontAndTiersPass(NetworkPlan* const* plan, bool smoother, bool decaysOneBehind, int ticks) {
    if (!M::kConstant || kLanes == 1 || !smoother || !decaysOneBehind || ticks < kMinRunTicks) return false;
    for (int c = 0; c < 2; ++c) {
        const NetworkPlan& p = *plan[c];
        if (!p.fuseFirst || (p.firstInLoop >= 0) != (kLanes == 4) || !p.fuseSecond || p.secondInLoop < 0)
            return false;
    }
    return true;
}

}  // namespace network

// Both channels' networks over `ticks` ticks (as RunNetwork runs each).
// With `smoother` (where FrontFuses), the input smoothers run in the colour
// filters' loop (FrontPair) and write v into the pre-delay lines; otherwise
// v is the run's input. Where the diffusers' loop runs both channels, it
// also steps `after` (if any) along: after(c, from, to) once channel c's y
// is final over ticks from..to-1 (a stage fed by y); returns 1 when it did.
template <typename M, typename After>
bool RunNetworkPair(ChannelState* const* channel, const RampedStages<M>* const* ramped, NetworkPlan* const* plan,
                    SectionChains* const* chains, network::SmootherInput* smoother, float* const* v,
                    float (*y)[kMaxRunTicks], int ticks, After* after) {
    using namespace network;
    float delayed[2][kMaxRunTicks];
    float col[2][kMaxRunTicks];
    float early[2][kMaxRunTicks];
    float decayIn[2][kMaxRunTicks];
    float scratch[kMaxRunTicks];

    const bool decaysOneBehind = OneBehind(channel[0]->decayComb) && OneBehind(channel[1]->decayComb) &&
                                 !plan[0]->chain[kPlanDecayStage] && !plan[1]->chain[kPlanDecayStage];
    if (OneFrontAndTiersPass<M>(plan, smoother != nullptr, decaysOneBehind, ticks)) {
        FrontAndTiers(channel, ramped, plan, chains, *smoother, col, early, decayIn, y, ticks);
        NIMBO_MARK(kMarkDecay);  // (the pass counts as the decay comb's)
    } else {
        if (smoother) {
            FrontPair(channel, ramped, *smoother, col, ticks);
        } else {
            const float* d[2];
            for (int k = 0; k < 2; ++k) d[k] = PreDelayStage(channel[k]->preDelayLine, v[k], delayed[k], ticks);
            NIMBO_MARK(kMarkPreDelay);
            if (OneBehind(channel[0]->colorLine) && OneBehind(channel[1]->colorLine))
                ColourPair(channel, ramped, d, col, ticks);
            else
                for (int k = 0; k < 2; ++k)
                    Colour(channel[k]->colorLine, ramped[k]->color, d[k], col[k], scratch, ticks);
        }
        NIMBO_MARK(kMarkColour);
        const float* colIn[2] = {col[0], col[1]};
        float* earlyOut[2] = {early[0], early[1]};
        if (M::kConstant && plan[0]->fuseFirst && plan[1]->fuseFirst && plan[0]->firstInLoop >= 0 &&
            plan[1]->firstInLoop >= 0) {
            DelayLine* combs[2] = {channel[0]->refComb, channel[1]->refComb};
            PlanGroup* groups[2] = {&plan[0]->group[plan[0]->firstInLoop], &plan[1]->group[plan[1]->firstInLoop]};
            const float tail[2] = {channel[0]->colorDirectGain, channel[1]->colorDirectGain};
            NothingAfter nothing;
            FusedTiers<2, kFirstTierCombs, false, true>(combs, nullptr, groups, tail, colIn, earlyOut, ticks, nothing);
        } else {
            for (int k = 0; k < 2; ++k)
                FirstTier(channel[k], *ramped[k], plan[k], chains[k], col[k], early[k], scratch, ticks);
        }
        NIMBO_MARK(kMarkFirstTier);
        const float* earlyIn[2] = {early[0], early[1]};
        float* decayOut[2] = {decayIn[0], decayIn[1]};
        bool decayDone = false;
        if (plan[0]->fuseSecond && plan[1]->fuseSecond && plan[0]->secondInLoop >= 0 && plan[1]->secondInLoop >= 0) {
            DelayLine* combs[2] = {channel[0]->refComb + kFirstTierCombs, channel[1]->refComb + kFirstTierCombs};
            PlanGroup* groups[2] = {&plan[0]->group[plan[0]->secondInLoop], &plan[1]->group[plan[1]->secondInLoop]};
            const float tail[2] = {channel[0]->earlyDirectGain, channel[1]->earlyDirectGain};
            constexpr int kSecondTier = kReflectionCombs - kFirstTierCombs;
            if (decaysOneBehind && ticks >= kMinRunTicks) {  // (in short runs, stepping apart costs less)
                DecayAlong<M> decay(channel, ramped, decayIn, y, ticks);
                FusedTiers<2, kSecondTier, true, true>(combs, nullptr, groups, tail, earlyIn, decayOut, ticks, decay);
                decay.Finish(ticks);
                decayDone = true;
            } else {
                NothingAfter nothing;
                FusedTiers<2, kSecondTier, true, true>(combs, nullptr, groups, tail, earlyIn, decayOut, ticks, nothing);
            }
        } else {
            for (int k = 0; k < 2; ++k)
                SecondTier(channel[k], plan[k], chains[k], early[k], decayIn[k], scratch, ticks);
        }
        NIMBO_MARK(kMarkSecondTier);
        if (decayDone) {
        } else if (decaysOneBehind)
            DecayPair(channel, ramped, decayIn, y, ticks);
        else
            for (int k = 0; k < 2; ++k)
                Comb<false>(channel[k]->decayComb, ramped[k]->decay, decayIn[k], y[k], scratch, ticks,
                            ChainInput(*plan[k], chains[k], kPlanDecayStage));
        NIMBO_MARK(kMarkDecay);
    }
    NothingAfter nothing;
    const bool fused = after ? DiffuserPair(channel, plan, chains, y, ticks, *after)
                             : DiffuserPair(channel, plan, chains, y, ticks, nothing);
    if (!fused)
        for (int k = 0; k < 2; ++k) Diffusers(channel[k], plan[k], chains[k], y[k], ticks);
    NIMBO_MARK(kMarkDiffusers);
    for (int k = 0; k < 2; ++k) RunChains(channel[k], plan[k], chains[k], ticks);
    NIMBO_MARK(kMarkChains);
    return fused && after;
}

}  // namespace
