// Temporary: lets the shell build before the DSP lands.
#include "engine/delay_memory.h"
#include "engine/block_process.h"
#include "bank/engine.h"

int Configure(Engine* engine, float sampleRate, int channels) {
    LockEnter(&engine->lock);
    engine->halfRate = sampleRate * 0.5f;
    engine->channels = channels;
    engine->coefficientsValid = 1;
    LockLeave(&engine->lock);
    return 1;
}
void Clear(Engine* engine) { (void)engine; }
void ReleaseAll(Engine* engine) { engine->coefficientsValid = 0; }

// The lock covers only the flag checks. Setting processing under it marks the block as running, so
// the sample loop can go on without the lock; a second call in that time returns with its outputs
// untouched.
static void Run(Engine** slot, const float* inL, const float* inR, float* outL, float* outR,
                int32_t frames, int accumulate) {
    if (!slot || !*slot || frames < 1) return;
    Engine* engine = *slot;
    LockEnter(&engine->lock);
    if (engine->processing || engine->offSwitch) { LockLeave(&engine->lock); return; }
    if (engine->destroyRequested) { LockLeave(&engine->lock); FinishRequestedDestroy(slot); return; }
    engine->processing = 1;
    engine->coefficientsValid = 1;
    LockLeave(&engine->lock);
    // The left channel's level scales both sides. With 0.5, an input of 0.8 adds 0.4 to the output
    // when accumulating and replaces it with 0.4 otherwise.
    float dry = engine->currentRecord.left.dryLevel;
    for (int32_t i = 0; i < frames; ++i) {
        float l = inL[i] * dry;
        outL[i] = accumulate ? outL[i] + l : l;
        if (inR && outR) { float r = inR[i] * dry; outR[i] = accumulate ? outR[i] + r : r; }
    }
    // A destroy requested during the loop is passed on here, once processing is cleared and the
    // lock has been left.
    LockEnter(&engine->lock);
    engine->processing = 0;
    if (engine->destroyRequested) { LockLeave(&engine->lock); FinishRequestedDestroy(slot); return; }
    LockLeave(&engine->lock);
}
void ProcessAccumulate(Engine** s, const float* a, const float* b, float* c, float* d, int32_t n) { Run(s, a, b, c, d, n, 1); }
void ProcessReplace(Engine** s, const float* a, const float* b, float* c, float* d, int32_t n) { Run(s, a, b, c, d, n, 0); }
