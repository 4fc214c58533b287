// nimbo-render: renders audio through the built plug-in, driven as a host
// drives it (main, dispatcher, processReplacing). nimbo-render --help lists
// the flags.
//
// Without --input it renders the built-in demo (an impulse, then a short
// phrase) and also writes the impulse response and a picture of its decay.
// Files at any rate are rendered: rates the plug-in cannot run at are
// resampled for the render and back. Exit codes: 0 done, 1 a file failed,
// 2 a bad argument.
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include "tools/render/audio_file.h"
#include "tools/render/decay_plot.h"
#include "tools/render/gallery.h"
#include "tools/render/plugin_render.h"
#include "tools/render/preset_choice.h"
#include "tools/render/render_options.h"
#include "tools/render/resample.h"

namespace {

// Hands back the code it was given, so a caller can print the reason and leave in one statement:
// return Fail(kExitFailed, error). Messages go to stderr, which keeps them apart from the summary
// lines on stdout.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "nimbo-render: %s\n", message.c_str());
    return code;
}

// Writes one output file and reports what went above full scale.
int WriteReported(const std::string& path, const StereoSignal& signal, SampleFormat format) {
    // Samples above full scale cause a note, not a failure, and the result is still kExitOk. That
    // value is 0, so callers can write "if (int code = WriteReported(...)) return code" and carry
    // on after a success.
    WriteReport report;
    std::string error;
    if (!WriteOutputFile(path, signal, format, &report, &error)) return Fail(kExitFailed, error);
    if (report.aboveFullScale > 0)
        std::fprintf(stderr, "nimbo-render: %s: %lld samples above full scale (peak %+.1f dBFS)%s\n", path.c_str(),
                     static_cast<long long>(report.aboveFullScale), report.peakDb,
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

// 1 when both names lead to one existing file (also through links).
int SameFile(const std::string& a, const std::string& b) {
    // A path that stat cannot find counts as different, so an output that does not exist yet
    // passes. Device and inode together also match names that differ as text, such as a.wav and
    // ./a.wav.
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Reads the file, brings it to a rate the plug-in can run at, renders it, brings the result back
// to the file's rate and writes it. Bad arguments and unusable input are refused before the
// render, and nothing is written until the last stage.
int RenderFile(const PluginLibrary& library, const PresetRecord& record, const RenderOptions& options) {
    InputFile input;
    std::string error;
    const std::string output = options.output.empty() ? options.outdir + "/rendered.wav" : options.output;
    // Must come before the write, which would destroy the source. The default output needs the
    // test too: out/rendered.wav may itself be given as --input.
    if (SameFile(options.input, output))
        return Fail(kExitUsage, "--output: " + output + " is the --input file, and the render would replace it; "
                                "give the output another name");
    if (!ReadInputFile(options.input, &input, &error)) return Fail(kExitFailed, error);
    if (input.channels > 2) {
        if (options.strictChannels)
            return Fail(kExitUsage, options.input + " has " + std::to_string(input.channels) +
                                        " channels and --strict-channels takes at most two; without it, channels 1 "
                                        "and 2 are rendered");
        std::fprintf(stderr, "nimbo-render: %s has %d channels: rendering channels 1 and 2 as left and right, "
                     "leaving out channels 3 to %d\n", options.input.c_str(), input.channels, input.channels);
    }
    const SampleFormat format = options.format == SampleFormat::kAsInput ? input.format : options.format;
    // With kAsInput the format is known only once the input has been read, so this cannot move
    // into the option parser. Testing before the render spares the user a long wait for a refusal.
    if (!OutputTypeHolds(output, format, &error)) return Fail(kExitUsage, error);
    const int rate = input.signal.sampleRate;
    // Within these limits the conversion stays far from libsamplerate's 256:1: 1000 Hz goes up to
    // 48000 Hz by 48, and 768000 Hz comes down to it by 16.
    if (rate < kLowestFileRate || rate > kHighestFileRate)
        return Fail(kExitFailed, options.input + ": a sample rate of " + std::to_string(rate) +
                                     " Hz is outside what the renderer takes (" + std::to_string(kLowestFileRate) +
                                     " to " + std::to_string(kHighestFileRate) + " Hz)");
    const int renderRate = RenderRateFor(rate);
    StereoSignal atRenderRate;
    // The rates differ only when the file lies outside the direct range, so the message has two
    // cases to tell apart: too low or too high.
    if (renderRate != rate) {
        std::fprintf(stderr, "nimbo-render: %s is at %d Hz, %s: resampled to %d Hz for the render and back to %d Hz\n",
                     options.input.c_str(), rate,
                     rate < kLowestDirectRate ? "where the plug-in passes nothing (it needs more than 11000 Hz)"
                                              : "above the 192000 Hz the renderer runs at",
                     renderRate, rate);
        // Rounded up, so that even a file shorter than one frame at the render
        // rate keeps its sound.
        const size_t frames = static_cast<size_t>(
            std::ceil(static_cast<double>(input.signal.left.size()) * renderRate / rate));
        // For example, 5 frames at 384000 Hz make 0.625 of a frame at 48000 Hz; rounding up gives
        // 1, where cutting off would give an empty signal.
        if (!ResampleSignal(input.signal, renderRate, frames, &atRenderRate, &error)) return Fail(kExitFailed, error);
    } else {
        atRenderRate = input.signal;
    }
    StereoSignal rendered, out;
    if (!RenderThroughPlugin(library, record, atRenderRate, options.block, TailSetting{options.tailAuto, options.tailSeconds},
                             &rendered))
        return Fail(kExitFailed, "the plug-in made no effect");
    if (renderRate != rate) {
        // Back to the file's own length plus the tail asked for.
        const double renderedSeconds = static_cast<double>(rendered.left.size()) / renderRate;
        const size_t tail = static_cast<size_t>(options.tailSeconds * rate);
        // One second at 8000 Hz with a 3 s tail gives 8000 + 24000 = 32000 frames. An automatic
        // tail has no length known beforehand, so the render's own duration decides: 96000 frames
        // at 48000 Hz are 2 s, or 16000 frames at 8000 Hz.
        const size_t frames = options.tailAuto ? static_cast<size_t>(std::llround(renderedSeconds * rate))
                                               : input.signal.left.size() + tail;
        if (!ResampleSignal(rendered, rate, frames, &out, &error)) return Fail(kExitFailed, error);
    } else {
        out = rendered;
    }
    // Float input of another width also arrives as kFloat, so its samples change width on the way
    // out. The note is left out when --format was given, since the user then chose the output.
    if (options.format == SampleFormat::kAsInput && input.format == SampleFormat::kFloat &&
        input.formatName.find("32 bit float") == std::string::npos)
        std::fprintf(stderr, "nimbo-render: %s holds %s samples: writing 32-bit float (--format chooses)\n",
                     options.input.c_str(), input.formatName.c_str());
    if (int code = WriteReported(output, out, format)) return code;
    std::printf("wrote %s (%zu frames at %d Hz, %s, preset \"%s\")\n", output.c_str(), out.left.size(), out.sampleRate,
                FormatName(format), PrintableText(record.name, kPresetNameSize).c_str());
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string error;
    if (!ParseRenderOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "nimbo-render: %s\n", error.c_str());
        return kExitUsage;
    }
    // Help is answered after the whole command line has parsed, so a bad flag next to --help still
    // ends with exit code 2.
    if (options.help) {
        std::fputs(RenderUsage(), stdout);
        return kExitOk;
    }
    if (options.listPresets) {
        int code = ListPresets(options, &error);
        return code == kExitOk ? code : Fail(code, error);
    }
    PresetRecord record;
    // The record is settled before the plug-in is loaded, so a wrong preset or file is reported
    // without needing the plug-in. The gallery takes no record.
    if (options.gallery.empty()) {
        int code = ChooseRecord(options, &record, &error);
        if (code != kExitOk) return Fail(code, error);
    }
    PluginLibrary library;
    std::string pluginPath = options.plugin.empty() ? DefaultPluginPath() : options.plugin;
    if (!OpenPluginLibrary(pluginPath, &library)) return Fail(kExitFailed, "cannot load the plug-in " + pluginPath);
    int code;
    if (!options.gallery.empty()) {
        // The result is not looked at because a folder that already exists makes mkdir fail too.
        // It makes one level only, so the parent folder must exist.
        mkdir(options.gallery.c_str(), 0755);
        code = WriteFactoryGallery(library, options.gallery, &error) ? kExitOk : Fail(kExitFailed, error);
        if (code == kExitOk)
            std::printf("wrote %s/factory-decays.png and %s/factory-rt60.csv\n", options.gallery.c_str(),
                        options.gallery.c_str());
    } else if (options.input.empty()) {
        mkdir(options.outdir.c_str(), 0755);
        code = RenderDemo(library, record, options);
    } else {
        // With --output the outdir plays no part, so no empty folder is made for it.
        if (options.output.empty()) mkdir(options.outdir.c_str(), 0755);
        code = RenderFile(library, record, options);
    }
    // The three branches above set code instead of returning, so that each of them reaches this
    // close. A return inside a branch would skip it.
    ClosePluginLibrary(&library);
    return code;
}
