/*
 * Keeps one process-wide folder path, derived from a module's file name by cutting the name off,
 * and hands out copies that are shortened to fit the caller's buffer.
 */
#include "widgets/module_path.h"
#include <cstdlib>
#include <cstring>

enum { MODULE_PATH_SIZE = 1024 };

// The module's folder; "C:\" until it is recorded.
static char modulePath[MODULE_PATH_SIZE] = "C:\\";

void TQ2CTL_ModulePath(HINSTANCE instance) {
    char fileName[MODULE_PATH_SIZE];
    DWORD length = GetModuleFileNameA(instance, fileName, MODULE_PATH_SIZE - 1);
    if (length == 0 || length >= MODULE_PATH_SIZE - 1) return;  // failed or cut: keep the old path
    fileName[length] = '\0';
    char drive[_MAX_DRIVE], folder[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
    _splitpath(fileName, drive, folder, name, extension);
    if (extension[0] != '\0') {
        std::strcpy(fileName, drive);
        std::strcat(fileName, folder);
        size_t end = std::strlen(fileName);
        // "C:\Plug\fx.dll" has become "C:\Plug\" here and ends as "C:\Plug".
        if (end > 0 && fileName[end - 1] == '\\') fileName[end - 1] = '\0';
    }
    std::strcpy(modulePath, fileName);
}

int TQ2CTL_GetModulePath(char* buffer, int bufferSize) {
    int length = static_cast<int>(std::strlen(modulePath));
    if (buffer && bufferSize > 0) {
        // One byte is kept for the terminator: a buffer of 4 receives 3 characters.
        int copied = length < bufferSize - 1 ? length : bufferSize - 1;
        std::memcpy(buffer, modulePath, static_cast<size_t>(copied));
        buffer[copied] = '\0';
    }
    // Counts the uncut path, so a call with a null buffer tells the size needed.
    return length + 1;
}
