// nimbo-render: renders audio through the built plug-in, driven as a host
// drives it (main, dispatcher, processReplacing). nimbo-render --help lists
// the flags.
//
// Without --input it renders the built-in demo (an impulse, then a short
// phrase) and also writes the impulse response and a picture of its decay.
// Files at any rate are rendered, streamed a block at a time: rates the
// plug-in cannot run at are resampled for the render and back. Exit codes:
// 0 done, 1 a file failed, 2 a bad argument.
#include <sys/stat.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <set>
#include <string>
#include "tools/render/batch_render.h"
#include "tools/render/decay_plot.h"
#include "tools/render/file_render.h"
#include "tools/render/gallery.h"
#include "tools/render/output_target.h"
#include "tools/render/plugin_render.h"
#include "tools/render/preset_choice.h"
#include "tools/render/render_options.h"
#include "tools/render/sound_writer.h"

namespace {

// Hands back the code it was given, so a caller can print the reason and leave in one statement:
// return Fail(kExitFailed, error). Messages go to stderr, which keeps them apart from the summary
// lines on stdout.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "nimbo-render: %s\n", message.c_str());
    return code;
}

// Writes one of the demo's files and reports what went above full scale.
int WriteReported(const std::string& path, const StereoSignal& signal, SampleFormat format) {
    SoundWriter report;
    std::string error;
    if (!WriteSignalFile(path, signal, format, &report, &error)) return Fail(kExitFailed, error);
    if (report.aboveFullScale > 0)
        std::fprintf(stderr, "nimbo-render: %s: %lld samples above full scale (peak %+.1f dBFS)%s\n", path.c_str(),
                     static_cast<long long>(report.aboveFullScale), 20.0 * std::log10(report.peak),
                     format == SampleFormat::kFloat ? ", kept as they are in the float file"
                                                    : ", clipped at full scale");
    return kExitOk;
}

// An RT60 for the summary line; 0 is what the analysis gives when the decay
// never fell 35 dB within the render (or there was no sound at all).
std::string Rt60Text(double rt60) {
    // The 12 s in this text repeats the length of the impulse buffer in RenderDemo; change the two
    // together.
    if (rt60 <= 0.0) return "not measurable in the 12 s render";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", rt60);
    return text;
}

// Makes two renders: the demo signal with the record as it is and the tail asked for, then a bare
// impulse with the dry path off for the decay analysis. Writing starts after both have succeeded,
// so a failed render leaves no half set of files.
int RenderDemo(const PluginLibrary& library, const PresetRecord& record, const RenderOptions& options) {
    const int rate = 44100;
    // There is no input file here whose format could be taken over, so kAsInput becomes float,
    // which also keeps peaks above full scale.
    const SampleFormat format = options.format == SampleFormat::kAsInput ? SampleFormat::kFloat : options.format;
    StereoSignal demo = MakeDemoSignal(rate);
    StereoSignal wet;
    const TailSetting tail{options.tailAuto, options.tailSeconds};
    if (!RenderThroughPlugin(library, record, demo, options.block, tail, &wet)) return Fail(kExitFailed, "the plug-in made no effect");
    // The render comes back longer than the demo when there is a tail. Silence at the end of the
    // dry signal gives demo-input.wav and demo-output.wav the same length, so they can be compared
    // frame by frame.
    demo.left.resize(wet.left.size(), 0.0f);
    demo.right.resize(wet.right.size(), 0.0f);

    // The reverb's own impulse response: the same record with the dry path off.
    PresetRecord wetOnly = record;
    wetOnly.left.dryLevel = 0.0f;
    wetOnly.right.dryLevel = 0.0f;
    StereoSignal impulse;
    impulse.sampleRate = rate;
    // 12 s at 44100 Hz is 529200 frames. The silence after the impulse already leaves room for the
    // decay, so the render below asks for no tail, whatever --tail says.
    impulse.left.assign(static_cast<size_t>(rate * 12), 0.0f);
    impulse.right.assign(impulse.left.size(), 0.0f);
    impulse.left[0] = impulse.right[0] = 1.0f;
    StereoSignal response;
    if (!RenderThroughPlugin(library, wetOnly, impulse, options.block, TailSetting{false, 0.0}, &response))
        return Fail(kExitFailed, "the plug-in made no effect");

    const std::string dir = options.outdir + "/";
    DecayCurve left = AnalyseDecay(response.left, rate);
    DecayCurve right = AnalyseDecay(response.right, rate);
    std::string title = std::string("Nimbo-V1 impulse response: ") + PrintableText(record.name, kPresetNameSize);
    // The first file that fails ends the demo; those written before it stay in the folder.
    for (const auto& file : {std::make_pair("demo-input.wav", &demo), std::make_pair("demo-output.wav", &wet),
                             std::make_pair("impulse-response.wav", &response)})
        if (int code = WriteReported(dir + file.first, *file.second, format)) return code;
    // The picture, too, appears only once it is whole.
    const std::string plot = dir + "impulse-decay.png", partial = plot + ".partial";
    // The order in the condition matters: the rename is tried only after the plot was written, so
    // an older picture stays in place until the new one is complete. Either failure removes the
    // partial file.
    if (!WriteDecayPlot(partial, left, right, title) || std::rename(partial.c_str(), plot.c_str()) != 0) {
        std::remove(partial.c_str());
        return Fail(kExitFailed, plot + ": cannot write it");
    }
    std::printf("preset \"%s\": RT60 left %s, right %s\nwrote %sdemo-input.wav, %sdemo-output.wav, "
                "%simpulse-response.wav, %simpulse-decay.png\n",
                PrintableText(record.name, kPresetNameSize).c_str(), Rt60Text(left.rt60).c_str(),
                Rt60Text(right.rt60).c_str(), dir.c_str(), dir.c_str(), dir.c_str(), dir.c_str());
    return kExitOk;
}

// A folder for the outputs: made when it is missing. 1, or 0 with `error`.
int EnsureFolder(const std::string& dir, std::string* error) {
    if (mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST) {
        struct stat info;
        if (stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return 1;
        *error = dir + ": not a folder";
        return 0;
    }
    *error = dir + ": cannot make the folder (" + std::strerror(errno) + ")";
    return 0;
}

// The output of one input under --output-dir: the input's own name, as a WAV
// file unless it is a type the renderer writes (WAV, FLAC, AIFF).
std::string OutputNameFor(const std::string& dir, const std::string& input) {
    const size_t slash = input.rfind('/');
    std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
    const size_t dot = name.rfind('.');
    std::string extension;
    for (char c : dot == std::string::npos ? std::string() : name.substr(dot))
        extension += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension != ".wav" && extension != ".flac" && extension != ".aif" && extension != ".aiff")
        name = (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".wav";
    return dir + "/" + name;
}

// The record's wet or dry level set to `db` as the editor's level knob sets
// it: the knob's magnitude, within its range, times the level's sign.
void SetLevel(float* level, double db) {
    const float magnitude = std::min(1.9952623f, std::max(2.5118864e-26f, static_cast<float>(std::pow(10.0, db / 20.0))));
    *level = *level < 0.0f ? -magnitude : magnitude;
}

int RenderFiles(const PluginLibrary& library, const PresetRecord& record, const RenderOptions& options,
                const std::string& pluginPath) {
    std::string error;
    std::vector<std::string> outputs;
    if (!options.outputDir.empty()) {
        if (!EnsureFolder(options.outputDir, &error)) return Fail(kExitFailed, error);
        std::set<std::string> seen;
        for (const std::string& input : options.inputs) {
            outputs.push_back(OutputNameFor(options.outputDir, input));
            if (!seen.insert(outputs.back()).second)
                return Fail(kExitUsage, "--output-dir: two inputs would both be rendered to " + outputs.back() +
                                            "; render them into different folders");
        }
    } else {
        if (options.output.empty() && !EnsureFolder(options.outdir, &error)) return Fail(kExitFailed, error);
        outputs.push_back(options.output.empty() ? options.outdir + "/rendered.wav" : options.output);
    }
    std::vector<ReadFile> reads;
    for (const std::string& input : options.inputs) reads.push_back(ReadFile{"--input", input});
    reads.push_back(ReadFile{"--bank", options.bankFile});
    reads.push_back(ReadFile{"--chunk", options.chunkFile});
    reads.push_back(ReadFile{"--plugin", pluginPath});
    // Every output is checked before anything is rendered.
    for (const std::string& output : outputs) {
        OutputTarget target;
        int code;
        if (!CheckOutputTarget(output, reads, &target, &error, &code)) return Fail(code, error);
    }
    RemoveTemporaryOnSignals();
    if (options.inputs.size() > 1) return RenderBatch(library, record, options, outputs, reads);
    return RenderFile(library, record, options, options.inputs[0], outputs[0], reads);
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string error;
    if (!ParseRenderOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "nimbo-render: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(RenderUsage(), stdout);
        return kExitOk;
    }
    if (options.version) {
        std::printf("%s\n", RenderVersion().c_str());
        return kExitOk;
    }
    if (options.listPresets) {
        int code = ListPresets(options, &error);
        return code == kExitOk ? code : Fail(code, error);
    }
    PresetRecord record;
    if (options.gallery.empty()) {
        int code = ChooseRecord(options, &record, &error);
        if (code != kExitOk) return Fail(code, error);
        for (ChannelParams* channel : {&record.left, &record.right}) {
            if (options.wetGiven) SetLevel(&channel->wetLevel, options.wetDb);
            if (options.dryGiven) SetLevel(&channel->dryLevel, options.dryDb);
        }
    }
    PluginLibrary library;
    std::string pluginPath = options.plugin.empty() ? DefaultPluginPath() : options.plugin;
    if (!OpenPluginLibrary(pluginPath, &library))
        return Fail(kExitFailed, "cannot load the plug-in " + pluginPath + " (" + PluginLoadError() + ")");
    int code;
    if (!options.gallery.empty()) {
        code = EnsureFolder(options.gallery, &error) && WriteFactoryGallery(library, options.gallery, &error)
                   ? kExitOk
                   : Fail(kExitFailed, error);
        if (code == kExitOk)
            std::printf("wrote %s/factory-decays.png and %s/factory-rt60.csv\n", options.gallery.c_str(),
                        options.gallery.c_str());
    } else if (options.inputs.empty()) {
        code = EnsureFolder(options.outdir, &error) ? RenderDemo(library, record, options) : Fail(kExitFailed, error);
    } else {
        code = RenderFiles(library, record, options, pluginPath);
    }
    ClosePluginLibrary(&library);
    return code;
}
