/*
 * Finds the folder of the module that contains this code, which may differ from the host
 * program's.
 */
#include "platform/module_path.h"
#include <windows.h>
#include <cstring>

int GetModuleFolder(char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    out[0] = 0;
    HMODULE module = nullptr;
    // Looks the module up by an address inside it; the unchanged reference count means no
    // FreeLibrary is owed.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&GetModuleFolder), &module))
        return 0;
    char name[1024];
    DWORD length = GetModuleFileNameA(module, name, sizeof name);
    // A length equal to the buffer size means a truncated path.
    if (length == 0 || length >= sizeof name) return 0;
    char* separator = std::strrchr(name, '\\');
    if (!separator) return 0;
    size_t folderLength = static_cast<size_t>(separator - name);
    // For "C:\fx.dll" the separator is at 2, and "C:" alone would mean the drive's current folder.
    if (folderLength == 2 && name[1] == ':') folderLength = 3;  // "C:\" keeps its backslash
    if (folderLength >= static_cast<size_t>(outSize)) return 0;
    std::memcpy(out, name, folderLength);
    out[folderLength] = 0;
    return 1;
}
