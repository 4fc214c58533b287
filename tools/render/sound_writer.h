// Writing a render a block at a time: stereo in the input's own sample
// format or the one asked for, 16-bit with TPDF dither, samples above full
// scale counted and held at full scale in PCM (never wrapped), a gain on the
// way. A file gets a complete header from libsndfile; a stream (a pipe, a
// device) cannot be sought back in, so it gets a header written up front:
// WAV with its sizes when the length is known (the "unknown" sizes a pipe
// writer uses otherwise), or FLAC, whose rewritten stream header is dropped.
#pragma once
#include <sndfile.h>
#include <cstdint>
#include <string>
#include <vector>
#include "tools/render/demo_signal.h"
#include "tools/render/render_options.h"

// Bytes of a stream, in order; a write behind what already went out (a
// header rewritten at the end) is dropped.
struct StreamSink {
    int descriptor = -1;
    int64_t emitted = 0;   // bytes written to the descriptor
    int64_t position = 0;  // where the encoder thinks it is
    int error = 0;         // errno of a failed write
};

struct SoundWriter {
    SNDFILE* sound = nullptr;  // null while only measuring
    SampleFormat format = SampleFormat::kFloat;
    StreamSink sink;
    bool stream = false;
    float gain = 1.0f;
    uint32_t ditherState = 0x2545F491u;
    int64_t framesWritten = 0;
    int64_t aboveFullScale = 0;  // samples whose magnitude is above 1.0, after the gain
    float peak = 0.0f;           // the largest magnitude, after the gain
    std::string name;            // for messages
    std::vector<float> floats;
    std::vector<int> words;
};

// 1 when a file of `type` (SF_FORMAT_WAV, _FLAC, _AIFF) holds `format` (not
// kAsInput), as a stream too when `stream` is set; 0 with `error` saying
// what does.
int OutputTypeHolds(const std::string& name, int type, SampleFormat format, bool stream, std::string* error);

// Starts writing to `descriptor` (taken over: closed by CloseSoundWriter), or
// only measures the peak when it is -1. `knownFrames` is the length when it
// is known before the render (a stream's WAV header carries it), else -1.
int OpenSoundWriter(SoundWriter* writer, const std::string& name, int descriptor, bool stream, int type,
                    SampleFormat format, int sampleRate, int64_t knownFrames, float gain, std::string* error);

int WriteSoundFrames(SoundWriter* writer, const float* left, const float* right, int64_t frames, std::string* error);

// Finishes the file (its header) and closes the descriptor. 1, or 0 with `error`.
int CloseSoundWriter(SoundWriter* writer, std::string* error);

const char* FormatName(SampleFormat format);

// Writes a whole signal to a file under the output rules (the demo's files).
// 1 with the report in the writer; 0 with `error` and no file left.
int WriteSignalFile(const std::string& path, const StereoSignal& signal, SampleFormat format, SoundWriter* report,
                    std::string* error);
