// The per-channel reverb state: seventeen delay lines and the values the block
// process carries from one call to the next.
#pragma once
#include "engine/delay_line.h"

enum {
    kReflectionCombs = 10,
    kFirstTierCombs = 3,   // REF 1 to REF 3, one-second lines
    kDiffusers = 4,
    kColorLineLength = 1002,
};

struct ChannelState {
    DelayLine preDelayLine;
    DelayLine decayComb;
    DelayLine colorLine;
    DelayLine refComb[kReflectionCombs];
    DelayLine diffuser[kDiffusers];
    float dryGain;
    float wetGain;
    float colorDirectGain;
    float earlyDirectGain;
    float heldWet;       // last wet value, repeated on the following sample
    int32_t phase;       // 0: the next sample runs the network; 1: it repeats heldWet
    float inputSmooth;
    float outputSmooth;
};
