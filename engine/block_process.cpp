// The block process: the Engine lock protocol around a block, then each
// channel through the channel process of the chosen code path (the ramp
// after a coefficient update, the half-rate framing, the network, the dry
// path: engine/channel_process.h).
#include "engine/block_process.h"
#include "bank/engine.h"
#include "engine/block_path.h"
#include "engine/channel_process.h"
#include "engine/coefficients.h"
#include <algorithm>
#include <cstdint>
#include "engine/output_guard.h"

namespace {

// The channel process of the path chosen for this process.
ChannelProcess ChosenChannelProcess() {
#ifdef NIMBO_HAVE_AVX2_PATH
    if (ActiveBlockPath() == kAvx2Path) return ProcessChannelAvx2;
#endif
    return ProcessChannelBaseline;
}

PairProcess ChosenPairProcess() {
#ifdef NIMBO_HAVE_AVX2_PATH
    if (ActiveBlockPath() == kAvx2Path) return ProcessPairAvx2;
#endif
    return ProcessPairBaseline;
}

// The output check after a channel's block (see output_guard.h). Where the
// block overwrites what the second pass needs (the host's samples when
// accumulating, the input when processing in place), those are kept aside
// first, in pieces of this many samples.
enum { kGuardPiece = 1024 };
static_assert(int(kGuardPiece) >= int(kRampLength), "a ramp fits the first piece");

// The channel's memory silenced and the block written again with its dry path
// alone. oldValues as for the channel process; base: the host's samples kept aside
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

// The channel process, then one check of what the block wrote: a value that
// is not a finite number silences the channel's memory and leaves the block
// with its dry path alone; the next block plays on from silence.
template <bool Accumulate>
void ProcessChannelChecked(ChannelProcess process, ChannelState* channel, const float* oldValues, const float* in,
                           float* out, int32_t count) {
    if (!Accumulate && in != out) {
        process(channel, oldValues, in, out, count, 0);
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
        process(channel, pieceOld, in + done, out + done, piece, Accumulate);
        if (!SamplesAreFinite(out + done, piece))
            RecoverChannel(channel, pieceOld, inPlace ? kept : in + done, Accumulate ? kept : nullptr, out + done,
                           piece);
        done += piece;
    }
}

// Both channels through the pair process, with the same check of each
// channel's output as ProcessChannelChecked makes (in pieces where it cuts
// the block into pieces).
template <bool Accumulate>
void ProcessPairChecked(PairProcess process, ChannelState* const* channel, const float* const* oldValues,
                        const float* const* in, float* const* out, int32_t count) {
    if (!Accumulate && in[0] != out[0]) {
        process(channel, oldValues, in, out, count, 0);
        for (int k = 0; k < 2; ++k)
            if (!SamplesAreFinite(out[k], count)) RecoverChannel(channel[k], oldValues[k], in[k], nullptr, out[k], count);
        return;
    }
    float kept[2][kGuardPiece];
    for (int32_t done = 0; done < count;) {
        const int32_t piece = std::min<int32_t>(count - done, kGuardPiece);
        const float* pieceOld[2];
        const float* pieceIn[2];
        float* pieceOut[2];
        for (int k = 0; k < 2; ++k) {
            pieceOld[k] = done == 0 ? oldValues[k] : nullptr;
            pieceIn[k] = in[k] + done;
            pieceOut[k] = out[k] + done;
            std::copy(pieceOut[k], pieceOut[k] + piece, kept[k]);
        }
        process(channel, pieceOld, pieceIn, pieceOut, piece, Accumulate);
        for (int k = 0; k < 2; ++k)
            if (!SamplesAreFinite(pieceOut[k], piece))
                RecoverChannel(channel[k], pieceOld[k], in[k] == out[k] ? kept[k] : pieceIn[k],
                               Accumulate ? kept[k] : nullptr, pieceOut[k], piece);
        done += piece;
    }
}

// 1 when the `count` samples from a and from b share one.
bool Overlap(const float* a, const float* b, int32_t count) {
    const uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    const uintptr_t bytes = static_cast<uintptr_t>(count) * sizeof(float);
    return x < y + bytes && y < x + bytes;
}

// 1 when both channels can run in lockstep and give what running them one
// after the other gives: neither channel's output overlaps the other's input
// or output (the right channel would read or keep what the left one wrote),
// and both channels take the same form of the output check (both in place
// or neither, when replacing).
template <bool Accumulate>
bool PairInLockstep(const float* inL, const float* inR, const float* outL, const float* outR, int32_t frames) {
    if (Overlap(outL, inR, frames) || Overlap(outR, inL, frames) || Overlap(outL, outR, frames)) return false;
    return Accumulate || (inL == outL) == (inR == outR);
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
    // The old values are taken under the lock, right before the update that
    // replaces them (Configure writes them too).
    float oldValues[2][kRampValues];
    engine->processing = 1;
    bool rampDue = false;
    if (!engine->coefficientsValid) {
        CaptureValues(engine->channel[0], oldValues[0]);
        CaptureValues(engine->channel[1], oldValues[1]);
        UpdateCoefficients(engine);
        rampDue = true;
    }
    const int channels = engine->channels;
    LockLeave(&engine->lock);

    if (channels != 1 && inL && inR && outL && outR && PairInLockstep<Accumulate>(inL, inR, outL, outR, frames)) {
        ChannelState* pair[2] = {&engine->channel[0], &engine->channel[1]};
        const float* old[2] = {rampDue ? oldValues[0] : nullptr, rampDue ? oldValues[1] : nullptr};
        const float* in[2] = {inL, inR};
        float* out[2] = {outL, outR};
        ProcessPairChecked<Accumulate>(ChosenPairProcess(), pair, old, in, out, frames);
    } else {
        // One channel after the other.
        const ChannelProcess process = ChosenChannelProcess();
        ProcessChannelChecked<Accumulate>(process, &engine->channel[0], rampDue ? oldValues[0] : nullptr, inL, outL,
                                          frames);
        if (channels != 1 && inR && outR)
            ProcessChannelChecked<Accumulate>(process, &engine->channel[1], rampDue ? oldValues[1] : nullptr, inR,
                                              outR, frames);
    }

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
