/*
 * Asks the dynamic linker which loaded file holds GetModuleFolder itself and cuts that file's path
 * at the last slash.
 */
#include "platform/module_path.h"
#include <cstring>
#include <dlfcn.h>

int GetModuleFolder(char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    out[0] = 0;
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&GetModuleFolder), &info) || !info.dli_fname) return 0;
    const char* name = info.dli_fname;
    const char* slash = std::strrchr(name, '/');
    // "/opt/a/x.so" has its last slash at 6, giving "/opt/a"; a name without a slash leaves 0 and
    // is refused below.
    size_t length = slash ? static_cast<size_t>(slash - name) : 0;
    if (slash == name) length = 1;  // the root folder keeps its slash
    if (length == 0 || length >= static_cast<size_t>(outSize)) return 0;
    std::memcpy(out, name, length);
    out[length] = 0;
    return 1;
}
