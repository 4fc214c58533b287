// Sizing, clearing and releasing the reverb's delay memory.
#include "engine/delay_memory.h"
#include <cmath>
#include "bank/engine.h"
#include "engine/coefficients.h"

namespace {

// Takes the lock and waits out a running block process: while `processing`
// is set, lets go of the lock, yields and tries again. Returns with the lock
// held and no process call between its entry and exit.
void EnterWhenIdle(Engine* engine) {
    LockEnter(&engine->lock);
    while (engine->processing) {
        LockLeave(&engine->lock);
        YieldThread();
        LockEnter(&engine->lock);
    }
}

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

// 1 when the lines of `channels` channels at half rate h can be sized: every
// line at least one sample, its byte size within an int32, and the whole
// delay memory within the budget.
int SizesFit(double h, int channels) {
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

int AllocateChannel(ChannelState* channel, double h, int channelIndex) {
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
    channel->decayComb.state = 1e-30f;
    for (DelayLine& comb : channel->refComb) comb.state = 1e-30f;
    for (DelayLine& stage : channel->diffuser) stage.state = 1e-30f;
    return 1;
}

}  // namespace

// UI thread; takes the lock (waiting out a running process call).
int Configure(Engine* engine, float sampleRate, int channels) {
    float h = sampleRate * 0.5f;
    EnterWhenIdle(engine);
    if (channels >= 1 && channels <= 2 && h == engine->halfRate && channels == engine->channels) {
        LockLeave(&engine->lock);
        return 1;
    }
    engine->halfRate = h;
    engine->channels = channels;
    ReleaseAll(engine);

    int ok = channels >= 1 && channels <= 2 && SizesFit(static_cast<double>(h), channels);
    for (int c = 0; ok && c < channels; ++c)
        ok = AllocateChannel(&engine->channel[c], static_cast<double>(h), c);
    if (!ok) {
        // Nothing half-built stays behind, and the next Configure, even at the
        // same rate, really tries again.
        ReleaseAll(engine);
        engine->channels = 0;
        LockLeave(&engine->lock);
        return 0;
    }
    UpdateCoefficients(engine);
    LockLeave(&engine->lock);
    return 1;
}

// UI thread; takes the lock (waiting out a running process call).
void Clear(Engine* engine) {
    EnterWhenIdle(engine);
    for (int c = 0; c < engine->channels; ++c) {  // 0, 1 or 2
        ChannelState* channel = &engine->channel[c];
        channel->heldWet = 1e-30f;
        channel->phase = 0;
        channel->inputSmooth = 1e-30f;
        channel->outputSmooth = 1e-30f;
        ForgetNetworkPlan(channel);  // the memories back in the stages before the diffusers' are reset
        for (int i = 0; i < kChannelLines; ++i) ZeroLine(ChannelLine(channel, i));
        for (DelayLine& stage : channel->diffuser) stage.state = 1e-30f;
    }
    engine->coefficientsValid = 0;
    LockLeave(&engine->lock);
}

// Caller holds the lock or owns the Engine alone.
void ReleaseAll(Engine* engine) {
    for (ChannelState& channel : engine->channel) {
        for (int i = 0; i < kChannelLines; ++i) ReleaseLine(ChannelLine(&channel, i));
        ForgetNetworkPlan(&channel);
    }
    engine->coefficientsValid = 0;
}
