// The library's module instance, recorded when the platform attaches the
// library to a process (none on platforms without such a notification).
#pragma once

void SetModuleInstance(void* instance);
void* ModuleInstance();
