// Bank files (".bnk"): a 268-byte header and the working copies of the presets,
// everything after the signature scrambled with the bank signature as key.
// User-interface thread (and the Engine's construction).
#pragma once

struct BankSet;
struct Engine;

// No lock (bank contents only). 1 when the whole file was written; the bank in
// memory is unchanged in either case (a partly written file may remain).
int SaveBankFile(BankSet* set, const char* path, int bank);
// No lock. 1 when the file was read into the slot. A file that cannot be
// opened, is too short for the header, has another signature or record size,
// or is longer than its count says leaves the slot as it was; a negative
// count, a file that ends inside the presets or a lack of memory leaves the
// slot empty.
int LoadBankFile(BankSet* set, const char* path, int bank);

// The user's save and load with the common file dialogs, started in the folder
// of the remembered path, titles "Save a bank" and "Load bank"; a name without
// an extension gets ".bnk". 1 on success; 0 on failure (after the message box)
// or when cancelled. Where there are no dialogs (non-Windows) they return 0.
// The write-back of the current record (save) and the new current record
// (load into the current bank) take the lock.
int SaveBank(void* ownerWindow, Engine* engine, int bank);
int LoadBank(void* ownerWindow, Engine* engine, int bank);

// What SaveBank and LoadBank do once the user has chosen path: remember the
// path for the dialog, save or load, show the failure message, remember the
// file for the bank. Also usable without a dialog.
int SaveBankToPath(void* ownerWindow, Engine* engine, int bank, const char* path);
int LoadBankFromPath(void* ownerWindow, Engine* engine, int bank, const char* path);
