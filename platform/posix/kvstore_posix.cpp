// The key-value store as files: <config>/<key\path as folders>/<value>.<type>,
// where type is "sz" (the text's bytes), "bin" (the raw bytes) or "dword"
// (four little-endian bytes). Writing a value removes the same name's other
// types, so a name has one type at a time as in the registry.
#include "platform/kvstore.h"
#include <cstring>
#include <string>
#include <unistd.h>
#include "platform/posix/user_dirs_posix.h"

namespace {

const char* const kTypes[] = {"sz", "bin", "dword"};
enum { kString = 0, kBinary = 1, kDword = 2 };
const size_t kMaxValueBytes = 1 << 20;

// One part must stay one folder level: an empty part, a dot part or a slash inside would lead to
// another place in the tree or out of it.
int SafeComponent(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return 0;
    return part.find('/') == std::string::npos && part.find('\0') == std::string::npos;
}

// The folder of the key, or empty when the key path is unusable.
std::string KeyFolder(const char* keyPath) {
    std::string base = UserConfigDir();
    if (base.empty() || !keyPath || !keyPath[0]) return std::string();
    std::string folder = base;
    std::string path = keyPath;
    size_t start = 0;
    // The <= lets a trailing backslash yield a last empty part, which is refused: for "A\" start
    // becomes 2, equal to the size. "A\B" adds /A and /B, and start ends at 4, past the size of 3.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (!SafeComponent(part)) return std::string();
        folder += "/" + part;
        start = end + 1;
    }
    return folder;
}

// An empty result means an unusable key or name, and ReadValue and WriteValue stop on it. A value
// name is not a path, so a backslash is refused here instead of becoming a folder. The name Size
// as a dword gives Size.dword.
std::string ValueFile(const std::string& folder, const char* valueName, int type) {
    if (folder.empty() || !valueName) return std::string();
    std::string name = valueName;
    if (!SafeComponent(name) || name[0] == '.' || name.find('\\') != std::string::npos) return std::string();
    return folder + "/" + name + "." + kTypes[type];
}

// maxSize refuses and does not truncate: ReadSmallFile fails on a longer file.
int ReadValue(const char* keyPath, const char* valueName, int type, std::string* out, size_t maxSize) {
    std::string file = ValueFile(KeyFolder(keyPath), valueName, type);
    if (file.empty()) return 0;
    return ReadSmallFile(file, out, maxSize);
}

int WriteValue(const char* keyPath, const char* valueName, int type, const void* data, size_t size) {
    std::string folder = KeyFolder(keyPath);
    std::string file = ValueFile(folder, valueName, type);
    if (file.empty() || !MakeFolders(folder)) return 0;
    if (!WriteFileAtomically(file, data, size)) return 0;
    // Done only once the new file is in place, so a failed write leaves an old value of another
    // type readable. Usually there is nothing to remove, hence the ignored unlink results.
    for (int other = 0; other < 3; ++other)
        if (other != type) unlink(ValueFile(folder, valueName, other).c_str());
    return 1;
}

}  // namespace

int KvReadString(const char* keyPath, const char* valueName, char* out, int outSize) {
    if (!out || outSize <= 0) return 0;
    out[0] = 0;
    std::string text;
    if (!ReadValue(keyPath, valueName, kString, &text, kMaxValueBytes)) return 0;
    size_t length = strnlen(text.data(), text.size());  // a stored terminator ends the text
    // Room is kept for the terminator: an outSize of 8 takes seven characters, and eight count as
    // missing.
    if (length > static_cast<size_t>(outSize - 1)) return 0;
    std::memcpy(out, text.data(), length);
    out[length] = 0;
    return 1;
}

int KvWriteString(const char* keyPath, const char* valueName, const char* text) {
    if (!text) return 0;
    return WriteValue(keyPath, valueName, kString, text, std::strlen(text));
}

int KvReadBinary(const char* keyPath, const char* valueName, void* out, int size) {
    if (!out || size < 0) return 0;
    std::string bytes;
    // The limit turns away longer files unread; the size test below catches shorter ones.
    if (!ReadValue(keyPath, valueName, kBinary, &bytes, static_cast<size_t>(size))) return 0;
    if (bytes.size() != static_cast<size_t>(size)) return 0;
    std::memcpy(out, bytes.data(), bytes.size());
    return 1;
}

// out and *got are written only on success; an empty stored value succeeds with *got at 0.
int KvReadBinaryUpTo(const char* keyPath, const char* valueName, void* out, int capacity, int* got) {
    if (!out || capacity < 0 || !got) return 0;
    std::string bytes;
    if (!ReadValue(keyPath, valueName, kBinary, &bytes, static_cast<size_t>(capacity))) return 0;
    std::memcpy(out, bytes.data(), bytes.size());
    *got = static_cast<int>(bytes.size());
    return 1;
}

int KvWriteBinary(const char* keyPath, const char* valueName, const void* data, int size) {
    // Null data is accepted with size 0, which stores an empty value.
    if ((!data && size > 0) || size < 0) return 0;
    return WriteValue(keyPath, valueName, kBinary, data, static_cast<size_t>(size));
}

int KvReadDword(const char* keyPath, const char* valueName, uint32_t* out) {
    std::string bytes;
    if (!out || !ReadValue(keyPath, valueName, kDword, &bytes, 4) || bytes.size() != 4) return 0;
    // Unsigned bytes keep values above 127 from sign-extending, and the top byte is widened before
    // its shift because 0x80 or more moved up by 24 does not fit an int. The bytes 01 02 00 00
    // give 513.
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data());
    *out = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return 1;
}

int KvWriteDword(const char* keyPath, const char* valueName, uint32_t value) {
    unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                          static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return WriteValue(keyPath, valueName, kDword, b, 4);
}
