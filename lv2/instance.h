// One LV2 instance: the Engine it plays through, the ports the host connected,
// what the controls last were, the bypass fade and the scratch memory of run.
//
// Threads (the LV2 classes): instantiate, activate, deactivate, cleanup and
// state restore on the host's non-audio thread, never during run; run on the
// audio thread; state save on any thread, also during run. The Engine lock
// covers the record: save copies it out under the lock, run copies it out
// and in under the lock and takes it for the block process's entry and exit.
// No other thread of ours exists, so run never waits for more than such a
// copy.
#pragma once
#include <cstdint>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>
#include "lv2/bypass_fade.h"
#include "lv2/control_ports.h"

struct Engine;

enum { kScratchFrames = 256, kSettleFrames = 64 };

struct Lv2Instance {
    Engine** engineSlot;
    const float* audioIn[2];
    float* audioOut[2];
    const float* control[kControlPortCount];
    ControlMemory controls;
    int adoptControls;   // a state was restored: take the next block's controls as they are
    int fresh;           // activated, no block run yet
    BypassFade fade;
    LV2_URID_Map* map;   // none when the host offers no URID map (no state then)
    LV2_URID recordKey, chunkType;
    float scratchLeft[kScratchFrames];   // the input of a stretch (the host may give one
    float scratchRight[kScratchFrames];  // buffer for input and output) and settling output
    float silence[kSettleFrames];
};

// The state extension's interface (lv2/state.cpp).
const void* StateInterface();
// The URIDs of the state, from a map of the host's; 1 when there is one.
int MapStateUrids(Lv2Instance* instance, const LV2_Feature* const* features);
