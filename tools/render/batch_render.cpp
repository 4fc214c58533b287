/*
 * Renders the inputs on worker threads while the calling thread only prints. Each worker draws an
 * index from a shared counter, renders that file and leaves its exit code and held messages in
 * that index's slots. It then sets the done flag under the mutex, and the calling thread reads a
 * slot's messages only after seeing the flag, which orders the writes before the reads.
 */
#include "tools/render/batch_render.h"
#include <sched.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include "tools/render/file_render.h"
#include "tools/render/progress_line.h"
#include "tools/render/render_messages.h"

static_assert(kMostJobs <= kMostRendersAtOnce, "every job's temporary file has a slot for the signal handler");

// The affinity mask can be smaller than the machine, for example under taskset. The online count
// is the fallback, since the call fails when the kernel's mask is larger than cpu_set_t.
int UsableCoreCount() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) return CPU_COUNT(&cores);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

namespace {

// What the jobs share: the next input to take, and the files done.
struct BatchState {
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> done;  // under the mutex
    int doneCount = 0;       // under the mutex
    std::vector<int> codes;
    std::vector<RenderMessages> messages;
};

void RunJob(const PluginLibrary& library, const PresetRecord& record, const RenderOptions& options,
            const std::vector<std::string>& outputs, const std::vector<ReadFile>& reads, BatchProgress* progress,
            BatchState* state) {
    for (;;) {
        // The atomic increment gives each index to exactly one worker. Each worker leaves on its
        // first index past the end, so 3 files and 2 jobs leave the counter at 5.
        const size_t i = state->next.fetch_add(1);
        if (i >= options.inputs.size()) return;
        // No lock is needed for these slots: no other worker has this index, and the vectors are
        // not resized once the threads run.
        state->codes[i] = RenderFile(library, record, options, options.inputs[i], outputs[i], reads,
                                     &state->messages[i], progress);
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done[i] = 1;
            ++state->doneCount;
        }
        state->changed.notify_one();
    }
}

}  // namespace

int RenderBatch(const PluginLibrary& library, const PresetRecord& record, const RenderOptions& options,
                const std::vector<std::string>& outputs, const std::vector<ReadFile>& reads) {
    const size_t files = options.inputs.size();
    // Never more threads than files, so none starts without work.
    const size_t jobs = std::min(files, static_cast<size_t>(options.jobs > 0 ? options.jobs
                                                                              : std::min(UsableCoreCount(), kMostJobs)));
    BatchState state;
    state.done.assign(files, 0);
    state.codes.assign(files, kExitOk);
    state.messages.resize(files);
    for (RenderMessages& messages : state.messages) messages.held = true;
    BatchProgress progress;
    StartBatchProgress(&progress, static_cast<int>(files), options.quiet);

    std::vector<std::thread> threads;
    for (size_t j = 0; j < jobs; ++j)
        threads.emplace_back(RunJob, std::cref(library), std::cref(record), std::cref(options), std::cref(outputs),
                             std::cref(reads), &progress, &state);

    // Each file's messages once it and every file before it are done.
    size_t written = 0;
    std::unique_lock<std::mutex> lock(state.mutex);
    while (written < files) {
        // The timeout keeps the progress line moving during long renders. A later file finishing
        // does not end the wait early, because the condition looks only at the first unwritten
        // file.
        state.changed.wait_for(lock, std::chrono::milliseconds(250), [&] { return state.done[written] != 0; });
        const int doneCount = state.doneCount;
        // With files 0 and 2 done and 1 running, this stops at 1; once 1 is done it reaches 3 and
        // both are written.
        size_t ready = written;
        while (ready < files && state.done[ready]) ++ready;
        // Printing happens unlocked, so a slow terminal does not hold up workers that want to mark
        // a file done.
        lock.unlock();
        if (ready > written) WipeBatchProgress(&progress);
        for (; written < ready; ++written) WriteHeldMessages(&state.messages[written]);
        std::fflush(stdout);
        if (written < files) UpdateBatchProgress(&progress, doneCount);
        lock.lock();
    }
    lock.unlock();
    // All flags are set by now, but a worker may still be using the state, which must outlive
    // every thread.
    for (std::thread& thread : threads) thread.join();
    WipeBatchProgress(&progress);

    for (int code : state.codes)
        if (code != kExitOk) return code;
    return kExitOk;
}
