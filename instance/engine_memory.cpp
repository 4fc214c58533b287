/*
 * Keeps one file path per bank slot in a key-value store; both functions do nothing useful for a
 * bank outside 1..kBankSlots.
 */
#include "instance/engine_memory.h"
#include "instance/engine.h"
#include "platform/kvstore.h"

namespace {

void ValueName(int bank, char name[3]) {
    name[0] = 'B';
    // One digit only: bank 4 gives "B3", and a bank above 10 would run past '9'.
    name[1] = static_cast<char>('0' + (bank - 1));
    name[2] = 0;
}

}  // namespace

int ReadRememberedBankFile(int bank, char* out) {
    out[0] = 0;
    if (bank < 1 || bank > kBankSlots) return 0;
    char name[3];
    ValueName(bank, name);
    return KvReadString(NIMBO_ENGINE_KEY, name, out, kBankPathSize) && out[0] != 0;
}

void RememberBankFile(int bank, const char* path) {
    if (bank < 1 || bank > kBankSlots || !path) return;
    char name[3];
    ValueName(bank, name);
    KvWriteString(NIMBO_ENGINE_KEY, name, path);
}
