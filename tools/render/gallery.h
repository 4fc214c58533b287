// The gallery of the factory bank: the impulse response of every factory
// preset through the plug-in, drawn as one contact sheet of small decay
// curves (named, with their RT60) and listed in a CSV of the RT60 per channel.
#pragma once
#include <string>
#include "host/plugin_host.h"

// Writes DIR/factory-decays.png and DIR/factory-rt60.csv (each under a
// temporary name first). 1, or 0 with `error`.
int WriteFactoryGallery(const PluginLibrary& library, const std::string& dir, std::string* error);
