// Driving the built plug-in as a host does (main, dispatcher,
// processReplacing) over a whole signal, with a fixed or an automatic tail.
#pragma once
#include "engine/preset_record.h"
#include "host/plugin_host.h"
#include "tools/render/demo_signal.h"

struct TailSetting {
    bool automatic;  // until the output stays below -90 dBFS for a second, at most 60 s
    double seconds;  // otherwise: this many seconds of silence after the input
};

// Renders the signal (at its own rate) through one fresh effect playing
// `record`. 1, or 0 when the plug-in gives no effect.
int RenderThroughPlugin(const PluginLibrary& library, const PresetRecord& record, const StereoSignal& in, int block,
                        const TailSetting& tail, StereoSignal* out);
