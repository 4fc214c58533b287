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

// The most stack the block process uses below its caller's frame, with room
// to spare (about 70 KB for both channels in lockstep; a test measures it). On
// Windows its channel code is built without stack probes, and the caller
// commits this much first (platform/stack.h).
enum { kBlockProcessStack = 160 * 1024 };

// The channel process of the path chosen for this process (engine/block_path.h).
inline ChannelProcess ChosenChannelProcess() {
#ifdef NIMBO_HAVE_AVX2_PATH
    if (ActiveBlockPath() == kAvx2Path) return ProcessChannelAvx2;
#endif
    return ProcessChannelBaseline;
}

// The pair process of the chosen path (engine/channel_process.h).
inline PairProcess ChosenPairProcess() {
#ifdef NIMBO_HAVE_AVX2_PATH
    if (ActiveBlockPath() == kAvx2Path) return ProcessPairAvx2;
#endif
    return ProcessPairBaseline;
}

// The channel process and its output check where the block overwrites what
// a recovery needs (the host's samples when accumulating, the input when
// processing in place): those are kept aside first, piece by piece.
void ProcessChannelInPieces(ChannelProcess process, ChannelState* channel, const float* oldValues, const float* in,
                            float* out, int32_t count, int accumulate);

// The channel's memory silenced and the block written again with its dry path
// alone. oldValues as for the channel process; base: the host's samples kept
// aside (accumulating) or none.
void RecoverChannel(ChannelState* channel, const float* oldValues, const float* in, const float* base, float* out,
                    int32_t count);

// The channel process with its check of what the block wrote (made as each
// sample is written): a value that is not a finite number silences the
// channel's memory and leaves the block with its dry path alone; the next
// block plays on from silence.
template <bool Accumulate>
__attribute__((always_inline)) inline void ProcessChannelChecked(ChannelProcess process, ChannelState* channel,
                                                                 const float* oldValues, const float* in, float* out,
                                                                 int32_t count) {
    if (!Accumulate && in != out) {
        if (process(channel, oldValues, in, out, count, 0)) RecoverChannel(channel, oldValues, in, nullptr, out, count);
        return;
    }
    ProcessChannelInPieces(process, channel, oldValues, in, out, count, Accumulate);
}

// As ProcessChannelInPieces, for both channels through the pair process.
void ProcessPairInPieces(PairProcess process, ChannelState* const* channel, const float* const* oldValues,
                         const float* const* in, float* const* out, int32_t count, int accumulate);

// Both channels through the pair process, with the same check of each
// channel's output as ProcessChannelChecked makes (in pieces where it cuts
// the block into pieces).
template <bool Accumulate>
__attribute__((always_inline)) inline void ProcessPairChecked(PairProcess process, ChannelState* const* channel,
                                                              const float* const* oldValues, const float* const* in,
                                                              float* const* out, int32_t count) {
    if (!Accumulate && in[0] != out[0]) {
        const int broken = process(channel, oldValues, in, out, count, 0);
        for (int k = 0; k < 2; ++k)
            if (broken >> k & 1) RecoverChannel(channel[k], oldValues[k], in[k], nullptr, out[k], count);
        return;
    }
    ProcessPairInPieces(process, channel, oldValues, in, out, count, Accumulate);
}

// 1 when the `count` samples from a and from b share one.
inline bool Overlap(const float* a, const float* b, int32_t count) {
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
inline bool PairInLockstep(const float* inL, const float* inR, const float* outL, const float* outR, int32_t frames) {
    if (Overlap(outL, inR, frames) || Overlap(outR, inL, frames) || Overlap(outL, outR, frames)) return false;
    return Accumulate || (inL == outL) == (inR == outR);
}

// Processes `frames` samples of the left channel (channel[0], inL into outL)
// and, unless channels is 1 or inR or outR is none, of the right one
// (channel[1]), through the channel process of the chosen code path, each
// with the output check (made as the samples are written; recovery in
// engine/output_guard.h): a block that would hold a value that is not a
// finite number silences that channel's memory and keeps its dry path alone. Accumulate adds to what the outputs hold;
// otherwise they are overwritten. An input may be its channel's output.
// Both channels run in lockstep (the pair process) unless PairInLockstep
// says the buffers ask for one channel after the other.
// oldValues holds the ramped values of both channels captured right before a
// coefficient update this call made, or is none. frames < 1 writes nothing.
template <bool Accumulate>
inline void ProcessChannels(ChannelState* channel, int channels, const float (*oldValues)[kRampValues],
                            const float* inL, const float* inR, float* outL, float* outR, int32_t frames) {
    if (frames < 1) return;
    if (channels != 1 && inL && inR && outL && outR && PairInLockstep<Accumulate>(inL, inR, outL, outR, frames)) {
        ChannelState* pair[2] = {&channel[0], &channel[1]};
        const float* old[2] = {oldValues ? oldValues[0] : nullptr, oldValues ? oldValues[1] : nullptr};
        const float* in[2] = {inL, inR};
        float* out[2] = {outL, outR};
        ProcessPairChecked<Accumulate>(ChosenPairProcess(), pair, old, in, out, frames);
        return;
    }
    const ChannelProcess process = ChosenChannelProcess();
    ProcessChannelChecked<Accumulate>(process, &channel[0], oldValues ? oldValues[0] : nullptr, inL, outL, frames);
    if (channels != 1 && inR && outR)
        ProcessChannelChecked<Accumulate>(process, &channel[1], oldValues ? oldValues[1] : nullptr, inR, outR,
                                          frames);
}
