// The PRESET & BANK panel ("PRESET & BANK Interface"): the four banks side by
// side on a 3D list with every bank operation in its menu, and its modal
// "View Info Bank" dialog. User-interface thread; Windows only.
#pragma once
#include <windows.h>
#include <cstdint>
#include "widgets/list3d.h"
#include "widgets/mover.h"

struct Engine;
struct EditorView;

enum { kBankPanelImageCount = 6 };  // list background 541, arrows 542..545, track 540

enum BankPanelImage {
    kPanelImageBackground = 0,
    kPanelImageUpArrowUp = 1,
    kPanelImageUpArrowDown = 2,
    kPanelImageDownArrowUp = 3,
    kPanelImageDownArrowDown = 4,
    kPanelImageSliderTrack = 5
};

// Menu items the panel adds to the list's own three.
enum BankPanelCommand {
    kCmdCopyPreset = 2000,
    kCmdPastePreset = 2001,
    kCmdResetBank = 2002,
    kCmdResetPreset = 2003,
    kCmdCreateBank = 2004,
    kCmdLoadBank = 2005,
    kCmdSaveBank = 2006,
    kCmdInfoBank = 2007
};

struct BankPanel {
    HWND panelWindow;
    HWND infoWindow;
    EditorView* view;
    HGLOBAL panelTemplate;
    HGLOBAL infoTemplate;      // none: the info dialog's template is freed as soon as it runs
    WindowMover panelMover;
    WindowMover infoMover;
    TQ2CTL_ListCallback listHandler;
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
// 1 when the panel is open afterwards.
int OpenBankPanel(HWND owner, BankPanel* panel, EditorView* view);
// Closes an open info dialog, then shows page `bank` and makes `preset` the
// list's current item. Nothing when the panel is closed.
void RefreshBankPanel(BankPanel* panel, int bank, int preset);

// The list's callback (user data = the view): draws the elements and runs
// the bank operations of the codes and menu items.
int BankListHandler(void* view, int code, ListDrawRecord* record);
// Draws one element of the list (code 1).
void DrawBankListElement(Engine* engine, const ListDrawRecord* record);

// The modal info dialog for (bank, preset), owned by the panel window.
// Returns when it closes; the panel may be gone by then.
void RunBankInfoDialog(HWND owner, BankPanel* panel, Engine* engine, int bank, int preset);

// Texts of the panel, exactly as shown.
extern const char kBankPanelTitle[];  // "PRESET & BANK Interface"
extern const char kInfoDialogTitle[]; // "View Info Bank"
