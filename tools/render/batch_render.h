// The inputs of --output-dir rendered side by side: --jobs files at once
// (by default one per core the process may run on), each through its own
// effect of the one loaded library, as a host runs several instances. Every
// output is the same to the bit as a one-job render; the messages come in
// the inputs' order, each file's when it and every file before it are done;
// one progress line shows the batch. A failing file does not stop the
// others; the exit code is the first failure's, in the inputs' order.
// Memory: each job streams its file (a few MB and the plug-in's delay memory).
#pragma once
#include <string>
#include <vector>
#include "engine/preset_record.h"
#include "host/plugin_host.h"
#include "tools/render/output_target.h"
#include "tools/render/render_options.h"

// The cores this process may run on (its affinity), at least 1.
int UsableCoreCount();

// Renders options.inputs[i] into outputs[i] (all already checked against
// the output rules). Returns the exit code.
int RenderBatch(const PluginLibrary& library, const PresetRecord& record, const RenderOptions& options,
                const std::vector<std::string>& outputs, const std::vector<ReadFile>& reads);
