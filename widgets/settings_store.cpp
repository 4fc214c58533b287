// The settings in the registry under HKEY_CURRENT_USER.
#include "widgets/settings_store.h"
#include <windows.h>
#include <cstring>

int SettingsStoreRead(const char* keyPath, const char* valueName, void* out, int size) {
    if (!keyPath || !valueName || !out || size <= 0 || size > 256) return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    // The value lands here first, so a wrong type or a failed query leaves the caller's memory
    // untouched. The limit of 256 above matches this buffer.
    unsigned char buffer[256];
    DWORD type = 0;
    // Going in this is the room offered, coming back the value's length: a 44-byte value asked for
    // with size 40 fails with ERROR_MORE_DATA and gives 0.
    DWORD bytes = static_cast<DWORD>(size);
    LONG result = RegQueryValueExA(key, valueName, nullptr, &type, buffer, &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_BINARY || bytes == 0 || bytes > static_cast<DWORD>(size))
        return 0;
    std::memcpy(out, buffer, bytes);
    return static_cast<int>(bytes);
}

int SettingsStoreWrite(const char* keyPath, const char* valueName, const void* data, int size) {
    if (!keyPath || !valueName || !data || size < 0) return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_WRITE, &key) != ERROR_SUCCESS &&
        RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    // A size of 0 stores an empty value, which SettingsStoreRead later reports as 0, like a
    // missing one.
    LONG result = RegSetValueExA(key, valueName, 0, REG_BINARY, static_cast<const BYTE*>(data),
                                 static_cast<DWORD>(size));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}
