// One sound file through the plug-in, streamed: read, resampled to the
// render rate when the plug-in cannot run at the file's own, rendered,
// resampled back, written, a block at a time, so that memory does not grow
// with the file. With --normalize the render runs twice: once to measure the
// output's peak, once to write it at the level asked for (the render is the
// same to the bit both times).
#pragma once
#include <string>
#include <vector>
#include "engine/preset_record.h"
#include "host/plugin_host.h"
#include "tools/render/output_target.h"
#include "tools/render/progress_line.h"
#include "tools/render/render_messages.h"
#include "tools/render/render_options.h"

// Renders `input` into `output` (already checked against the output rules).
// Returns an exit code; every failure is said on stderr, through `messages`
// (null: at once). With a batch, the file's progress counts in the batch's
// line instead of a line of its own.
int RenderFile(const PluginLibrary& library, const PresetRecord& record, const RenderOptions& options,
               const std::string& input, const std::string& output, const std::vector<ReadFile>& reads,
               RenderMessages* messages = nullptr, BatchProgress* batch = nullptr);
