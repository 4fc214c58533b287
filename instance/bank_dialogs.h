// The user's save and load of a bank: the common file dialogs started in the
// remembered folder, the ".bnk" rule, the messages, and the registry memory
// of the files used. User-interface thread.
#pragma once
#include "platform/files.h"

struct Engine;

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

// The message of a failed save: the fixed text "Failed to save bank...\n",
// then the reason on a line of its own and that no file on the disk was
// changed (a failed save never touches the file already there).
const char* SaveBankMessage(FileFailure failure);
