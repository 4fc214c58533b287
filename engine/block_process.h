// The block process: what the host's audio thread runs for the reverb's
// channels in every block, once the Engine's lock protocol
// (instance/block_protocol.h) has let the call in.
//
// Audio thread, without the lock: the Engine's `processing` flag keeps every
// other writer of the channels out. No allocation, no system call.
#pragma once
#include <cstdint>
#include "engine/block_path.h"
#include "engine/channel_process.h"
#include "engine/channel_state.h"
#include "engine/output_guard.h"

// The channel process of the path chosen for this process (engine/block_path.h).
inline ChannelProcess ChosenChannelProcess() {
#ifdef NIMBO_HAVE_AVX2_PATH
    if (ActiveBlockPath() == kAvx2Path) return ProcessChannelAvx2;
#endif
    return ProcessChannelBaseline;
}

// The channel process and the output check where the block overwrites what
// a recovery needs (the host's samples when accumulating, the input when
// processing in place): those are kept aside first, piece by piece.
void ProcessChannelInPieces(ChannelProcess process, ChannelState* channel, const float* oldValues, const float* in,
                            float* out, int32_t count, int accumulate);

// The channel's memory silenced and the block written again with its dry path
// alone. oldValues as for the channel process; base: the host's samples kept
// aside (accumulating) or none.
void RecoverChannel(ChannelState* channel, const float* oldValues, const float* in, const float* base, float* out,
                    int32_t count);

// The channel process, then one check of what the block wrote: a value that
// is not a finite number silences the channel's memory and leaves the block
// with its dry path alone; the next block plays on from silence.
template <bool Accumulate>
__attribute__((always_inline)) inline void ProcessChannelChecked(ChannelProcess process, ChannelState* channel,
                                                                 const float* oldValues, const float* in, float* out,
                                                                 int32_t count) {
    if (!Accumulate && in != out) {
        process(channel, oldValues, in, out, count, 0);
        if (!SamplesAreFinite(out, count)) RecoverChannel(channel, oldValues, in, nullptr, out, count);
        return;
    }
    ProcessChannelInPieces(process, channel, oldValues, in, out, count, Accumulate);
}

// Processes `frames` samples of the left channel (channel[0], inL into outL)
// and, unless channels is 1 or inR or outR is none, of the right one
// (channel[1]), through the channel process of the chosen code path, each
// followed by the output check (engine/output_guard.h): a block that would
// hold a value that is not a finite number silences that channel's memory and
// keeps its dry path alone. Accumulate adds to what the outputs hold;
// otherwise they are overwritten. An input may be its channel's output.
// oldValues holds the ramped values of both channels captured right before a
// coefficient update this call made, or is none. frames < 1 writes nothing.
template <bool Accumulate>
inline void ProcessChannels(ChannelState* channel, int channels, const float (*oldValues)[kRampValues],
                            const float* inL, const float* inR, float* outL, float* outR, int32_t frames) {
    if (frames < 1) return;
    const ChannelProcess process = ChosenChannelProcess();
    ProcessChannelChecked<Accumulate>(process, &channel[0], oldValues ? oldValues[0] : nullptr, inL, outL, frames);
    if (channels != 1 && inR && outR)
        ProcessChannelChecked<Accumulate>(process, &channel[1], oldValues ? oldValues[1] : nullptr, inR, outR,
                                          frames);
}
