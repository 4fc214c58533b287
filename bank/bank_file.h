// Bank files (".bnk"): a 268-byte header and the working copies of the presets,
// everything after the signature scrambled with the bank signature as key.
// User-interface thread (and the Engine's construction). The user's save and
// load through the file dialogs are the Engine's: instance/bank_dialogs.h.
#pragma once
#include "platform/files.h"

struct BankSet;

// No lock (bank contents only). 1 when the whole file was written and has
// taken path's place. On failure the file at path keeps its bytes, no partly
// written file remains and *failure (when given) says why. The bank in memory
// is unchanged in either case.
int SaveBankFile(BankSet* set, const char* path, int bank, FileFailure* failure = nullptr);
// No lock. 1 when the file was read into the slot. A file that cannot be
// opened, is too short for the header, has another signature or record size,
// or is longer than its count says leaves the slot as it was; a negative
// count, a file that ends inside the presets or a lack of memory leaves the
// slot empty.
int LoadBankFile(BankSet* set, const char* path, int bank);
