// A peer reverb from a LADSPA library (dlopen), run beside the block process
// in the peer benchmark: stereo, its controls at their defaults. For the
// benchmark only; nothing ships with it.
#pragma once
#include <cstdint>
#include <vector>
#include <ladspa.h>

namespace bench {

struct LadspaPeer {
    void* library;
    const LADSPA_Descriptor* descriptor;
    LADSPA_Handle instance;
    int inputs;  // audio inputs in use: 1 (mono in, stereo out) or 2
    std::vector<float> controls;  // one value per port; only control ports use theirs
};

// Loads plug-in `label` from the library at `path`, made for `rate`, with
// one or two audio inputs and two audio outputs; 1 on success. On failure
// nothing stays loaded.
int OpenLadspaPeer(const char* path, const char* label, unsigned long rate, LadspaPeer* peer);

// Connects the audio ports to these buffers (inR unused by a mono-input
// peer), as a host does before it runs blocks.
void ConnectLadspaPeer(LadspaPeer* peer, float* inL, float* inR, float* outL, float* outR);

// Runs `frames` frames through the connected buffers.
inline void RunLadspaPeer(LadspaPeer* peer, unsigned long frames) { peer->descriptor->run(peer->instance, frames); }

void CloseLadspaPeer(LadspaPeer* peer);

}  // namespace bench
