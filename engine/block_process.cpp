// The block process: the Engine lock protocol around a block, the 48-sample
// ramp of the sixteen audible values after a coefficient update, the
// half-rate framing of the network (input smoother, 2:1 decimation,
// sample-and-hold, output smoother), the dry path, and the cutting of each
// block into stretches inside which no line position reaches its end.
#include "engine/block_process.h"
#include <algorithm>
#include "bank/engine.h"
#include "engine/coefficients.h"
#include "engine/network.h"
#include "engine/output_guard.h"

namespace {

enum {
    kRampLength = 48,
    kRampValues = 16,
};

// The sixteen values that are ramped, in table order.
enum RampValue {
    kDry,
    kWet,
    kColorGain,
    kColorNorm,
    kRefFirst,                                   // gain, coef, norm of REF 1, then REF 2, REF 3
    kDecayFirst = kRefFirst + 3 * kFirstTierCombs,  // gain, coef, norm of the decay comb
};
static_assert(kDecayFirst + 3 == kRampValues, "sixteen ramped values");

void CaptureValues(const ChannelState& channel, float values[kRampValues]) {
    values[kDry] = channel.dryGain;
    values[kWet] = channel.wetGain;
    values[kColorGain] = channel.colorLine.gain;
    values[kColorNorm] = channel.colorLine.coef;
    for (int i = 0; i < kFirstTierCombs; ++i) {
        values[kRefFirst + 3 * i] = channel.refComb[i].gain;
        values[kRefFirst + 3 * i + 1] = channel.refComb[i].coef;
        values[kRefFirst + 3 * i + 2] = channel.refComb[i].norm;
    }
    values[kDecayFirst] = channel.decayComb.gain;
    values[kDecayFirst + 1] = channel.decayComb.coef;
    values[kDecayFirst + 2] = channel.decayComb.norm;
}

// Entry j of each table: old + (j + 1) x (new - old) / 48.
struct RampTables {
    float table[kRampValues][kRampLength];
};

void BuildRamp(const float oldValues[kRampValues], const float newValues[kRampValues], RampTables* ramp) {
    for (int i = 0; i < kRampValues; ++i) {
        float step = (newValues[i] - oldValues[i]) * 0.020833334f;
        for (int j = 0; j < kRampLength; ++j)
            ramp->table[i][j] = oldValues[i] + static_cast<float>(j + 1) * step;
    }
}

// Dry and wet gain of sample j of a stretch.
struct StoredMix {
    float dry, wet;
    float Dry(int) const { return dry; }
    float Wet(int) const { return wet; }
};

struct RampedMix {
    const float* dry;
    const float* wet;
    float Dry(int j) const { return dry[j]; }
    float Wet(int j) const { return wet[j]; }
};

// Per-tick multiplier tables gathered from the ramp for one stretch, in
// ramp-table order (the dry and wet rows stay unused: they go per sample).
struct TickRamp {
    float value[kRampValues][kMaxRunTicks];
};

inline float Guarded(float x) { return x + kDenormalGuard; }

// Samples of one stretch: smoother, network, hold, smoother, mix.
template <bool Accumulate, typename Mix, typename M>
void RunStretch(ChannelState* channel, const Mix& mix, const RampedStages<M>& stages, const float* in, float* out,
                int samples) {
    // Input smoother; every sample with phase 0 gives one tick's input.
    float v[kMaxRunTicks];
    float smooth = channel->inputSmooth;
    const int phase = channel->phase;
    int ticks = 0;
    int j = 0;
    if (phase == 1) {
        smooth = Guarded(in[0]) + 0.5f * smooth;
        j = 1;
    }
    for (; j + 1 < samples; j += 2) {
        smooth = Guarded(in[j]) + 0.5f * smooth;
        v[ticks++] = 0.5f * smooth;
        smooth = Guarded(in[j + 1]) + 0.5f * smooth;
    }
    if (j < samples) {
        smooth = Guarded(in[j]) + 0.5f * smooth;
        v[ticks++] = 0.5f * smooth;
    }
    channel->inputSmooth = smooth;
    channel->phase = (phase + samples) & 1;

    float y[kMaxRunTicks];
    if (ticks > 0) RunNetwork(channel, stages, v, y, ticks);

    // Hold each wet value for two samples, smooth it and add the dry path.
    float held = channel->heldWet;
    float outSmooth = channel->outputSmooth;
    auto emit = [&](int at) {
        outSmooth = held + 0.5f * outSmooth;
        float result = Guarded(in[at]) * mix.Dry(at) + 0.5f * outSmooth;
        out[at] = Accumulate ? out[at] + result : result;
    };
    int tick = 0;
    j = 0;
    if (phase == 1) emit(j++);
    for (; j + 1 < samples; j += 2) {
        held = y[tick++] * mix.Wet(j);
        emit(j);
        emit(j + 1);
    }
    if (j < samples) {
        held = y[tick] * mix.Wet(j);
        emit(j);
    }
    channel->heldWet = held;
    channel->outputSmooth = outSmooth;
}

// Ticks the channel can run before any of its 34 positions reaches its end
// (at least 1: every position is before its end between stretches).
int TicksBeforeWrap(const ChannelState& channel) {
    ptrdiff_t room = kMaxRunTicks;
    auto limit = [&room](const DelayLine& line) {
        room = std::min(room, line.end - line.readPos);
        room = std::min(room, line.end - line.writePos);
    };
    limit(channel.preDelayLine);
    limit(channel.decayComb);
    limit(channel.colorLine);
    for (const DelayLine& line : channel.refComb) limit(line);
    for (const DelayLine& line : channel.diffuser) limit(line);
    return static_cast<int>(room);
}

void WrapPositions(ChannelState* channel) {
    for (int i = 0; i < kChannelLines; ++i) {
        DelayLine* line = ChannelLine(channel, i);
        if (line->readPos == line->end) line->readPos = line->start;
        if (line->writePos == line->end) line->writePos = line->start;
    }
}

// A section of samples that uses the stored values.
template <bool Accumulate>
void RunStoredSection(ChannelState* channel, const float* in, float* out, int32_t count) {
    StoredMix mix{channel->dryGain, channel->wetGain};
    RampedStages<StoredMultipliers> stages{StoredMultipliers::Colour(channel->colorLine),
                                           {StoredMultipliers(channel->refComb[0]), StoredMultipliers(channel->refComb[1]),
                                            StoredMultipliers(channel->refComb[2])},
                                           StoredMultipliers(channel->decayComb)};
    while (count > 0) {
        int samples = static_cast<int>(std::min<int32_t>(count, 2 * TicksBeforeWrap(*channel) + channel->phase));
        RunStretch<Accumulate>(channel, mix, stages, in, out, samples);
        WrapPositions(channel);
        in += samples;
        out += samples;
        count -= samples;
    }
}

// The first min(48, n) samples of a call that ran the coefficient update:
// sample j uses ramp entry j.
template <bool Accumulate>
void RunRampSection(ChannelState* channel, const RampTables& ramp, const float* in, float* out, int32_t count) {
    int offset = 0;  // ramp entry of the stretch's first sample
    TickRamp tickRamp;
    while (count > 0) {
        int samples = static_cast<int>(std::min<int32_t>(count, 2 * TicksBeforeWrap(*channel) + channel->phase));
        // The network's multipliers of each tick are the entries of the
        // sample on which the tick runs.
        int first = channel->phase == 1 ? 1 : 0;
        int ticks = 0;
        for (int j = first; j < samples; j += 2, ++ticks)
            for (int i = kColorGain; i < kRampValues; ++i) tickRamp.value[i][ticks] = ramp.table[i][offset + j];
        auto comb = [&tickRamp](int row) {  // gain, coef and norm rows of one comb
            return TickTables{tickRamp.value[row], tickRamp.value[row + 1], tickRamp.value[row + 2]};
        };
        RampedStages<TickTables> stages;
        stages.color = TickTables{tickRamp.value[kColorGain], nullptr, tickRamp.value[kColorNorm]};
        for (int i = 0; i < kFirstTierCombs; ++i) stages.ref[i] = comb(kRefFirst + 3 * i);
        stages.decay = comb(kDecayFirst);
        RampedMix mix{ramp.table[kDry] + offset, ramp.table[kWet] + offset};
        RunStretch<Accumulate>(channel, mix, stages, in, out, samples);
        WrapPositions(channel);
        in += samples;
        out += samples;
        offset += samples;
        count -= samples;
    }
}

// A channel without lines (after a failed Configure) plays its dry path only.
template <bool Accumulate>
void RunDryOnly(const ChannelState& channel, const RampTables* ramp, const float* in, float* out, int32_t count) {
    for (int32_t j = 0; j < count; ++j) {
        float dry = (ramp && j < kRampLength) ? ramp->table[kDry][j] : channel.dryGain;
        float result = Guarded(in[j]) * dry;
        out[j] = Accumulate ? out[j] + result : result;
    }
}

// One channel: in into out. oldValues are the sixteen values captured at
// entry when this call ran the coefficient update, otherwise none.
template <bool Accumulate>
void ProcessChannel(ChannelState* channel, const float* oldValues, const float* in, float* out, int32_t count) {
    RampTables ramp;
    if (oldValues) {
        float newValues[kRampValues];
        CaptureValues(*channel, newValues);
        BuildRamp(oldValues, newValues, &ramp);
    }
    if (!ChannelHasLines(channel)) {
        RunDryOnly<Accumulate>(*channel, oldValues ? &ramp : nullptr, in, out, count);
        return;
    }
    int32_t ramped = oldValues ? std::min<int32_t>(count, kRampLength) : 0;
    if (ramped > 0) RunRampSection<Accumulate>(channel, ramp, in, out, ramped);
    RunStoredSection<Accumulate>(channel, in + ramped, out + ramped, count - ramped);
}

// The output check after a channel's block (see output_guard.h). Where the
// block overwrites what the second pass needs (the host's samples when
// accumulating, the input when processing in place), those are kept aside
// first, in pieces of this many samples.
enum { kGuardPiece = 1024 };
static_assert(int(kGuardPiece) >= int(kRampLength), "a ramp fits the first piece");

// The channel's memory silenced and the block written again with its dry path
// alone. oldValues as for ProcessChannel; base: the host's samples kept aside
// (accumulating) or none.
void RecoverChannel(ChannelState* channel, const float* oldValues, const float* in, const float* base, float* out,
                    int32_t count) {
    SilenceChannel(channel);
    float dry[kRampLength];
    int32_t ramped = 0;
    if (oldValues) {  // the dry row of the ramp, as BuildRamp forms it
        float step = (channel->dryGain - oldValues[kDry]) * 0.020833334f;
        for (int j = 0; j < kRampLength; ++j) dry[j] = oldValues[kDry] + static_cast<float>(j + 1) * step;
        ramped = std::min<int32_t>(count, kRampLength);
    }
    WriteDryOnly(in, base, out, count, dry, ramped, channel->dryGain);
}

// ProcessChannel, then one check of what the block wrote: a value that is not
// a finite number silences the channel's memory and leaves the block with its
// dry path alone; the next block plays on from silence.
template <bool Accumulate>
void ProcessChannelChecked(ChannelState* channel, const float* oldValues, const float* in, float* out,
                           int32_t count) {
    if (!Accumulate && in != out) {
        ProcessChannel<false>(channel, oldValues, in, out, count);
        if (!SamplesAreFinite(out, count)) RecoverChannel(channel, oldValues, in, nullptr, out, count);
        return;
    }
    // Cutting a block into pieces changes no sample; only the first piece
    // ramps (it holds the first 48 samples).
    const bool inPlace = in == out;
    float kept[kGuardPiece];
    for (int32_t done = 0; done < count;) {
        int32_t piece = std::min<int32_t>(count - done, kGuardPiece);
        const float* pieceOld = done == 0 ? oldValues : nullptr;
        std::copy(out + done, out + done + piece, kept);
        ProcessChannel<Accumulate>(channel, pieceOld, in + done, out + done, piece);
        if (!SamplesAreFinite(out + done, piece))
            RecoverChannel(channel, pieceOld, inPlace ? kept : in + done, Accumulate ? kept : nullptr, out + done,
                           piece);
        done += piece;
    }
}

// Audio thread. Takes the lock at entry and exit only.
template <bool Accumulate>
void RunBlock(Engine** engineSlot, const float* inL, const float* inR, float* outL, float* outR, int32_t frames) {
    if (!engineSlot || !*engineSlot || frames < 1) return;
    Engine* engine = *engineSlot;

    LockEnter(&engine->lock);
    if (engine->processing || engine->offSwitch) {
        LockLeave(&engine->lock);
        return;
    }
    if (engine->destroyRequested) {
        LockLeave(&engine->lock);
        FinishRequestedDestroy(engineSlot);
        return;
    }
    // The old values are taken under the lock: Configure writes them too.
    float oldValues[2][kRampValues];
    CaptureValues(engine->channel[0], oldValues[0]);
    CaptureValues(engine->channel[1], oldValues[1]);
    engine->processing = 1;
    bool rampDue = false;
    if (!engine->coefficientsValid) {
        UpdateCoefficients(engine);
        rampDue = true;
    }
    const int channels = engine->channels;
    LockLeave(&engine->lock);

    ProcessChannelChecked<Accumulate>(&engine->channel[0], rampDue ? oldValues[0] : nullptr, inL, outL, frames);
    if (channels != 1 && inR && outR)
        ProcessChannelChecked<Accumulate>(&engine->channel[1], rampDue ? oldValues[1] : nullptr, inR, outR, frames);

    LockEnter(&engine->lock);
    engine->processing = 0;
    if (engine->destroyRequested) {
        LockLeave(&engine->lock);
        FinishRequestedDestroy(engineSlot);  // nothing of the Engine or the slot is touched after this
        return;
    }
    LockLeave(&engine->lock);
}

}  // namespace

void ProcessAccumulate(Engine** engineSlot, const float* inL, const float* inR, float* outL, float* outR,
                       int32_t frames) {
    RunBlock<true>(engineSlot, inL, inR, outL, outR, frames);
}

void ProcessReplace(Engine** engineSlot, const float* inL, const float* inR, float* outL, float* outR,
                    int32_t frames) {
    RunBlock<false>(engineSlot, inL, inR, outL, outR, frames);
}
