// One LV2 instance: the Engine it plays through, the ports the host connected,
// what the controls last were, the bypass fade and the scratch memory of run.
//
// Threads (the LV2 classes): instantiate, activate, deactivate, cleanup and
// state restore on the host's non-audio thread, never during run; run on the
// audio thread; state save on any thread, also during run. The Engine lock
// covers the record and the control memory together: run applies moved
// controls to both under one hold, save copies both out under one hold and
// applies the controls as they stand to its copy, so a save holds every move
// the host has made, whether or not a block has run since. No other thread
// of ours exists, so run never waits for more than such a copy.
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
    ControlMemory controls;  // written under the Engine lock, with the record
    int fresh;           // activated, no block run yet
    int enabled;         // the bypass as last read (a value that is not a number keeps it)
    BypassFade fade;
    LV2_URID_Map* map;   // none when the host offers no URID map (no state then)
    LV2_URID recordKey, chunkType, presetKey, intType;
    float scratchLeft[kScratchFrames];   // the input of a stretch (the host may give one
    float scratchRight[kScratchFrames];  // buffer for input and output) and settling output
    float silence[kSettleFrames];
};

// The controls as the ports hold them now; a port left unconnected keeps the
// value of memory (its last applied one).
void ReadControls(const Lv2Instance* instance, const ControlMemory* memory, float values[kControlPortCount]);

// The state extension's interface (lv2/state.cpp).
const void* StateInterface();
// The URIDs of the state, from a map of the host's; 1 when there is one.
int MapStateUrids(Lv2Instance* instance, const LV2_Feature* const* features);
