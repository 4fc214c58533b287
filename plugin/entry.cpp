// Bridges the exported entry point to the effect's construction, and records
// the module instance when Windows attaches the library.
#include "plugin/module_instance.h"
#include "plugin/reverb_effect.h"

extern "C" AEffect* NimboCreateEffect(void* hostCallback) {
    return CreateEffectForHost(reinterpret_cast<HostCallback>(hostCallback));
}

#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) SetModuleInstance(instance);
    return TRUE;
}
#endif
