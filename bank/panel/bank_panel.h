// The PRESET & BANK panel ("PRESET & BANK Interface"): the four banks side by
// side with every bank operation, and its "View Info Bank" dialog.
// User-interface thread; Windows only.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/mover.h"

struct Engine;
struct EditorView;

// The list's callback: view, code, the list's draw record; returns int.
typedef int (*BankListHandler)(void* view, int code, void* drawRecord);

enum { kBankPanelImageCount = 6 };  // list background 541, arrows 542..545, track 540

struct BankPanel {
    HWND panelWindow;
    HWND infoWindow;
    EditorView* view;
    HGLOBAL panelTemplate;
    HGLOBAL infoTemplate;
    WindowMover panelMover;
    WindowMover infoMover;
    BankListHandler listHandler;
    HBITMAP images[kBankPanelImageCount];
    HWND list, slider, upArrow, downArrow;
    HWND nameEdit, authorEdit, companyEdit, presetEdit;
    Engine* engine;
    int32_t infoBank, infoPreset;
    int32_t infoProtected;
};

// From the view's creation: bitmaps 541, 542, 543, 544, 545, 540.
void InitBankPanel(BankPanel* panel, const HBITMAP images[kBankPanelImageCount]);
// Opens the panel (owner = the editor's main window) or brings it to the top.
int OpenBankPanel(HWND owner, BankPanel* panel, EditorView* view);
// Closes an open info dialog, then shows page `bank` and makes `preset` the
// list's current item. Nothing when the panel is closed.
void RefreshBankPanel(BankPanel* panel, int bank, int preset);
