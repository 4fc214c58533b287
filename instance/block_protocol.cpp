// The Engine's lock protocol around the block process.
#include "instance/block_protocol.h"
#include "engine/block_process.h"
#include "engine/float_mode.h"
#include "instance/engine.h"
#include "instance/reverb_state.h"
#include "platform/stack.h"

namespace {

// Audio thread. Takes the lock at entry and exit only.
template <bool Accumulate>
void RunBlockInMode(Engine** engineSlot, const float* inL, const float* inR, float* outL, float* outR,
                    int32_t frames) {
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

    ProcessChannels<Accumulate>(engine->channel, channels, rampDue ? oldValues : nullptr, inL, inR, outL, outR,
                                frames);

    LockEnter(&engine->lock);
    engine->processing = 0;
    if (engine->destroyRequested) {
        LockLeave(&engine->lock);
        FinishRequestedDestroy(engineSlot);  // nothing of the Engine or the slot is touched after this
        return;
    }
    LockLeave(&engine->lock);
}

// The block in the block process's floating-point mode (engine/float_mode.h),
// from the coefficient update on; the host's mode comes back on every way out.
template <bool Accumulate>
void RunBlock(Engine** engineSlot, const float* inL, const float* inR, float* outL, float* outR, int32_t frames) {
    if (!engineSlot || !*engineSlot || frames < 1) return;
    CommitStackBelow(kBlockProcessStack);
    const FloatMode hostMode = EnterBlockFloatMode();
    RunBlockInMode<Accumulate>(engineSlot, inL, inR, outL, outR, frames);
    LeaveBlockFloatMode(hostMode);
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
