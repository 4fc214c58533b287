// No file chooser without the editor: the dialog is always "cancelled".
#include "platform/file_dialog.h"

int ShowFileDialog(void*, FileDialogKind, const char*, const char*, char*, int) { return 0; }

int FileDialogsAvailable() { return 0; }
