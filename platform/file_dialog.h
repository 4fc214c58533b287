// The common open and save file dialogs. UI thread only (modal).
#pragma once

enum FileDialogKind {
    kFileDialogSave = 0,  // hide read-only, no network button, no overwrite prompt
    kFileDialogOpen = 1,  // the same and the file must exist
};

// filter: pairs of zero-terminated texts (label, pattern) ending with an empty
// text. fileName (fileNameSize bytes) holds the initial name and receives the
// chosen path. The dialog starts in the current directory. 1 when the user
// confirmed; 0 when cancelled or where no dialog exists (non-Windows builds).
int ShowFileDialog(void* ownerWindow, FileDialogKind kind, const char* title, const char* filter,
                   char* fileName, int fileNameSize);

// 1 where ShowFileDialog can show a dialog.
int FileDialogsAvailable();
