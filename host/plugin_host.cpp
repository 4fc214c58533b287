/*
 * Loads a plug-in library at run time, on Windows or through dlopen elsewhere, and plays the
 * host's side towards the effect it makes. A path from DefaultPluginPath goes to
 * OpenPluginLibrary, which fills in the module and its entry function. StartEffectWithRecord then
 * brings an effect to a known starting state. The load error text, the version answer and the
 * callback counter are shared by the whole process. An effect's code lives in the library, so
 * ClosePluginLibrary must come after the last use of it.
 */
#include "host/plugin_host.h"
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#include <climits>
#endif

intptr_t hostVersionAnswer = 2400;
static std::string loadError;
std::atomic<int> hostCallbackCalls{0};

intptr_t NIMBO_CALLBACK TestHostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    ++hostCallbackCalls;
    if (opcode == audioMasterVersion) return hostVersionAnswer;
    return 0;
}

static std::string ProgramFolder() {
#if defined(_WIN32)
    char path[MAX_PATH] = {0};
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    size_t slash = folder.find_last_of("\\/");
#else
    char path[PATH_MAX] = {0};
    // readlink adds no terminator, so the string is built from the returned length; a failure (-1)
    // gives an empty string and so the folder ".".
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string folder(path, length > 0 ? static_cast<size_t>(length) : 0);
    size_t slash = folder.find_last_of('/');
#endif
    // "/opt/t/run" gives "/opt/t"; a name without a slash gives ".".
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

std::string DefaultPluginPath() {
    // A variable that is set but empty counts as not set.
    if (const char* fromEnvironment = std::getenv("NIMBO_PLUGIN"))
        if (*fromEnvironment) return fromEnvironment;
#if defined(_WIN32)
    return ProgramFolder() + "\\Nimbo-V1.dll";
#else
    return ProgramFolder() + "/Nimbo-V1.so";
#endif
}

int OpenPluginLibrary(const std::string& path, PluginLibrary* library) {
    // Cleared first, so that after a failed open ClosePluginLibrary finds no module and does
    // nothing.
    library->module = nullptr;
    library->entry = nullptr;
#if defined(_WIN32)
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        loadError = "error " + std::to_string(GetLastError());
        return 0;
    }
    FARPROC entry = GetProcAddress(module, "main");
    if (!entry) {
        loadError = "it exports no main";
        FreeLibrary(module);
        return 0;
    }
    library->module = module;
    library->entry = reinterpret_cast<AEffect* (*)(HostCallback)>(reinterpret_cast<void*>(entry));
#else
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // dlerror may return null, which a std::string must not be built from.
        const char* reason = dlerror();
        loadError = reason ? reason : "unknown reason";
        return 0;
    }
    void* entry = dlsym(module, "main");
    if (!entry) {
        loadError = "it exports no main";
        dlclose(module);
        return 0;
    }
    library->module = module;
    library->entry = reinterpret_cast<AEffect* (*)(HostCallback)>(entry);
#endif
    return 1;
}

std::string PluginLoadError() { return loadError; }

void ClosePluginLibrary(PluginLibrary* library) {
    if (!library->module) return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(library->module));
#else
    dlclose(library->module);
#endif
    // With the module cleared, a second close returns at once.
    library->module = nullptr;
    library->entry = nullptr;
}

void StartEffectWithRecord(AEffect* effect, float rate, int block, const PresetRecord& record) {
    Dispatch(effect, effOpen);
    Dispatch(effect, effSetSampleRate, 0, 0, nullptr, rate);
    Dispatch(effect, effSetBlockSize, 0, block);
    // The chunk goes out through a non-const pointer, so the effect gets a local copy that lives
    // only until this function returns.
    PresetRecord chunk = record;
    Dispatch(effect, effSetChunk, 0, kPresetRecordSize, &chunk);
    float silence[64] = {}, scratchL[64], scratchR[64];
    float* silentInputs[2] = {silence, silence};
    float* scratchOutputs[2] = {scratchL, scratchR};
    effect->processReplacing(effect, silentInputs, scratchOutputs, 64);
    Dispatch(effect, effMainsChanged, 0, 1);
}
