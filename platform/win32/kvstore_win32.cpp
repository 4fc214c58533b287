// The key-value store in the registry under HKEY_CURRENT_USER.
#include "platform/kvstore.h"
#include <windows.h>
#include <cstring>

namespace {

// Opens the key for reading; never creates it.
HKEY OpenForRead(const char* keyPath) {
    // The caller must close a key that is returned; null stands for every failure.
    HKEY key = nullptr;
    if (!keyPath || RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

// Creates the key when it is absent, then replaces the value's type and data together. For text,
// size has to include the terminator.
int WriteValue(const char* keyPath, const char* valueName, DWORD type, const void* data, DWORD size) {
    if (!keyPath || !valueName) return 0;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return 0;
    // The result is kept so that the key is closed on success and failure alike.
    LONG result = RegSetValueExA(key, valueName, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Reads a value of the given type into out (capacity bytes); the value's size
// in *size. 0 when missing, of another type or larger than capacity.
int ReadValue(const char* keyPath, const char* valueName, DWORD wantType, void* out, DWORD capacity,
              DWORD* size) {
    HKEY key = OpenForRead(keyPath);
    if (!key) return 0;
    DWORD type = 0;
    // Goes in as the room in out and comes back as the value's size; a value that is too large
    // makes the query fail.
    DWORD bytes = capacity;
    LONG result = RegQueryValueExA(key, valueName, nullptr, &type, static_cast<BYTE*>(out), &bytes);
    RegCloseKey(key);
    // The type is known only after the query has copied the data, so out may have changed even
    // when this returns 0, while *size has not.
    if (result != ERROR_SUCCESS || type != wantType || bytes > capacity) return 0;
    *size = bytes;
    return 1;
}

}  // namespace

// Reads through a temporary buffer, so out receives either the whole text or, once the arguments
// are accepted, an empty string on failure.
int KvReadString(const char* keyPath, const char* valueName, char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    out[0] = 0;
    // One byte more than the caller's buffer, so a stored text of outSize - 1
    // characters without its terminator still fits and is recognised.
    DWORD capacity = static_cast<DWORD>(outSize) + 1;
    char* buffer = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, capacity));
    if (!buffer) return 0;
    DWORD size = 0;
    int ok = ReadValue(keyPath, valueName, REG_SZ, buffer, capacity, &size);
    if (ok) {
        // Registry text may lack its terminator, so the scan stops at size. With outSize 8, seven
        // characters fit whether stored as 7 or 8 bytes; eight characters plus terminator fill the
        // 9-byte buffer, give length 8 and are refused.
        size_t length = strnlen(buffer, size);
        if (length > static_cast<size_t>(outSize - 1)) {
            ok = 0;
        } else {
            std::memcpy(out, buffer, length);
            out[length] = 0;
        }
    }
    HeapFree(GetProcessHeap(), 0, buffer);
    return ok;
}

int KvWriteString(const char* keyPath, const char* valueName, const char* text) {
    if (!text) return 0;
    // The stored size counts the terminator, as REG_SZ expects.
    return WriteValue(keyPath, valueName, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
}

// Demands an exact size: a shorter stored value also gives 0, though its bytes may already be in
// out.
int KvReadBinary(const char* keyPath, const char* valueName, void* out, int size) {
    if (!out || size < 0) return 0;
    DWORD got = 0;
    return ReadValue(keyPath, valueName, REG_BINARY, out, static_cast<DWORD>(size), &got) &&
           got == static_cast<DWORD>(size);
}

// Accepts any value up to capacity, and sets *got only on success. The size cannot exceed
// capacity, so it fits an int.
int KvReadBinaryUpTo(const char* keyPath, const char* valueName, void* out, int capacity, int* got) {
    if (!out || capacity < 0 || !got) return 0;
    DWORD size = 0;
    if (!ReadValue(keyPath, valueName, REG_BINARY, out, static_cast<DWORD>(capacity), &size)) return 0;
    *got = static_cast<int>(size);
    return 1;
}

int KvWriteBinary(const char* keyPath, const char* valueName, const void* data, int size) {
    // Null data is accepted with size 0, which stores an empty value.
    if ((!data && size > 0) || size < 0) return 0;
    return WriteValue(keyPath, valueName, REG_BINARY, data, static_cast<DWORD>(size));
}

int KvReadDword(const char* keyPath, const char* valueName, uint32_t* out) {
    if (!out) return 0;
    DWORD value = 0, got = 0;
    // The registry does not force a REG_DWORD value to be four bytes long, so the size is checked
    // as well. *out keeps the caller's default on failure.
    if (!ReadValue(keyPath, valueName, REG_DWORD, &value, sizeof value, &got) || got != sizeof value) return 0;
    *out = value;
    return 1;
}

int KvWriteDword(const char* keyPath, const char* valueName, uint32_t value) {
    DWORD data = value;
    return WriteValue(keyPath, valueName, REG_DWORD, &data, sizeof data);
}
