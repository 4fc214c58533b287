// Reading the user's sound file a block at a time: any channel count and
// sample format in (mono fed to both sides; of more channels, 1 and 2),
// with the checks that keep a damaged file from rendering as a whole one.
#pragma once
#include <sndfile.h>
#include <cstdint>
#include <string>
#include <vector>
#include "tools/render/render_options.h"

struct InputFile {
    SNDFILE* sound = nullptr;
    std::string path;
    int channels = 0;        // as the file has them
    int sampleRate = 0;
    int64_t frames = -1;     // what the decoder says it holds; -1 when it cannot know (a stream)
    int64_t framesRead = 0;  // delivered so far
    SampleFormat format = SampleFormat::kFloat;  // the file's own: PCM 16, PCM 24, float for anything else
    std::string formatName;  // libsndfile's name of the file's sample format
    std::vector<float> interleaved;  // one block of the file's frames
};

// Opens the file and checks that it holds what its header declares. 1, or 0
// with `error` naming the file and the reason.
int OpenInputFile(const std::string& path, InputFile* file, std::string* error);

// Up to `frames` frames into left and right; fewer only at the end of the
// file. -1 when the file cannot be read on, or ends before the frames it
// declares (with `error`).
int64_t ReadInputFrames(InputFile* file, float* left, float* right, int64_t frames, std::string* error);

void CloseInputFile(InputFile* file);

// For a WAV or AIFF file, the frames its header declares (the data chunk's
// size over the frame size, or the frame count of the common chunk); -1 for
// other types, for a stream's "length unknown" sizes and for a header that
// cannot be read. Only the first bytes of the file are looked at.
int64_t DeclaredFrames(const std::string& path);
