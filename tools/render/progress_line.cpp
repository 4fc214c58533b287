#include "tools/render/progress_line.h"
#include <unistd.h>
#include <cstdio>
#include <ctime>

namespace {

const double kFirstDrawSeconds = 1.0, kRedrawSeconds = 0.25;

double Now() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

std::string Clock(double seconds) {
    const long whole = static_cast<long>(seconds);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

// Clears the line drawn last on the terminal, if one was drawn.
void WipeDrawnLine(bool* drawn) {
    if (*drawn) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
    *drawn = false;
}

}  // namespace

void StartProgressLine(ProgressLine* line, const std::string& label, int sampleRate, int64_t inputFrames, bool quiet,
                       BatchProgress* batch) {
    *line = ProgressLine();
    line->enabled = !batch && !quiet && isatty(STDERR_FILENO);
    line->label = label;
    line->sampleRate = sampleRate;
    line->inputFrames = inputFrames;
    line->batch = batch;
    if (line->enabled) line->started = line->lastDrawn = Now();
}

void UpdateProgressLine(ProgressLine* line, int64_t written) {
    if (line->batch) {
        if (line->sampleRate <= 0) return;
        const int64_t milliseconds = written * 1000 / line->sampleRate;
        line->batch->audioMilliseconds.fetch_add(milliseconds - line->countedMilliseconds, std::memory_order_relaxed);
        line->countedMilliseconds = milliseconds;
        return;
    }
    if (!line->enabled) return;
    const double now = Now();
    if (now - line->started < kFirstDrawSeconds || now - line->lastDrawn < kRedrawSeconds) return;
    line->lastDrawn = now;
    const double rate = line->sampleRate;
    std::string text;
    if (line->inputFrames >= 0 && written > line->inputFrames) {
        char tail[48];
        std::snprintf(tail, sizeof tail, "%s done, tail %.1f s", Clock(line->inputFrames / rate).c_str(),
                      (written - line->inputFrames) / rate);
        text = tail;
    } else if (line->inputFrames > 0) {
        char part[64];
        std::snprintf(part, sizeof part, "%s of %s (%d%%)", Clock(written / rate).c_str(),
                      Clock(line->inputFrames / rate).c_str(), static_cast<int>(100.0 * written / line->inputFrames));
        text = part;
    } else {
        text = Clock(written / rate);
    }
    std::fprintf(stderr, "\r\033[Knimbo-render: %s: %s", line->label.c_str(), text.c_str());
    std::fflush(stderr);
    line->drawn = true;
}

void EndProgressLine(ProgressLine* line) { WipeDrawnLine(&line->drawn); }

void StartBatchProgress(BatchProgress* batch, int files, bool quiet) {
    batch->enabled = !quiet && isatty(STDERR_FILENO);
    batch->files = files;
    batch->audioMilliseconds.store(0);
    batch->started = batch->lastDrawn = Now();
    batch->drawn = false;
}

void UpdateBatchProgress(BatchProgress* batch, int filesDone) {
    if (!batch->enabled) return;
    const double now = Now();
    if (now - batch->started < kFirstDrawSeconds || now - batch->lastDrawn < kRedrawSeconds) return;
    batch->lastDrawn = now;
    const double audio = static_cast<double>(batch->audioMilliseconds.load(std::memory_order_relaxed)) / 1000.0;
    std::fprintf(stderr, "\r\033[Knimbo-render: %d of %d files done, %s of audio rendered", filesDone, batch->files,
                 Clock(audio).c_str());
    std::fflush(stderr);
    batch->drawn = true;
}

void WipeBatchProgress(BatchProgress* batch) { WipeDrawnLine(&batch->drawn); }
