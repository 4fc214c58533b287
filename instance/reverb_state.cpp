// The Engine's reverb state: sizing, clearing and releasing its channels'
// delay memory, and the coefficient update, under the Engine's lock.
#include "instance/reverb_state.h"
#include "engine/coefficients.h"
#include "engine/delay_memory.h"
#include "engine/float_mode.h"
#include "instance/engine.h"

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

    int ok = channels >= 1 && channels <= 2 && ChannelLinesFit(static_cast<double>(h), channels);
    for (int c = 0; ok && c < channels; ++c)
        ok = AllocateChannelLines(&engine->channel[c], static_cast<double>(h), c);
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
    for (int c = 0; c < engine->channels; ++c) ClearChannel(&engine->channel[c]);  // 0, 1 or 2
    engine->coefficientsValid = 0;
    LockLeave(&engine->lock);
}

// Caller holds the lock or owns the Engine alone.
void ReleaseAll(Engine* engine) {
    for (ChannelState& channel : engine->channel) ReleaseChannelLines(&channel);
    engine->coefficientsValid = 0;
}

// In the block process's floating-point mode, so that the coefficients are
// the same whatever mode the calling thread is in.
void UpdateCoefficients(Engine* engine) {
    const FloatMode callerMode = EnterBlockFloatMode();
    UpdateChannelCoefficients(&engine->channel[0], &engine->currentRecord.left, engine->halfRate);
    if (engine->channels != 1)
        UpdateChannelCoefficients(&engine->channel[1], &engine->currentRecord.right, engine->halfRate);
    engine->coefficientsValid = 1;
    LeaveBlockFloatMode(callerMode);
}
