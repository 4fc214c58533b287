// Message boxes with fixed texts. UI thread only (modal).
#pragma once

enum {
    kMessageWarning = 0x2030,        // task-modal, warning icon, OK
    kMessageQuestionOkCancel = 0x2021,  // task-modal, question icon, OK and Cancel
};
enum { kMessageOk = 1, kMessageCancel = 2 };

// The button the user chose (kMessageOk, kMessageCancel); on systems without
// message boxes nothing is shown and the answer is kMessageCancel.
int ShowMessage(void* ownerWindow, const char* text, const char* title, unsigned style);
