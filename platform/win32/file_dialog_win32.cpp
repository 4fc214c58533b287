/*
 * Shows the system's open or save dialog and leaves the chosen path in the caller's buffer.
 */
#include "platform/file_dialog.h"
#include <windows.h>
#include <commdlg.h>

int ShowFileDialog(void* ownerWindow, FileDialogKind kind, const char* title, const char* filter,
                   char* fileName, int fileNameSize) {
    if (!fileName || fileNameSize <= 0) return 0;
    OPENFILENAMEA dialog;
    ZeroMemory(&dialog, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = static_cast<HWND>(ownerWindow);
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    // Serves as input too: the text on entry preselects a name, so the buffer must already hold a
    // terminated string.
    dialog.lpstrFile = fileName;
    dialog.nMaxFile = static_cast<DWORD>(fileNameSize);
    dialog.lpstrTitle = title;
    dialog.Flags = OFN_HIDEREADONLY | OFN_NONETWORKBUTTON;
    if (kind == kFileDialogOpen) {
        // Only opening insists on an existing file; saving may name a new one.
        dialog.Flags |= OFN_FILEMUSTEXIST;
        // Cancelling and a dialog error both give 0.
        return GetOpenFileNameA(&dialog) != 0;
    }
    return GetSaveFileNameA(&dialog) != 0;
}

int FileDialogsAvailable() { return 1; }
