// nimbo-render: renders audio through the built plug-in, driven as a host
// drives it (main, dispatcher, processReplacing).
//
//   nimbo-render [--input in.wav] [--output out.wav] [--preset N | --chunk file]
//                [--outdir DIR] [--tail SECONDS] [--block N] [--plugin PATH]
//
// Without --input it renders the built-in demo (an impulse, then a short
// phrase) and also writes the impulse response and a picture of its decay.
#include <sndfile.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "bank/factory_bank.h"
#include "tests/host/plugin_host.h"
#include "tools/render/decay_plot.h"
#include "tools/render/demo_signal.h"

namespace {

struct Options {
    std::string input, output, chunkFile, plugin, outdir = "out";
    int preset = 1;
    double tailSeconds = 3.0;
    int block = 512;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: nimbo-render [--input in.wav] [--output out.wav] [--preset 1..%d | --chunk file]\n"
                 "                    [--outdir DIR] [--tail SECONDS] [--block N] [--plugin PATH]\n",
                 kFactoryPresetCount);
}

int ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--help" || arg == "-h") return 0;
        if (!value) return 0;
        if (arg == "--input") options->input = value;
        else if (arg == "--output") options->output = value;
        else if (arg == "--chunk") options->chunkFile = value;
        else if (arg == "--plugin") options->plugin = value;
        else if (arg == "--outdir") options->outdir = value;
        else if (arg == "--preset") options->preset = std::atoi(value);
        else if (arg == "--tail") options->tailSeconds = std::atof(value);
        else if (arg == "--block") options->block = std::atoi(value);
        else return 0;
        ++i;
    }
    if (options->block < 1 || options->block > 1 << 20) return 0;
    if (!(options->tailSeconds >= 0.0 && options->tailSeconds <= 600.0)) return 0;
    return 1;
}

int ReadChunkFile(const std::string& path, PresetRecord* record) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    unsigned char bytes[kPresetRecordSize + 1];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (got != kPresetRecordSize) {
        std::fprintf(stderr, "%s: a chunk file holds exactly %d bytes (got %s%zu)\n", path.c_str(),
                     kPresetRecordSize, got > kPresetRecordSize ? "more than " : "", got > kPresetRecordSize ? size_t(kPresetRecordSize) : got);
        return 0;
    }
    std::memcpy(record, bytes, kPresetRecordSize);
    return 1;
}

int ChooseRecord(const Options& options, PresetRecord* record) {
    if (!options.chunkFile.empty()) return ReadChunkFile(options.chunkFile, record);
    const FactoryPresetEntry* entry = FactoryEntry(options.preset);
    if (!entry) {
        std::fprintf(stderr, "no factory preset %d\n", options.preset);
        return 0;
    }
    BuildFactoryRecord(entry, record);
    return 1;
}

int ReadWav(const std::string& path, StereoSignal* signal) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        return 0;
    }
    if (info.channels < 1 || info.frames < 0 || info.frames > (int64_t(1) << 31) / info.channels) {
        std::fprintf(stderr, "%s: unsupported layout\n", path.c_str());
        sf_close(file);
        return 0;
    }
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
    sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    signal->sampleRate = info.samplerate;
    signal->left.resize(got);
    signal->right.resize(got);
    for (sf_count_t i = 0; i < got; ++i) {
        signal->left[i] = interleaved[i * info.channels];
        signal->right[i] = interleaved[i * info.channels + (info.channels > 1 ? 1 : 0)];
    }
    return 1;
}

int WriteWav(const std::string& path, const StereoSignal& signal) {
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    info.samplerate = signal.sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        return 0;
    }
    std::vector<float> interleaved(signal.left.size() * 2);
    for (size_t i = 0; i < signal.left.size(); ++i) {
        interleaved[2 * i] = signal.left[i];
        interleaved[2 * i + 1] = signal.right[i];
    }
    sf_count_t written = sf_writef_float(file, interleaved.data(), signal.left.size());
    sf_close(file);
    return written == static_cast<sf_count_t>(signal.left.size()) ? 1 : 0;
}

// Renders the whole signal through one fresh effect with the given record.
int Render(const PluginLibrary& library, const PresetRecord& record, const StereoSignal& in, int block,
           StereoSignal* out) {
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
    out->sampleRate = in.sampleRate;
    out->left.assign(in.left.size(), 0.0f);
    out->right.assign(in.right.size(), 0.0f);
    std::vector<float> inL = in.left, inR = in.right;
    for (size_t at = 0; at < inL.size(); at += block) {
        int frames = static_cast<int>(std::min<size_t>(block, inL.size() - at));
        float* inputs[2] = {inL.data() + at, inR.data() + at};
        float* outputs[2] = {out->left.data() + at, out->right.data() + at};
        effect->processReplacing(effect, inputs, outputs, frames);
    }
    Dispatch(effect, effMainsChanged, 0, 0);
    Dispatch(effect, effClose);
    return 1;
}

void AppendSilence(StereoSignal* signal, double seconds) {
    size_t extra = static_cast<size_t>(seconds * signal->sampleRate);
    signal->left.resize(signal->left.size() + extra, 0.0f);
    signal->right.resize(signal->right.size() + extra, 0.0f);
}

int RenderDemo(const PluginLibrary& library, const PresetRecord& record, const Options& options) {
    const int rate = 44100;
    StereoSignal demo = MakeDemoSignal(rate);
    AppendSilence(&demo, options.tailSeconds);
    StereoSignal wet;
    if (!Render(library, record, demo, options.block, &wet)) return 0;

    // The reverb's own impulse response: the same record with the dry path off.
    PresetRecord wetOnly = record;
    wetOnly.left.dryLevel = 0.0f;
    wetOnly.right.dryLevel = 0.0f;
    StereoSignal impulse;
    impulse.sampleRate = rate;
    impulse.left.assign(static_cast<size_t>(rate * 12), 0.0f);
    impulse.right.assign(impulse.left.size(), 0.0f);
    impulse.left[0] = impulse.right[0] = 1.0f;
    StereoSignal response;
    if (!Render(library, wetOnly, impulse, options.block, &response)) return 0;

    const std::string dir = options.outdir + "/";
    DecayCurve left = AnalyseDecay(response.left, rate);
    DecayCurve right = AnalyseDecay(response.right, rate);
    std::string title = std::string("Nimbo-V1 impulse response: ") + record.name;
    int ok = WriteWav(dir + "demo-input.wav", demo) && WriteWav(dir + "demo-output.wav", wet) &&
             WriteWav(dir + "impulse-response.wav", response) &&
             WriteDecayPlot(dir + "impulse-decay.png", left, right, title);
    if (ok)
        std::printf("preset \"%s\": RT60 left %.2f s, right %.2f s\nwrote %sdemo-input.wav, %sdemo-output.wav, "
                    "%simpulse-response.wav, %simpulse-decay.png\n",
                    record.name, left.rt60, right.rt60, dir.c_str(), dir.c_str(), dir.c_str(), dir.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        Usage();
        return 2;
    }
    PresetRecord record;
    if (!ChooseRecord(options, &record)) return 1;
    PluginLibrary library;
    std::string pluginPath = options.plugin.empty() ? DefaultPluginPath() : options.plugin;
    if (!OpenPluginLibrary(pluginPath, &library)) {
        std::fprintf(stderr, "cannot load the plug-in %s\n", pluginPath.c_str());
        return 1;
    }
    mkdir(options.outdir.c_str(), 0755);
    int ok;
    if (options.input.empty()) {
        ok = RenderDemo(library, record, options);
    } else {
        StereoSignal in, out;
        ok = ReadWav(options.input, &in);
        if (ok && !(in.sampleRate > 0 && in.sampleRate <= 1536000)) {
            std::fprintf(stderr, "%s: sample rate %d not supported\n", options.input.c_str(), in.sampleRate);
            ok = 0;
        }
        if (ok) {
            AppendSilence(&in, options.tailSeconds);
            ok = Render(library, record, in, options.block, &out);
        }
        std::string output = options.output.empty() ? options.outdir + "/rendered.wav" : options.output;
        if (ok) ok = WriteWav(output, out);
        if (ok) std::printf("wrote %s (%zu frames at %d Hz, preset \"%s\")\n", output.c_str(), out.left.size(), out.sampleRate, record.name);
    }
    ClosePluginLibrary(&library);
    return ok ? 0 : 1;
}
