// The editor's main window: its class (registered once for every editor of
// the process and unregistered when its last user closes), its procedure and
// its commands. User-interface thread.
#pragma once
#include <windows.h>

class ReverbEditor;

enum {
    kMainWindowWidth = 549,
    kMainWindowHeight = 106,
};

// Commands of the main window (WM_COMMAND).
enum {
    kCommandReadme = 888,
    kCommandLicense = 889,
    kCommandWebPage = 890,
    kCommandMail = 891,
};

extern const char kMainWindowClass[];
extern const char kMakerWebPage[];
extern const char kMakerMailAddress[];

// Counts one more user of the class, registering it for the first.
void AcquireMainWindowClass(HINSTANCE instance);
// Counts one user less, unregistering the class with the last.
void ReleaseMainWindowClass(HINSTANCE instance);
int MainWindowClassUsers();

// Creates the child window; its WM_CREATE builds the whole content.
HWND CreateMainWindow(HINSTANCE instance, HWND parent, ReverbEditor* editor);
HMENU CreateMainPopupMenu();
// Runs a command of the table above; other ids are ignored.
void RunMainCommand(HWND window, int id);
