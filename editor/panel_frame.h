// What the editor's pop-up panels share: the zero-filled in-memory dialog
// template they are created from, their sizing to a client area, dragging by
// the background, Tab focus cycling and the keep menu that edits the Engine's
// keepMask. User-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/logic/keep_flags.h"
#include "widgets/mover.h"

enum : DWORD {
    // WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME
    kPanelStyle = 0x90C80080,
    // the same plus WS_CLIPCHILDREN
    kPanelStyleClipped = 0x92C80080,
};

enum { kPanelTemplateSize = 1024 };

// An item of a keep menu: text none is a separator; flags 0 or MF_MENUBARBREAK.
struct KeepMenuItem {
    const char* text;
    UINT id;
    UINT flags;
};

// Opens a panel, or brings it to the top when `existing` is a window. Creates
// a modeless dialog owned by `owner` with `object` as the creation parameter
// from a zero-filled template (no items, no title, size 0, only the style word
// set) that is freed as soon as the create call returns (*templateBlock is
// left none). Returns the created (or existing) window, none when the
// template could not be made (nothing is created).
HWND OpenPanel(HWND owner, HWND existing, HGLOBAL* templateBlock, DWORD style, DLGPROC procedure, void* object);

// At WM_INITDIALOG: keeps the panel object in the dialog's user slot.
void AttachPanelObject(HWND panel, LPARAM object);
void* PanelObject(HWND panel);

// Sizes the panel to a client area of exactly width x height (dialog frames
// and caption around it); the position is kept.
void SizePanel(HWND panel, int clientWidth, int clientHeight);

// At WM_DESTROY: frees a template still kept in *templateBlock (none is) and
// clears the dialog's user slot.
void ReleasePanel(HWND panel, HGLOBAL* templateBlock);

HMENU BuildKeepMenu(const KeepMenuItem* items, int count);
// Checks each listed item exactly while its keepMask flag is 1.
void SetKeepChecks(HMENU menu, const KeepCheck* checks, int checkCount, const int32_t* keepMask);
// Sets every check mark from keepMask, then shows the menu at the client
// point (x, y) of the panel; the choice arrives as WM_COMMAND.
void ShowKeepMenu(HWND panel, HMENU menu, int x, int y, const KeepCheck* checks, int checkCount,
                  const int32_t* keepMask);

// The messages every panel handles alike, given its background, mover and keep
// menu: WM_ERASEBKGND draws the background, the left button drags the panel,
// WM_KEYDOWN cycles the focus, a right click shows the keep menu, WM_CLOSE
// destroys the panel. Returns 1 when the message was handled and sets *result.
struct PanelFrame {
    HBITMAP background;
    WindowMover* mover;
    HMENU keepMenu;
    const KeepCheck* checks;
    int checkCount;
    const int32_t* keepMask;
};
int PanelFrameMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam, const PanelFrame* frame,
                      INT_PTR* result);
