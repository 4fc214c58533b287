// Everything the main window and its panels hold. Set to zero each time the
// main window is created, so nothing of it survives a close and reopen of the
// editor (the Engine's keepMask lives in the Engine and is unaffected).
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/bank_panel.h"
#include "editor/aci_panel.h"
#include "editor/cpi_panel.h"
#include "editor/pgi_panel.h"

struct Engine;

struct EditorView {
    HWND mainWindow;  // parent of all controls, owner of all panels
    Engine* engine;
    HWND bankDisplay;
    HWND previousPreset, nextPreset, previousBank, nextBank;
    HWND aciButton;
    HWND offSwitch;
    HWND pgiButton, cpiButton;
    HWND reset, compare;
    int32_t bankDisplayFocus;  // 1 while the bank display has the keyboard focus
    PgiState pgi;
    CpiPanel cpi;
    AciPanel aci;
    BankPanel bankPanel;
};

// Zeroes the view and prepares the panels (no panel window exists yet).
void InitEditorView(EditorView* view, HWND mainWindow, Engine* engine);
// Creates the eleven controls of the main window.
void CreateMainControls(EditorView* view);
// After every selection from the main window, from update and at creation:
// bank display, open panels, off switch.
void RefreshEditorView(EditorView* view);
// The refresh used by the PRESET & BANK panel after its own operations: bank
// display and the PGi, CPi and ACI panels.
void RefreshEditorViewFromBankPanel(EditorView* view);
// Closes the open panels and destroys the controls.
void DestroyEditorView(EditorView* view);
