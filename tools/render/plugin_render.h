// Driving the built plug-in as a host does (main, dispatcher,
// processReplacing) over a stream, with a fixed or an automatic tail.
//
// The input is processed in calls of the block size from its first frame;
// a fixed tail continues the same run of calls over silence. An automatic
// tail is rendered after the input one second at a time (each second in
// calls of the block size) until the output has stayed below the floor for a
// second, at most kAutoTailMostSeconds; the output then ends one second
// after the last frame at or above the floor, never before the input's end.
// The floor is kAutoTailFloorDb below the peak of the input the plug-in
// received (below full scale for a silent input).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "engine/preset_record.h"
#include "host/plugin_host.h"
#include "tools/render/demo_signal.h"
#include "tools/render/stereo_source.h"

struct TailSetting {
    bool automatic;  // until the output has stayed below the floor for a second
    double seconds;  // otherwise: this many seconds of silence after the input
};

struct PluginStream {
    AEffect* effect = nullptr;
    int block = 512, rate = 0;
    StereoSource upstream{};
    TailSetting tail{true, 0.0};
    enum Phase { kInput, kFixedTail, kAutoTail, kFinished } phase = kInput;
    int64_t rendered = 0;     // frames through the plug-in
    int64_t delivered = 0;    // frames given downstream
    int64_t inputFrames = -1; // known at the input's end
    int64_t total = -1;       // the output's length, once known
    // The automatic tail.
    float inputPeak = 0.0f, floor = 0.0f;
    int64_t lastLoud = 0;      // one past the last frame at or above the floor
    int64_t segmentEnd = 0;    // the end of the second being rendered
    int64_t mostTail = 0;
    std::vector<float> recentLevel;  // the input part's last second of output levels (a ring)
    // One call's buffers, and the output not yet given downstream.
    std::vector<float> inLeft, inRight, outLeft, outRight;
    std::vector<float> heldLeft, heldRight;
    size_t heldStart = 0;
};

// A fresh effect playing `record` at `rate`, reading `upstream`. 1, or 0
// when the plug-in gives no effect.
int OpenPluginStream(PluginStream* stream, const PluginLibrary& library, const PresetRecord& record, int rate, int block,
                     const TailSetting& tail, StereoSource upstream);
void ClosePluginStream(PluginStream* stream);

StereoSource PluginSource(PluginStream* stream);

// 1 when the automatic tail ran to its longest without falling silent.
bool TailReachedItsLongest(const PluginStream& stream);

// Renders a whole signal (at its own rate) through one fresh effect. 1, or 0
// when the plug-in gives no effect.
int RenderThroughPlugin(const PluginLibrary& library, const PresetRecord& record, const StereoSignal& in, int block,
                        const TailSetting& tail, StereoSignal* out);
