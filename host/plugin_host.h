// A small host for tests and tools: loads the built plug-in library, calls its
// main with our own host callback, and drives the effect only through the
// dispatcher and the record's function pointers, as a real host does.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include "engine/preset_record.h"
#include "plugin/host_interface.h"

struct PluginLibrary {
    void* module;
    AEffect* (*entry)(HostCallback);
};

// The plug-in built beside the running program (or the path in NIMBO_PLUGIN).
std::string DefaultPluginPath();

int OpenPluginLibrary(const std::string& path, PluginLibrary* library);  // 1 or 0
// Why the last OpenPluginLibrary failed, as the system says it.
std::string PluginLoadError();
void ClosePluginLibrary(PluginLibrary* library);

// The VST version our host reports; tests may set 0 to see a refusal.
extern intptr_t hostVersionAnswer;
// Number of calls the plug-in made to our host callback (effects on several
// threads call it at once: the renderer's batch).
extern std::atomic<int> hostCallbackCalls;

intptr_t NIMBO_CALLBACK TestHostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                         void* ptr, float opt);

// Opens the effect at `rate` with blocks of `block` frames and gives it the
// record as its chunk, then lets the record's fade-in pass on 64 samples of
// silence and resumes the effect, so that the next block starts from a clean
// reverb playing the record: how the renderer and the tests start a render.
void StartEffectWithRecord(AEffect* effect, float rate, int block, const PresetRecord& record);

inline intptr_t Dispatch(AEffect* effect, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                         void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}
