// What the editor's pop-up panels share: one window procedure for what every
// panel does alike (opening once, sizing to its client area, the title, the
// background, dragging by it, Tab focus cycling, the keep menu that edits the
// Engine's keepMask, painting only its own area, closing), given each panel's
// shape: its table of facts and its handlers. User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/logic/keep_flags.h"
#include "widgets/mover.h"

struct Engine;
struct PanelShape;

enum : DWORD {
    // WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME
    kPanelStyle = 0x90C80080,
    // the same plus WS_CLIPCHILDREN
    kPanelStyleClipped = 0x92C80080,
};

// An item of a keep menu: text none is a separator; flags 0 or MF_MENUBARBREAK.
struct KeepMenuItem {
    const char* text;
    UINT id;
    UINT flags;
};

// A panel's window as the shared procedure keeps it; one in each panel's record.
struct PanelWindow {
    HWND window;  // none while closed
    WindowMover mover;
    HMENU keepMenu;  // none without a keep menu
    const PanelShape* shape;
    void* object;  // the panel's own record, given to its handlers
};

// One panel: its facts, and the handlers of what is its own.
struct PanelShape {
    const char* title;
    int clientWidth, clientHeight;
    DWORD style;
    BOOL initAnswer;       // WM_INITDIALOG's answer: FALSE when the panel's controls set the focus
    int extendBackground;  // 1: the background's last row repeats down to the client height
    const KeepMenuItem* keepItems;  // none: no keep menu (a right click does nothing)
    int keepItemCount;
    const KeepCheck* keepChecks;  // the items whose check marks follow the keep mask
    int keepCheckCount;
    int (*keepCommand)(int32_t* keepMask, int id);  // a menu choice; none: WM_COMMAND is not the panel's
    HBITMAP (*background)(void* object);
    Engine* (*engine)(void* object);             // whose keep mask the menu shows and edits; may give none
    void (*build)(HWND panel, void* object);     // at WM_INITDIALOG, the frame set up: controls, first refresh
    void (*forget)(void* object);                // at WM_DESTROY: forget the controls' windows
};

// Opens the panel, or brings it to the top while it is open. Creates a
// modeless dialog owned by `owner` from a zero-filled template (no items, no
// title, size 0, only the shape's style word set) that is freed as soon as the
// create call returns. Returns the created (or open) window, none when the
// template could not be made (nothing is created).
HWND OpenPanel(HWND owner, PanelWindow* panel, const PanelShape* shape, void* object);

// A dialog's user slot, for dialogs outside the shared procedure.
void AttachPanelObject(HWND panel, LPARAM object);
void* PanelObject(HWND panel);

// Sizes the panel to a client area of exactly width x height (dialog frames
// and caption around it); the position is kept.
void SizePanel(HWND panel, int clientWidth, int clientHeight);

HMENU BuildKeepMenu(const KeepMenuItem* items, int count);
// Checks each listed item exactly while its keepMask flag is 1.
void SetKeepChecks(HMENU menu, const KeepCheck* checks, int checkCount, const int32_t* keepMask);
