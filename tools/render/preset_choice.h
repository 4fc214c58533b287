// Which record the renderer plays: a factory preset, a chunk file, or a
// preset of the user's bank file, read by the plug-in's own bank loader with
// all of its checks.
#pragma once
#include <string>
#include "engine/preset_record.h"
#include "tools/render/render_options.h"

// kExitOk with the record, or kExitFailed / kExitUsage with `error`.
int ChooseRecord(const RenderOptions& options, PresetRecord* record, std::string* error);

// Prints the numbers and names of the factory presets, or of the --bank
// file's presets. kExitOk, or kExitFailed with `error`.
int ListPresets(const RenderOptions& options, std::string* error);
