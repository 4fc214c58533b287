// A straightforward model of the reverb for the tests: one tick at a time,
// sample indices with modulo wrap, every value formed in the order the sound
// is defined in. It shares no code with engine/, so a rendered block can be
// compared against it sample for sample.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>
#include "engine/preset_record.h"

namespace reference {

// Models the reverb with ring buffers, forming values in a fixed order because float rounding
// depends on it. Configure must come first, as it sizes the lines and an empty line cannot wrap
// its indices. Clear and SetRecord mark the record as changed; the next Process captures the old
// multipliers, updates the channels and fades over up to 48 samples. ProcessChannel smooths the
// input, runs Tick on every second sample and holds its result for two. kGuard makes a zero
// slightly non-zero and vanishes in ordinary sums.
const float kGuard = 1e-30f;

struct Line {
    std::vector<float> samples;
    int writeIndex = 0;
    int readIndex = 0;
    float gain = 0, coef = 0, state = 0, norm = 0;

    int Length() const { return static_cast<int>(samples.size()); }
    float Read() const { return samples[readIndex]; }
    void Write(float value) { samples[writeIndex] = value; }
    void Step() {
        readIndex = (readIndex + 1) % Length();
        writeIndex = (writeIndex + 1) % Length();
    }
};

struct Channel {
    Line preDelay, decay, color, ref[10], diffuser[4];
    float dry = 0, wet = 0, colorDirect = 0, earlyDirect = 0;
    float heldWet = 0, inputSmooth = 0, outputSmooth = 0;
    int phase = 0;
};

// The sixteen ramped values, in the order: dry, wet, colour gain, colour
// norm, (gain, coef, norm) of REF 1..3, of the decay comb.
struct Values {
    float v[16];
};

// The order is a contract with Tick, which gets these values from index 2 on: its m[0] is v[2],
// the colour gain, and its m[11] is v[13], the decay gain.
inline Values Capture(const Channel& c) {
    Values out;
    int k = 0;
    out.v[k++] = c.dry;
    out.v[k++] = c.wet;
    out.v[k++] = c.color.gain;
    out.v[k++] = c.color.coef;
    for (int i = 0; i < 3; ++i) {
        out.v[k++] = c.ref[i].gain;
        out.v[k++] = c.ref[i].coef;
        out.v[k++] = c.ref[i].norm;
    }
    out.v[k++] = c.decay.gain;
    out.v[k++] = c.decay.coef;
    out.v[k++] = c.decay.norm;
    return out;
}

inline float Magnitude(float x) { return x + kGuard >= 0 ? x + kGuard : kGuard - x; }

inline int64_t Samples(float halfRate, float seconds) {
    // Truncated, not rounded: 22050 x 0.0003 = 6.615 gives 6.
    return static_cast<int64_t>(static_cast<double>(halfRate) * static_cast<double>(seconds));
}

// Read index for a delay: outside 0..length-1 means the full length.
inline int PlacedIndex(const Line& line, int64_t delay) {
    int64_t back = (delay < 0 || delay >= line.Length()) ? line.Length() : delay;
    // Adding the length avoids a negative index: write index 5, delay 20, length 100 gives 85.
    // Delay 0 and the full length both land on the write index, so the stage's order of reading
    // and writing decides which one it gets.
    return static_cast<int>(((line.writeIndex - back) % line.Length() + line.Length()) % line.Length());
}

inline void PlaceWithRamp(Line& line, int64_t delay) {
    int placed = PlacedIndex(line, delay);
    if (placed == line.readIndex) return;
    // Both ends are read before the loop can overwrite them. From a = 1 to b = 0 the ten samples
    // run 1, 0.9 down to 0.1, so the output continues from the old value instead of jumping.
    float a = line.samples[line.readIndex];
    float b = line.samples[(placed + 16) % line.Length()];
    float step = (b - a) * 0.1f;
    for (int i = 0; i < 10; ++i) line.samples[(placed + i) % line.Length()] = a + static_cast<float>(i) * step;
    line.readIndex = placed;
}

inline void SetComb(Line& line, float feedback, float freqResp) {
    line.gain = feedback + kGuard;
    line.coef = freqResp + kGuard;
    // Offsets the filter's build-up: with 0.5, a constant 1 settles at a state of 2, which is
    // stored as 1.
    line.norm = 1.0f - Magnitude(freqResp);
}

inline void Update(Channel& c, const ChannelParams& p, float h) {
    PlaceWithRamp(c.preDelay, Samples(h, p.preDelay));
    PlaceWithRamp(c.color, static_cast<int64_t>(p.colorDelay));
    c.color.gain = p.colorCoef + kGuard;
    c.color.coef = 1.0f - Magnitude(p.colorCoef);
    // Combs read before they write, so a delay of 0 would mean the whole line; the added tick
    // turns 0 seconds into 1 tick.
    PlaceWithRamp(c.decay, Samples(h, p.decayDelay) + 1);
    SetComb(c.decay, p.decayFeedback, p.decayFreqResp);
    for (int i = 0; i < 10; ++i) {
        PlaceWithRamp(c.ref[i], Samples(h, p.refDelay[i]) + 1);
        SetComb(c.ref[i], p.refFeedback[i], p.refFreqResp[i]);
    }
    for (int i = 0; i < 4; ++i) {
        Line& d = c.diffuser[i];
        d.readIndex = PlacedIndex(d, Samples(h, p.diffuseDelay[i]));
        // Left without the guard, which would make a zero gain non-zero and stop Tick from
        // skipping the diffuser.
        d.gain = p.diffuseGain[i];
        d.coef = p.diffuseDamp[i] + kGuard;
        d.norm = 1.0f / (1.0f + Magnitude(p.diffuseDamp[i]));
    }
    c.dry = p.dryLevel + kGuard;
    c.wet = p.wetLevel * p.wetTrim + kGuard;
    c.colorDirect = p.colorDirect + kGuard;
    c.earlyDirect = p.earlyDirect + kGuard;
}

inline float CombTick(Line& line, float x, float gain, float coef, float norm) {
    float u = x + gain * line.Read();
    line.state = u + coef * line.state;
    line.Write(line.state * norm);
    line.Step();
    // The output is taken before the filter, so only the repeats fed back through the line are
    // filtered.
    return u;
}

// One tick; m holds the fourteen rampable multipliers (Values without dry, wet).
inline float Tick(Channel& c, float v, const float* m) {
    c.preDelay.Write(v);
    float d = c.preDelay.Read();
    c.preDelay.Step();

    float w = d + m[0] * c.color.Read();
    c.color.Write(w);
    c.color.Step();
    float col = w * m[1];

    float u1 = CombTick(c.ref[0], col, m[2], m[3], m[4]);
    float u2 = CombTick(c.ref[1], col, m[5], m[6], m[7]);
    float u3 = CombTick(c.ref[2], col, m[8], m[9], m[10]);
    float e = u1 + u2 + u3 + c.colorDirect * col;
    float dsum = e;
    // These seven use their stored multipliers, so a record change reaches them at once instead of
    // fading.
    for (int i = 3; i < 10; ++i) dsum = dsum + CombTick(c.ref[i], e, c.ref[i].gain, c.ref[i].coef, c.ref[i].norm);
    dsum = dsum + c.earlyDirect * e;
    float y = CombTick(c.decay, dsum, m[11], m[12], m[13]);

    for (Line& s : c.diffuser) {
        uint32_t bits;
        std::memcpy(&bits, &s.gain, 4);
        // The test is on bits, so -0 still runs. A skipped diffuser keeps its samples, state and
        // indices.
        if (bits == 0) continue;
        float t = y + s.gain * s.Read();
        s.state = (t + s.coef * s.state) * s.norm;
        s.Write(s.state);
        // With delay 0 this reads the value just written, while the read for t got the oldest one;
        // otherwise both reads agree.
        y = s.Read() - s.gain * t;
        s.Step();
    }
    return y;
}

struct Reverb {
    float halfRate = 22050.0f;
    Channel channel[2];
    PresetRecord record{};
    bool recordChanged = false;
};

inline void Configure(Reverb& r, float sampleRate, const PresetRecord& record) {
    r.halfRate = sampleRate * 0.5f;
    int second = static_cast<int>(r.halfRate) + 2;
    int half = static_cast<int>(r.halfRate * 0.5f) + 2;
    for (int k = 0; k < 2; ++k) {
        Channel& c = r.channel[k];
        c = Channel();
        c.preDelay.samples.assign(second, 0.0f);
        // The right line is one sample shorter, yet 1 s at 44100 Hz gives 22051 ticks on both
        // sides: on the right that is the full length.
        c.decay.samples.assign(k == 0 ? second : second - 1, 0.0f);
        c.color.samples.assign(1002, 0.0f);
        for (int i = 0; i < 10; ++i) c.ref[i].samples.assign(i < 3 ? second : half, 0.0f);
        for (Line& d : c.diffuser) d.samples.assign(half, 0.0f);
        c.decay.state = kGuard;
        for (Line& l : c.ref) l.state = kGuard;
        for (Line& l : c.diffuser) l.state = kGuard;
    }
    r.record = record;
    Update(r.channel[0], record.left, r.halfRate);
    Update(r.channel[1], record.right, r.halfRate);
}

// Indices, multipliers and comb states are kept, while diffuser states go back to the guard.
inline void Clear(Reverb& r) {
    for (Channel& c : r.channel) {
        c.heldWet = kGuard;
        c.phase = 0;
        c.inputSmooth = kGuard;
        c.outputSmooth = kGuard;
        for (Line* l : {&c.preDelay, &c.decay, &c.color}) l->samples.assign(l->samples.size(), 0.0f);
        for (Line& l : c.ref) l.samples.assign(l.samples.size(), 0.0f);
        for (Line& l : c.diffuser) {
            l.samples.assign(l.samples.size(), 0.0f);
            l.state = kGuard;
        }
    }
    r.recordChanged = true;
}

inline void SetRecord(Reverb& r, const PresetRecord& record) {
    r.record = record;
    r.recordChanged = true;
}

inline void ProcessChannel(Channel& c, const Values* old, const float* in, float* out, int n, bool accumulate) {
    Values now = Capture(c);
    for (int j = 0; j < n; ++j) {
        float m[16];
        for (int i = 0; i < 16; ++i) {
            if (old && j < 48) {
                float step = (now.v[i] - old->v[i]) * 0.020833334f;
                // A fade from 0 to 0.48 gives 0.01 at the first sample and reaches the target at
                // the 48th. The fade does not continue into the next call, so a shorter call cuts
                // it off.
                m[i] = old->v[i] + static_cast<float>(j + 1) * step;
            } else {
                m[i] = now.v[i];
            }
        }
        float x = in[j] + kGuard;
        c.inputSmooth = x + 0.5f * c.inputSmooth;
        float v = 0.5f * c.inputSmooth;
        float held;
        // The phase outlives the call, so odd call sizes keep the two-sample rhythm.
        if (c.phase == 0) {
            c.phase = 1;
            held = Tick(c, v, m + 2) * m[1];
            c.heldWet = held;
        } else {
            c.phase = 0;
            held = c.heldWet;
        }
        c.outputSmooth = held + 0.5f * c.outputSmooth;
        float result = x * m[0] + 0.5f * c.outputSmooth;
        out[j] = accumulate ? out[j] + result : result;
    }
}

// One process call of a stereo, two-channel reverb.
inline void Process(Reverb& r, const float* inL, const float* inR, float* outL, float* outR, int n, bool accumulate) {
    // Taken before Update overwrites them, or the fade would have no starting point.
    Values old[2] = {Capture(r.channel[0]), Capture(r.channel[1])};
    bool ramp = r.recordChanged;
    if (ramp) {
        Update(r.channel[0], r.record.left, r.halfRate);
        Update(r.channel[1], r.record.right, r.halfRate);
        r.recordChanged = false;
    }
    ProcessChannel(r.channel[0], ramp ? &old[0] : nullptr, inL, outL, n, accumulate);
    // Without a right input the right output stays untouched, though a changed record has already
    // been applied to that channel.
    if (inR) ProcessChannel(r.channel[1], ramp ? &old[1] : nullptr, inR, outR, n, accumulate);
}

}  // namespace reference
