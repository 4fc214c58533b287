// Fuzz target of the paste check: the input is the block found on the
// clipboard. An accepted block changes exactly the working copy pasted into.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "bank/bank_model.h"
#include "bank/bank_signature.h"
#include "bank/clipboard_preset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static BankSet* set = [] {
        BankSet* made = NewBankSet(4, NIMBO_BANK_SIGNATURE);
        InitBank(made, 1, 2, 584, "target", nullptr, nullptr, 0);
        return made;
    }();
    PresetRecord before;
    std::memset(&before, 0x5A, sizeof before);
    for (int p = 1; p <= 2; ++p) {
        PutDefault(set, 1, p, &before);
        PutWorking(set, 1, p, &before);
    }
    // The paste reads at most a block's worth; a larger block reports its size.
    const uint64_t capacity = ClipboardBlockSize(584);
    std::vector<unsigned char> copied(capacity, 0);
    uint64_t available = size < capacity ? size : capacity;
    std::memcpy(copied.data(), data, available);
    int pasted = PasteClipboardBlock(set, 1, 2, copied.data(), capacity, size);
    const unsigned char* working = GetWorking(set, 1, 2);
    if (pasted) {
        if (size < capacity || std::memcmp(data, NIMBO_BANK_SIGNATURE, kBankSignatureLength + 1) != 0) __builtin_trap();
        if (std::memcmp(working + 24, data + 64 + 24, 584 - 24) != 0) __builtin_trap();
        if (std::strlen(reinterpret_cast<const char*>(working)) > 23) __builtin_trap();
    } else if (std::memcmp(working, &before, sizeof before) != 0) {
        __builtin_trap();
    }
    if (std::memcmp(GetWorking(set, 1, 1), &before, sizeof before) != 0) __builtin_trap();
    return 0;
}
