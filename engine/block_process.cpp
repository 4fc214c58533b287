// The block process's pieces (accumulating or in place) and its recovery; the
// common case is inline in block_process.h, so that a call of a few frames
// pays for little more than its samples.
#include "engine/block_process.h"
#include <algorithm>
#include "engine/output_guard.h"

namespace {

// Pieces of a block that keeps its samples aside for a recovery.
enum { kGuardPiece = 1024 };
static_assert(int(kGuardPiece) >= int(kRampLength), "a ramp fits the first piece");

}  // namespace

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

void ProcessChannelInPieces(ChannelProcess process, ChannelState* channel, const float* oldValues, const float* in,
                            float* out, int32_t count, int accumulate) {
    // Cutting a block into pieces changes no sample; only the first piece
    // ramps (it holds the first 48 samples).
    const bool inPlace = in == out;
    float kept[kGuardPiece];
    for (int32_t done = 0; done < count;) {
        int32_t piece = std::min<int32_t>(count - done, kGuardPiece);
        const float* pieceOld = done == 0 ? oldValues : nullptr;
        std::copy(out + done, out + done + piece, kept);
        if (process(channel, pieceOld, in + done, out + done, piece, accumulate))
            RecoverChannel(channel, pieceOld, inPlace ? kept : in + done, accumulate ? kept : nullptr, out + done,
                           piece);
        done += piece;
    }
}

void ProcessPairInPieces(PairProcess process, ChannelState* const* channel, const float* const* oldValues,
                         const float* const* in, float* const* out, int32_t count, int accumulate) {
    // As ProcessChannelInPieces, both channels piece by piece.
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
        const int broken = process(channel, pieceOld, pieceIn, pieceOut, piece, accumulate);
        for (int k = 0; k < 2; ++k)
            if (broken >> k & 1)
                RecoverChannel(channel[k], pieceOld[k], in[k] == out[k] ? kept[k] : pieceIn[k],
                               accumulate ? kept[k] : nullptr, pieceOut[k], piece);
        done += piece;
    }
}
