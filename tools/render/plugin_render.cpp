#include "tools/render/plugin_render.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "tools/render/render_options.h"

namespace {

struct Session {
    AEffect* effect;
    int block;
    // Renders frames [from, to) of in into out (both already sized).
    void Run(std::vector<float>& inL, std::vector<float>& inR, StereoSignal* out, size_t from, size_t to) {
        for (size_t at = from; at < to; at += static_cast<size_t>(block)) {
            int frames = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), to - at));
            float* inputs[2] = {inL.data() + at, inR.data() + at};
            float* outputs[2] = {out->left.data() + at, out->right.data() + at};
            effect->processReplacing(effect, inputs, outputs, frames);
        }
    }
};

}  // namespace

int RenderThroughPlugin(const PluginLibrary& library, const PresetRecord& record, const StereoSignal& in, int block,
                        const TailSetting& tail, StereoSignal* out) {
    AEffect* effect = library.entry(TestHostCallback);
    if (!effect) return 0;
    Dispatch(effect, effOpen);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(in.sampleRate));
    Dispatch(effect, effSetBlockSize, 0, block);
    PresetRecord chunk = record;
    Dispatch(effect, effSetChunk, 0, kPresetRecordSize, &chunk);
    // A new record is faded in over the first samples after it arrives; let
    // that happen on silence, then clear the reverb so the render starts clean.
    std::vector<float> silence(64, 0.0f), scratchL(64), scratchR(64);
    float* silentInputs[2] = {silence.data(), silence.data()};
    float* scratchOutputs[2] = {scratchL.data(), scratchR.data()};
    effect->processReplacing(effect, silentInputs, scratchOutputs, 64);
    Dispatch(effect, effMainsChanged, 0, 1);

    const size_t rate = static_cast<size_t>(in.sampleRate);
    const size_t frames = in.left.size();
    const size_t fixedTail = tail.automatic ? 0 : static_cast<size_t>(tail.seconds * in.sampleRate);
    std::vector<float> inL = in.left, inR = in.right;
    inL.resize(frames + fixedTail, 0.0f);
    inR.resize(frames + fixedTail, 0.0f);
    out->sampleRate = in.sampleRate;
    out->left.assign(inL.size(), 0.0f);
    out->right.assign(inL.size(), 0.0f);
    Session session{effect, block};
    session.Run(inL, inR, out, 0, inL.size());

    if (tail.automatic) {
        // One second at a time until the last second stayed below the floor.
        const float floor = static_cast<float>(std::pow(10.0, kAutoTailFloorDb / 20.0));
        const size_t most = static_cast<size_t>(kAutoTailMostSeconds * in.sampleRate);
        size_t lastLoud = frames;  // one past the last loud sample
        for (size_t j = 0; j < frames; ++j)
            if (std::fabs(out->left[j]) >= floor || std::fabs(out->right[j]) >= floor) lastLoud = j + 1;
        size_t end = frames;
        while (end < frames + most && end - std::min(end, lastLoud) < rate) {
            size_t next = std::min(end + rate, frames + most);
            inL.resize(next, 0.0f);
            inR.resize(next, 0.0f);
            out->left.resize(next, 0.0f);
            out->right.resize(next, 0.0f);
            session.Run(inL, inR, out, end, next);
            for (size_t j = end; j < next; ++j)
                if (std::fabs(out->left[j]) >= floor || std::fabs(out->right[j]) >= floor) lastLoud = j + 1;
            end = next;
        }
        // Keep one quiet second after the last loud sample.
        size_t keep = std::min(end, std::max(frames, lastLoud + rate));
        out->left.resize(keep);
        out->right.resize(keep);
    }
    Dispatch(effect, effMainsChanged, 0, 0);
    Dispatch(effect, effClose);
    return 1;
}
