// The block process: each channel through the channel process of the chosen
// code path (the ramp after a coefficient update, the half-rate framing, the
// network, the dry path: engine/channel_process.h), then the output check.
#include "engine/block_process.h"
#include <algorithm>
#include "engine/block_path.h"
#include "engine/output_guard.h"

namespace {

// The channel process of the path chosen for this process.
ChannelProcess ChosenChannelProcess() {
#ifdef NIMBO_HAVE_AVX2_PATH
    if (ActiveBlockPath() == kAvx2Path) return ProcessChannelAvx2;
#endif
    return ProcessChannelBaseline;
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
        float step = (channel->dryGain - oldValues[kDry]) * kRampStep;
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

// Both channels in one mode.
template <bool Accumulate>
void ProcessBoth(ChannelState* channel, bool right, const float (*oldValues)[kRampValues], const float* inL,
                 const float* inR, float* outL, float* outR, int32_t frames) {
    const ChannelProcess process = ChosenChannelProcess();
    ProcessChannelChecked<Accumulate>(process, &channel[0], oldValues ? oldValues[0] : nullptr, inL, outL, frames);
    if (right)
        ProcessChannelChecked<Accumulate>(process, &channel[1], oldValues ? oldValues[1] : nullptr, inR, outR, frames);
}

}  // namespace

void ProcessChannels(ChannelState* channel, int channels, const float (*oldValues)[kRampValues], const float* inL,
                     const float* inR, float* outL, float* outR, int32_t frames, int accumulate) {
    if (frames < 1) return;
    const bool right = channels != 1 && inR && outR;
    if (accumulate)
        ProcessBoth<true>(channel, right, oldValues, inL, inR, outL, outR, frames);
    else
        ProcessBoth<false>(channel, right, oldValues, inL, inR, outL, outR, frames);
}
