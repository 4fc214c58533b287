#include "tools/render/plugin_render.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include "tools/render/render_options.h"

namespace {

// A host makes every call but the process calls from its user-interface
// thread, one at a time, and a plug-in may count on it (creating and deleting
// effects can share its module's state; this plug-in guards its own, but
// `--plugin` can load any library); the renders of a batch, each on its own
// thread, take turns here for those calls and process side by side.
std::mutex gHostCalls;

// One process call over `frames` frames of the input buffers; the output is
// held until it is known to belong to the render.
void Process(PluginStream* stream, int64_t frames) {
    float* inputs[2] = {stream->inLeft.data(), stream->inRight.data()};
    float* outputs[2] = {stream->outLeft.data(), stream->outRight.data()};
    stream->effect->processReplacing(stream->effect, inputs, outputs, static_cast<int32_t>(frames));
    const size_t count = static_cast<size_t>(frames);
    if (stream->heldStart > 0 && stream->heldStart == stream->heldLeft.size()) {
        stream->heldLeft.clear();
        stream->heldRight.clear();
        stream->heldStart = 0;
    } else if (stream->heldStart > 0 && stream->heldStart >= stream->heldLeft.size() / 2) {
        stream->heldLeft.erase(stream->heldLeft.begin(), stream->heldLeft.begin() + static_cast<std::ptrdiff_t>(stream->heldStart));
        stream->heldRight.erase(stream->heldRight.begin(), stream->heldRight.begin() + static_cast<std::ptrdiff_t>(stream->heldStart));
        stream->heldStart = 0;
    }
    stream->heldLeft.insert(stream->heldLeft.end(), stream->outLeft.begin(), stream->outLeft.begin() + static_cast<std::ptrdiff_t>(count));
    stream->heldRight.insert(stream->heldRight.end(), stream->outRight.begin(), stream->outRight.begin() + static_cast<std::ptrdiff_t>(count));
    stream->rendered += frames;
}

float Level(const PluginStream& stream, size_t i) {
    return std::max(std::fabs(stream.outLeft[i]), std::fabs(stream.outRight[i]));
}

// Where the held output stops being certain: everything before it is part
// of the render whatever comes later.
int64_t CertainEnd(const PluginStream& stream) {
    if (stream.phase == PluginStream::kFinished) return stream.total;
    if (stream.phase != PluginStream::kAutoTail) return stream.rendered;
    const int64_t rate = stream.rate;
    return std::min(stream.rendered,
                    std::min(std::max(stream.inputFrames, stream.lastLoud + rate), stream.inputFrames + stream.mostTail));
}

// After each second of the automatic tail (and at the input's end): another
// second, or the end.
void NextTailSecond(PluginStream* stream) {
    const int64_t rate = stream->rate, end = stream->rendered;
    const int64_t cap = stream->inputFrames + stream->mostTail;
    if (end < cap && end - std::min(end, stream->lastLoud) < rate) {
        stream->segmentEnd = std::min(end + rate, cap);
        stream->phase = PluginStream::kAutoTail;
        return;
    }
    // Keep one quiet second after the last loud frame.
    stream->total = std::min(end, std::max(stream->inputFrames, stream->lastLoud + rate));
    stream->phase = PluginStream::kFinished;
}

void InputEnded(PluginStream* stream) {
    stream->inputFrames = stream->rendered;
    if (!stream->tail.automatic) {
        stream->total = stream->inputFrames + static_cast<int64_t>(stream->tail.seconds * stream->rate);
        stream->phase = stream->rendered < stream->total ? PluginStream::kFixedTail : PluginStream::kFinished;
        return;
    }
    const double floorRatio = std::pow(10.0, kAutoTailFloorDb / 20.0);
    stream->floor = static_cast<float>(stream->inputPeak > 0.0f ? stream->inputPeak * floorRatio : floorRatio);
    // The last loud frame of the input part, within its last second; none
    // there means the sound had died a second before the input ended.
    const int64_t rate = stream->rate;
    stream->lastLoud = stream->inputFrames - rate;
    for (int64_t j = stream->inputFrames - 1; j >= std::max<int64_t>(0, stream->inputFrames - rate); --j)
        if (stream->recentLevel[static_cast<size_t>(j % rate)] >= stream->floor) {
            stream->lastLoud = j + 1;
            break;
        }
    NextTailSecond(stream);
}

// Renders one more call. 1, or 0 with `error` when upstream failed.
int RenderMore(PluginStream* stream, std::string* error) {
    const int64_t block = stream->block;
    switch (stream->phase) {
        case PluginStream::kInput: {
            const int64_t got = Pull(stream->upstream, stream->inLeft.data(), stream->inRight.data(), block, error);
            if (got < 0) return 0;
            float peak = stream->inputPeak;
            for (int64_t i = 0; i < got; ++i)
                peak = std::max(peak, std::max(std::fabs(stream->inLeft[static_cast<size_t>(i)]),
                                               std::fabs(stream->inRight[static_cast<size_t>(i)])));
            stream->inputPeak = peak;
            int64_t frames = got;
            if (got < block && !stream->tail.automatic) {
                // A fixed tail goes on in the same run of calls.
                const int64_t total = stream->rendered + got + static_cast<int64_t>(stream->tail.seconds * stream->rate);
                frames = std::min(block, total - stream->rendered);
                std::fill(stream->inLeft.begin() + got, stream->inLeft.begin() + frames, 0.0f);
                std::fill(stream->inRight.begin() + got, stream->inRight.begin() + frames, 0.0f);
            }
            const int64_t start = stream->rendered;
            if (frames > 0) Process(stream, frames);
            if (stream->tail.automatic) {
                const int64_t rate = stream->rate;
                for (int64_t i = 0; i < got; ++i)
                    stream->recentLevel[static_cast<size_t>((start + i) % rate)] = Level(*stream, static_cast<size_t>(i));
            }
            if (got < block) {
                stream->rendered = start + got;  // the input's end; a fixed tail's first frames follow
                InputEnded(stream);
                stream->rendered = start + frames;
                if (!stream->tail.automatic && stream->rendered >= stream->total) stream->phase = PluginStream::kFinished;
            }
            return 1;
        }
        case PluginStream::kFixedTail: {
            const int64_t frames = std::min(block, stream->total - stream->rendered);
            std::fill(stream->inLeft.begin(), stream->inLeft.begin() + frames, 0.0f);
            std::fill(stream->inRight.begin(), stream->inRight.begin() + frames, 0.0f);
            Process(stream, frames);
            if (stream->rendered >= stream->total) stream->phase = PluginStream::kFinished;
            return 1;
        }
        case PluginStream::kAutoTail: {
            const int64_t frames = std::min(block, stream->segmentEnd - stream->rendered);
            std::fill(stream->inLeft.begin(), stream->inLeft.begin() + frames, 0.0f);
            std::fill(stream->inRight.begin(), stream->inRight.begin() + frames, 0.0f);
            const int64_t start = stream->rendered;
            Process(stream, frames);
            for (int64_t i = 0; i < frames; ++i)
                if (Level(*stream, static_cast<size_t>(i)) >= stream->floor) stream->lastLoud = start + i + 1;
            if (stream->rendered == stream->segmentEnd) NextTailSecond(stream);
            return 1;
        }
        case PluginStream::kFinished:
        default:
            return 1;
    }
}

int64_t PullRendered(void* context, float* left, float* right, int64_t frames, std::string* error) {
    PluginStream* stream = static_cast<PluginStream*>(context);
    int64_t done = 0;
    while (done < frames) {
        const int64_t certain = CertainEnd(*stream) - stream->delivered;
        if (certain <= 0) {
            if (stream->phase == PluginStream::kFinished) break;
            if (!RenderMore(stream, error)) return -1;
            continue;
        }
        const int64_t take = std::min(frames - done, certain);
        std::memcpy(left + done, stream->heldLeft.data() + stream->heldStart, static_cast<size_t>(take) * sizeof(float));
        std::memcpy(right + done, stream->heldRight.data() + stream->heldStart, static_cast<size_t>(take) * sizeof(float));
        stream->heldStart += static_cast<size_t>(take);
        stream->delivered += take;
        done += take;
    }
    return done;
}

}  // namespace

int OpenPluginStream(PluginStream* stream, const PluginLibrary& library, const PresetRecord& record, int rate, int block,
                     const TailSetting& tail, StereoSource upstream) {
    std::lock_guard<std::mutex> hostThread(gHostCalls);
    AEffect* effect = library.entry(TestHostCallback);
    if (!effect) return 0;
    // A new record is faded in over the first samples after it arrives; that
    // happens on silence, then the reverb is cleared so the render starts clean.
    StartEffectWithRecord(effect, static_cast<float>(rate), block, record);

    stream->effect = effect;
    stream->block = block;
    stream->rate = rate;
    stream->upstream = upstream;
    stream->tail = tail;
    stream->mostTail = static_cast<int64_t>(kAutoTailMostSeconds * rate);
    if (tail.automatic) stream->recentLevel.assign(static_cast<size_t>(rate), 0.0f);
    for (std::vector<float>* buffer : {&stream->inLeft, &stream->inRight, &stream->outLeft, &stream->outRight})
        buffer->assign(static_cast<size_t>(block), 0.0f);
    return 1;
}

void ClosePluginStream(PluginStream* stream) {
    if (!stream->effect) return;
    std::lock_guard<std::mutex> hostThread(gHostCalls);
    Dispatch(stream->effect, effMainsChanged, 0, 0);
    Dispatch(stream->effect, effClose);
    stream->effect = nullptr;
}

StereoSource PluginSource(PluginStream* stream) { return StereoSource{PullRendered, stream}; }

bool TailReachedItsLongest(const PluginStream& stream) {
    return stream.tail.automatic && stream.phase == PluginStream::kFinished &&
           stream.rendered >= stream.inputFrames + stream.mostTail &&
           stream.rendered - std::min(stream.rendered, stream.lastLoud) < stream.rate;
}

int RenderThroughPlugin(const PluginLibrary& library, const PresetRecord& record, const StereoSignal& in, int block,
                        const TailSetting& tail, StereoSignal* out) {
    SignalReader reader{&in, 0};
    PluginStream stream;
    if (!OpenPluginStream(&stream, library, record, in.sampleRate, block, tail, SignalSource(&reader))) return 0;
    out->sampleRate = in.sampleRate;
    out->left.clear();
    out->right.clear();
    std::vector<float> left(65536), right(65536);
    std::string error;
    for (;;) {
        const int64_t got = Pull(PluginSource(&stream), left.data(), right.data(), 65536, &error);
        if (got <= 0) break;
        out->left.insert(out->left.end(), left.begin(), left.begin() + got);
        out->right.insert(out->right.end(), right.begin(), right.begin() + got);
        if (got < 65536) break;
    }
    ClosePluginStream(&stream);
    return 1;
}
