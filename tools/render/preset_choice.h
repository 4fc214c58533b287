// Which record the renderer plays: a factory preset, a chunk file, or a
// preset of the user's bank file, read by the plug-in's own bank loader with
// all of its checks.
#pragma once
#include <string>
#include "engine/preset_record.h"
#include "tools/render/render_options.h"

// kExitOk with the record, or kExitFailed / kExitUsage with `error`.
int ChooseRecord(const RenderOptions& options, PresetRecord* record, std::string* error);

// A name field as it can be printed: at most size - 1 characters, up to the
// first terminator, anything but printable ASCII shown as '?' (a chunk or
// bank file may hold any bytes there).
std::string PrintableText(const char* text, int size);

// Prints the numbers and names of the factory presets, or of the --bank
// file's presets. kExitOk, or kExitFailed with `error`.
int ListPresets(const RenderOptions& options, std::string* error);
