/*
 * Pulls a sound file through a chain of stages: the reader, a resampler up if needed, the plug-in,
 * and a resampler back down. Asking the last stage for a block draws frames through all the
 * others. RunPass builds, drains and closes the chain for one pass, handing the blocks to a
 * SoundWriter. RenderFile settles the checks first, runs a measuring pass when normalizing, and
 * then runs the writing pass. The output target is opened only before the writing pass, and from
 * there it is either committed or aborted.
 */
#include "tools/render/file_render.h"
#include <cmath>
#include <cstdio>
#include "tools/render/input_file.h"
#include "tools/render/plugin_render.h"
#include "tools/render/preset_choice.h"
#include "tools/render/progress_line.h"
#include "tools/render/render_messages.h"
#include "tools/render/resample.h"
#include "tools/render/sound_writer.h"

namespace {

// Frames asked of the last stage at a time; a shorter answer means the render has ended.
const int64_t kWriteFrames = 4096;

// Returns the code it is given, so a failing check can report and leave in one statement.
int Fail(RenderMessages* messages, int code, const std::string& message) {
    Say(messages, stderr, "nimbo-render: %s\n", message.c_str());
    return code;
}

// The file as the first stage of the render.
struct FileStage {
    InputFile* file;
    // Set by the first short read; later pulls then give 0 without touching the file.
    bool ended;
    // Counted at the file's rate. The resampler on the way back watches this and `ended` through
    // pointers while the file is being read.
    int64_t framesRead;
};

// `context` must be a FileStage. Gives the frames read, 0 after the end, or -1 with `error`.
int64_t PullFile(void* context, float* left, float* right, int64_t frames, std::string* error) {
    FileStage* stage = static_cast<FileStage*>(context);
    if (stage->ended) return 0;
    const int64_t got = ReadInputFrames(stage->file, left, right, frames, error);
    if (got < 0) return -1;
    stage->framesRead += got;
    // A file of 10000 frames pulled 4096 at a time gives 4096, 4096 and 1808, and the third read
    // marks the end.
    if (got < frames) stage->ended = true;
    return got;
}

// Filled at the end of a pass, also of a failed one; with --normalize the writing pass overwrites
// what the measuring pass left.
struct PassResult {
    int64_t frames = 0;
    int64_t aboveFullScale = 0;
    float peak = 0.0f;
    bool tailCapped = false;
};

// One pass over the file: through the stages into `writer` (which only
// measures when it has no file). 1, or 0 with `error`.
int RunPass(const PluginLibrary& library, const PresetRecord& record, const RenderOptions& options, InputFile* file,
            SoundWriter* writer, ProgressLine* progress, PassResult* result, std::string* error) {
    const int rate = file->sampleRate, renderRate = RenderRateFor(rate);
    // The stages refer to one another by address, so all of them live in this function until the
    // chain is closed.
    FileStage stage{file, false, 0};
    StereoSource source{PullFile, &stage};
    ResampleStream up, down;
    PluginStream plugin;
    const TailSetting tail{options.tailAuto, options.tailSeconds};
    int ok = 1;
    // When the two rates agree neither resampler opens, and the plug-in pulls straight from the
    // file.
    if (renderRate != rate)
        ok = OpenResampleStream(&up, source, rate, renderRate, ResampledLength::kScaledUp, FileProgress{}, error);
    if (ok && !OpenPluginStream(&plugin, library, record, renderRate, options.block, tail,
                                renderRate != rate ? ResampledSource(&up) : source)) {
        *error = "the plug-in made no effect";
        ok = 0;
    }
    StereoSource rendered = PluginSource(&plugin);
    if (ok && renderRate != rate) {
        // Back to the file's own length plus the tail asked for, or the
        // automatic tail's length at the file's rate.
        const FileProgress progressOfFile{&stage.framesRead, &stage.ended,
                                          static_cast<int64_t>(options.tailSeconds * rate)};
        ok = OpenResampleStream(&down, rendered, renderRate, rate,
                                options.tailAuto ? ResampledLength::kScaledNear : ResampledLength::kFileAndTail,
                                progressOfFile, error);
        rendered = ResampledSource(&down);
    }
    std::vector<float> left(kWriteFrames), right(kWriteFrames);
    while (ok) {
        const int64_t got = Pull(rendered, left.data(), right.data(), kWriteFrames, error);
        if (got < 0 || (got > 0 && !WriteSoundFrames(writer, left.data(), right.data(), got, error))) {
            ok = 0;
            break;
        }
        UpdateProgressLine(progress, writer->framesWritten);
        // A short block has already been written above and is the last one. An end exactly on a
        // block boundary shows as 0 frames and also stops here.
        if (got < kWriteFrames) break;
    }
    result->frames = writer->framesWritten;
    result->aboveFullScale = writer->aboveFullScale;
    result->peak = writer->peak;
    // Asked before the plug-in stream is closed below, and only meaningful for a pass that ran to
    // its end.
    result->tailCapped = ok && TailReachedItsLongest(plugin);
    // Closed from the output side back, since each stage pulls from the one before it. The calls
    // are made whichever stages were opened, so a failure halfway needs no path of its own.
    CloseResampleStream(&down);
    ClosePluginStream(&plugin);
    CloseResampleStream(&up);
    return ok;
}

// Silence gives -1e9 instead of minus infinity; a magnitude of 0.5 gives about -6.02.
double Decibels(double magnitude) { return magnitude > 0.0 ? 20.0 * std::log10(magnitude) : -1e9; }

}  // namespace

int RenderFile(const PluginLibrary& library, const PresetRecord& record, const RenderOptions& options,
               const std::string& input, const std::string& output, const std::vector<ReadFile>& reads,
               RenderMessages* messages, BatchProgress* batch) {
    std::string error;
    int code = kExitOk;
    OutputTarget target;
    if (!CheckOutputTarget(output, reads, &target, &error, &code)) return Fail(messages, code, error);
    InputFile file;
    if (!OpenInputFile(input, &file, &error)) return Fail(messages, kExitFailed, error);
    // Closes the input on every return below. If reopening for the second pass fails, this runs on
    // a file already closed, so CloseInputFile has to accept that.
    struct Closer {
        InputFile* file;
        ~Closer() { CloseInputFile(file); }
    } closer{&file};
    if (file.channels > 2) {
        if (options.strictChannels)
            return Fail(messages, kExitUsage, input + " has " + std::to_string(file.channels) +
                                                  " channels and --strict-channels takes at most two; without it, channels 1 "
                                                  "and 2 are rendered");
        Say(messages, stderr, "nimbo-render: %s has %d channels: rendering channels 1 and 2 as left and right, "
            "leaving out channels 3 to %d\n", input.c_str(), file.channels, file.channels);
    } else if (file.channels == 1) {
        Say(messages, stderr, "nimbo-render: %s is mono: it feeds both inputs of the plug-in\n", input.c_str());
    }
    // Settled once, so that both passes, the type check and the closing message agree on the
    // format. The check comes before any rendering time is spent.
    const SampleFormat format = options.format == SampleFormat::kAsInput ? file.format : options.format;
    if (!OutputTypeHolds(output, target.type, format, target.stream, &error)) return Fail(messages, kExitUsage, error);
    const int rate = file.sampleRate;
    if (rate < kLowestFileRate || rate > kHighestFileRate)
        return Fail(messages, kExitFailed, input + ": a sample rate of " + std::to_string(rate) +
                                               " Hz is outside what the renderer takes (" + std::to_string(kLowestFileRate) +
                                               " to " + std::to_string(kHighestFileRate) + " Hz)");
    const int renderRate = RenderRateFor(rate);
    if (renderRate != rate)
        Say(messages, stderr, "nimbo-render: %s is at %d Hz, %s: resampled to %d Hz for the render and back to %d Hz\n",
            input.c_str(), rate,
            rate < kLowestDirectRate ? "where the plug-in passes nothing (it needs more than 11000 Hz)"
                                     : "above the 192000 Hz the renderer runs at",
            renderRate, rate);
    // kFloat also stands for file formats with no SampleFormat of their own. A 64-bit float file,
    // for example, comes out as 32-bit, and the user is told.
    if (options.format == SampleFormat::kAsInput && file.format == SampleFormat::kFloat &&
        file.formatName.find("32 bit float") == std::string::npos)
        Say(messages, stderr, "nimbo-render: %s holds %s samples: writing 32-bit float (--format chooses)\n",
            input.c_str(), file.formatName.c_str());

    // The part after the last slash: "takes/drum.wav" becomes "drum.wav", and a name without a
    // slash stays whole.
    const std::string label = input.substr(input.rfind('/') == std::string::npos ? 0 : input.rfind('/') + 1);
    // Decibels to a factor: -6 dB gives about 0.501. A peak found by --normalize replaces this
    // value below.
    float gain = options.gainGiven ? static_cast<float>(std::pow(10.0, options.gainDb / 20.0)) : 1.0f;
    ProgressLine progress;
    PassResult result;
    if (options.normalize) {
        // This writer has no descriptor and so only measures. Its gain of 1 makes the peak that of
        // the render itself.
        SoundWriter measure;
        OpenSoundWriter(&measure, output, -1, false, target.type, format, rate, -1, 1.0f, &error);
        StartProgressLine(&progress, label + " (measuring the peak)", rate, file.frames, options.quiet, batch);
        const int measured = RunPass(library, record, options, &file, &measure, &progress, &result, &error);
        EndProgressLine(&progress);
        if (!measured) return Fail(messages, kExitFailed, error);
        // The measuring pass has read the file to its end; reopening starts the second pass at the
        // first frame again.
        CloseInputFile(&file);
        if (!OpenInputFile(input, &file, &error)) return Fail(messages, kExitFailed, error);
        // A peak of 0 would divide by zero. Otherwise the gain is target over peak: -1 dBFS with a
        // peak of 0.5 is 0.891 / 0.5 = 1.78, or +5.02 dB.
        if (result.peak > 0.0f) {
            gain = static_cast<float>(std::pow(10.0, options.normalizeDb / 20.0) / result.peak);
            Say(messages, stderr, "nimbo-render: %s: peak %.2f dBFS brought to %.2f dBFS (gain %+.2f dB)\n",
                output.c_str(), Decibels(result.peak), options.normalizeDb, Decibels(gain));
        } else {
            Say(messages, stderr, "nimbo-render: %s: the render is silent; --normalize leaves it as it is\n",
                output.c_str());
        }
    }

    // Opened this late so that a failed measuring pass has no output to undo. Every failure from
    // here on goes through AbortOutputTarget.
    if (!OpenOutputTarget(&target, &error)) return Fail(messages, kExitFailed, error);
    // The output's length if it can be told beforehand: 441000 frames at 44100 Hz with a 2 s tail
    // make 529200. An automatic tail or an input of unknown length gives -1.
    const int64_t knownFrames = !options.tailAuto && file.frames >= 0
                                    ? file.frames + static_cast<int64_t>(options.tailSeconds * rate)
                                    : -1;
    SoundWriter writer;
    if (!OpenSoundWriter(&writer, output, target.descriptor, target.stream, target.type, format, rate, knownFrames, gain,
                         &error)) {
        AbortOutputTarget(&target);
        return Fail(messages, kExitFailed, error);
    }
    StartProgressLine(&progress, options.normalize ? label + " (writing)" : label, rate, file.frames, options.quiet, batch);
    int ok = RunPass(library, record, options, &file, &writer, &progress, &result, &error);
    EndProgressLine(&progress);
    std::string closeError;
    // The writer is closed even after a failed pass, but its error counts only when the pass
    // succeeded, so the first failure is the one reported.
    if (!CloseSoundWriter(&writer, &closeError) && ok) {
        error = closeError;
        ok = 0;
    }
    // The commit needs the writer closed first, and is tried only when everything before it
    // succeeded. A failed commit is aborted like a failed pass.
    if (!ok || !CommitOutputTarget(&target, &error)) {
        AbortOutputTarget(&target);
        return Fail(messages, kExitFailed, error);
    }
    if (result.tailCapped)
        Say(messages, stderr, "nimbo-render: %s: the tail had not fallen %.0f dB below the input's peak after %.0f s, "
            "where the automatic tail ends (--tail SECONDS renders longer)\n", output.c_str(), -kAutoTailFloorDb, kAutoTailMostSeconds);
    if (result.aboveFullScale > 0)
        Say(messages, stderr, "nimbo-render: %s: %lld samples above full scale (peak %+.1f dBFS)%s\n", output.c_str(),
            static_cast<long long>(result.aboveFullScale), Decibels(result.peak),
            format == SampleFormat::kFloat ? ", kept as they are in the float file" : ", clipped at full scale");
    if (!options.quiet)
        Say(messages, target.toStdout ? stderr : stdout, "wrote %s (%lld frames at %d Hz, %s, preset \"%s\")\n",
            target.name == "-" ? "the standard output" : output.c_str(), static_cast<long long>(result.frames),
            rate, FormatName(format), PrintableText(record.name, kPresetNameSize).c_str());
    return kExitOk;
}
