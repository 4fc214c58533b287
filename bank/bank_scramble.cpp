/*
 * Scrambles and unscrambles byte runs in place. Both directions share KeyFor, so they stay inverse
 * only when given the same length and key.
 */
#include "bank/bank_scramble.h"
#include <cstring>

namespace {

// The key is aligned to the run's end: for 5 bytes and a 3-character key, bytes 0 to 4 use
// characters 1, 2, 0, 1, 2.
unsigned char KeyFor(const char* key, uint64_t keyLength, uint64_t length, uint64_t i) {
    return static_cast<unsigned char>(key[keyLength - 1 - ((length - 1 - i) % keyLength)]);
}

}  // namespace

void ScrambleRun(unsigned char* run, uint64_t length, const char* key) {
    uint64_t keyLength = key ? std::strlen(key) : 0;
    if (!run || length == 0 || keyLength == 0) return;
    for (uint64_t i = 0; i < length; ++i)
        run[i] = static_cast<unsigned char>((run[i] ^ KeyFor(key, keyLength, length, i)) + (i + 1));
}

void UnscrambleRun(unsigned char* run, uint64_t length, const char* key) {
    uint64_t keyLength = key ? std::strlen(key) : 0;
    if (!run || length == 0 || keyLength == 0) return;
    for (uint64_t i = 0; i < length; ++i)
        run[i] = static_cast<unsigned char>(static_cast<unsigned char>(run[i] - (i + 1)) ^
                                            KeyFor(key, keyLength, length, i));
}
