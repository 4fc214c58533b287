/*
 * Keeps one module handle for the whole library, null until it is recorded.
 */
#include "plugin/module_instance.h"

namespace {
void* moduleInstance = nullptr;
}

void SetModuleInstance(void* instance) { moduleInstance = instance; }
void* ModuleInstance() { return moduleInstance; }
