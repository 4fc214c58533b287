// The user's save and load of a bank: the common file dialogs started in the
// remembered folder, the ".bnk" rule, the messages, and the registry memory
// of the files used.
#include <cstring>
#include "bank/bank_file.h"
#include "instance/bank_dialogs.h"
#include "bank/bank_model.h"
#include "bank/bank_paths.h"
#include "instance/engine.h"
#include "instance/engine_memory.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/module_path.h"

namespace {

const char kBankFilter[] = "File BANK (*.bnk)\0*.bnk\0All (*.*)\0*.*\0";
enum { kDialogNameSize = 260, kCurrentDirSize = 1046 };

// Fills an empty remembered path with the plug-in's folder, notes the current
// directory into saved and changes to the folder of the remembered path.
void EnterDialogFolder(char* rememberedPath, char* saved) {
    if (!rememberedPath[0]) GetModuleFolder(rememberedPath, kBankPathSize);
    GetCurrentDir(saved, kCurrentDirSize);
    char folder[kBankPathSize];
    DialogFolderOf(rememberedPath, folder, sizeof folder);
    if (folder[0]) SetCurrentDir(folder);
}

void LeaveDialogFolder(const char* saved) {
    if (saved[0]) SetCurrentDir(saved);
}

// Shows the dialog and turns the chosen name into the path to use. 1 when
// the user confirmed and the path fits.
int ChooseBankFile(void* ownerWindow, FileDialogKind kind, const char* title, char* path) {
    char name[kDialogNameSize] = "*.bnk";
    if (!ShowFileDialog(ownerWindow, kind, title, kBankFilter, name, sizeof name)) return 0;
    CopyFixedText(path, kBankPathSize, name);
    return AddBankExtension(path, kBankPathSize);
}

}  // namespace

const char* SaveBankMessage(FileFailure failure) {
#define NIMBO_SAVE_FAILED(reason) "Failed to save bank...\n" reason "\nNo file on the disk was changed.\n"
    switch (failure) {
    case kFileNoRoom: return NIMBO_SAVE_FAILED("The disk is full.");
    case kFileDenied: return NIMBO_SAVE_FAILED("The folder or the file is write-protected.");
    case kFileNoFolder: return NIMBO_SAVE_FAILED("The folder does not exist, or the name is not valid.");
    case kFileInUse: return NIMBO_SAVE_FAILED("The file is in use by another program.");
    case kFileNotWritten: return NIMBO_SAVE_FAILED("The file could not be written to the disk.");
    case kFileNotReplaced: return NIMBO_SAVE_FAILED("The new file could not take the old one's place.");
    case kFileSaved: break;
    }
#undef NIMBO_SAVE_FAILED
    return "Failed to save bank...\n";
}

int SaveBankToPath(void* ownerWindow, Engine* engine, int bank, const char* path) {
    if (!engine || !path) return 0;
    int wasProtected = GetProtected(engine->banks, bank) == 1;
    if (wasProtected) SetProtected(engine->banks, bank, 0);  // a protected bank is saved as an open file
    CopyFixedText(engine->saveBankPath, kBankPathSize, path);
    LockEnter(&engine->lock);
    PutWorking(engine->banks, engine->currentBank, engine->currentPreset, &engine->currentRecord);
    LockLeave(&engine->lock);
    FileFailure failure = kFileSaved;
    int ok = SaveBankFile(engine->banks, path, bank, &failure);
    if (ok) RememberBankFile(bank, path);  // a failed save leaves the file remembered before
    if (wasProtected) SetProtected(engine->banks, bank, 1);
    // Last: the host may close the editor and delete the Engine while the
    // message runs its loop.
    if (!ok) ShowMessage(ownerWindow, SaveBankMessage(failure), "Save bank", kMessageWarning);
    return ok;
}

int LoadBankFromPath(void* ownerWindow, Engine* engine, int bank, const char* path) {
    if (!engine || !path) return 0;
    CopyFixedText(engine->loadBankPath, kBankPathSize, path);
    int ok = LoadBankFile(engine->banks, path, bank);
    if (!ok) {
        ShowMessage(ownerWindow, "Failed to load bank...\n", "Load bank", kMessageWarning);
        return 0;
    }
    RememberBankFile(bank, path);
    if (bank == engine->currentBank) {
        engine->currentPreset = 1;
        LockEnter(&engine->lock);
        if (const unsigned char* working = GetWorking(engine->banks, bank, 1)) {
            std::memcpy(&engine->currentRecord, working, sizeof engine->currentRecord);
            engine->coefficientsValid = 0;
        }
        LockLeave(&engine->lock);
    }
    return 1;
}

int SaveBank(void* ownerWindow, Engine* engine, int bank) {
    if (!engine || !FileDialogsAvailable()) return 0;
    char saved[kCurrentDirSize] = "";
    EnterDialogFolder(engine->saveBankPath, saved);
    char path[kBankPathSize];
    int ok = ChooseBankFile(ownerWindow, kFileDialogSave, "Save a bank", path) &&
             SaveBankToPath(ownerWindow, engine, bank, path);
    LeaveDialogFolder(saved);
    return ok;
}

int LoadBank(void* ownerWindow, Engine* engine, int bank) {
    if (!engine || !FileDialogsAvailable()) return 0;
    char saved[kCurrentDirSize] = "";
    EnterDialogFolder(engine->loadBankPath, saved);
    char path[kBankPathSize];
    int ok = ChooseBankFile(ownerWindow, kFileDialogOpen, "Load bank", path) &&
             LoadBankFromPath(ownerWindow, engine, bank, path);
    LeaveDialogFolder(saved);
    return ok;
}
