// The progress line of a long render: shown on stderr when it is a terminal,
// once the render has run for a second, redrawn a few times a second and
// wiped at the end, so that it never mixes with the messages or the output.
// A batch rendered by several jobs shows one line for the whole batch: each
// file's line then draws nothing and adds the audio it has written to the
// batch's count.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

struct BatchProgress {
    bool enabled = false;
    int files = 0;
    std::atomic<int64_t> audioMilliseconds{0};  // written by every job
    double started = 0.0, lastDrawn = 0.0;
    bool drawn = false;
};

struct ProgressLine {
    bool enabled = false;
    std::string label;        // the input's name, and the pass when there are two
    int sampleRate = 0;
    int64_t inputFrames = -1; // the file's length when known
    double started = 0.0, lastDrawn = 0.0;
    bool drawn = false;
    BatchProgress* batch = nullptr;  // the batch this file's progress counts in
    int64_t countedMilliseconds = 0; // what this pass has added to the batch
};

// Enabled when stderr is a terminal and `quiet` is not set; with a batch, it
// only counts into the batch's line.
void StartProgressLine(ProgressLine* line, const std::string& label, int sampleRate, int64_t inputFrames, bool quiet,
                       BatchProgress* batch = nullptr);

// `written` frames of the output (at the file's rate) are done.
void UpdateProgressLine(ProgressLine* line, int64_t written);

void EndProgressLine(ProgressLine* line);

// The batch's line, drawn by the thread that waits for the jobs.
void StartBatchProgress(BatchProgress* batch, int files, bool quiet);
void UpdateBatchProgress(BatchProgress* batch, int filesDone);
// Wipes the line (before messages, and at the end); the next update draws it again.
void WipeBatchProgress(BatchProgress* batch);
