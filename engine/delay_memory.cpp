// Sizing, clearing and releasing the reverb's delay memory.
#include "engine/delay_memory.h"
#include <cmath>

namespace {

// Lengths of the 17 lines of one channel, in ChannelLine order, for half rate
// h (finite, above -1, below 2^40). The right decay comb is one sample shorter.
void LineLengths(double h, int channelIndex, int64_t lengths[kChannelLines]) {
    int64_t second = static_cast<int64_t>(h) + 2;        // one-second lines
    int64_t half = static_cast<int64_t>(h * 0.5) + 2;    // half-second lines
    lengths[0] = second;
    lengths[1] = channelIndex == 0 ? second : second - 1;
    lengths[2] = kColorLineLength;
    for (int i = 0; i < kReflectionCombs; ++i) lengths[3 + i] = i < kFirstTierCombs ? second : half;
    for (int i = 0; i < kDiffusers; ++i) lengths[3 + kReflectionCombs + i] = half;
}

}  // namespace

int ChannelLinesFit(double h, int channels) {
    if (!std::isfinite(h) || h <= -1.0 || h >= 1099511627776.0) return 0;  // 2^40
    uint64_t total = 0;
    for (int c = 0; c < channels; ++c) {
        int64_t lengths[kChannelLines];
        LineLengths(h, c, lengths);
        for (int64_t length : lengths) {
            if (length < 1 || length > INT32_MAX / 4) return 0;
            total += static_cast<uint64_t>(length) * 4u;
        }
    }
    return total <= kDelayMemoryBudget;
}

int AllocateChannelLines(ChannelState* channel, double h, int channelIndex) {
    int64_t lengths[kChannelLines];
    LineLengths(h, channelIndex, lengths);
    ForgetNetworkPlan(channel);
    for (int i = 0; i < kChannelLines; ++i) {
        DelayLine* line = ChannelLine(channel, i);
        if (!AllocateLine(line, static_cast<int32_t>(lengths[i]))) return 0;
        line->start = LineStart(line);
        line->end = LineEnd(line);
        line->writePos = line->start;
        line->readPos = line->start;
    }
    // Filter memories start at the denormal guard rather than at 0.
    channel->decayComb.state = kDenormalGuard;
    for (DelayLine& comb : channel->refComb) comb.state = kDenormalGuard;
    for (DelayLine& stage : channel->diffuser) stage.state = kDenormalGuard;
    return 1;
}

void ClearChannel(ChannelState* channel) {
    channel->heldWet = kDenormalGuard;
    channel->phase = 0;
    channel->inputSmooth = kDenormalGuard;
    channel->outputSmooth = kDenormalGuard;
    ForgetNetworkPlan(channel);  // the memories back in the stages before the diffusers' are reset
    for (int i = 0; i < kChannelLines; ++i) ZeroLine(ChannelLine(channel, i));
    for (DelayLine& stage : channel->diffuser) stage.state = kDenormalGuard;
}

void ReleaseChannelLines(ChannelState* channel) {
    for (int i = 0; i < kChannelLines; ++i) ReleaseLine(ChannelLine(channel, i));
    ForgetNetworkPlan(channel);
}
