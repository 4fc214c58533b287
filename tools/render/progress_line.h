// The progress line of a long render: shown on stderr when it is a terminal,
// once the render has run for a second, redrawn a few times a second and
// wiped at the end, so that it never mixes with the messages or the output.
#pragma once
#include <cstdint>
#include <string>

struct ProgressLine {
    bool enabled = false;
    std::string label;        // the input's name, and the pass when there are two
    int sampleRate = 0;
    int64_t inputFrames = -1; // the file's length when known
    double started = 0.0, lastDrawn = 0.0;
    bool drawn = false;
};

// Enabled when stderr is a terminal and `quiet` is not set.
void StartProgressLine(ProgressLine* line, const std::string& label, int sampleRate, int64_t inputFrames, bool quiet);

// `written` frames of the output (at the file's rate) are done.
void UpdateProgressLine(ProgressLine* line, int64_t written);

void EndProgressLine(ProgressLine* line);
