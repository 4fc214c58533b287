// The PRESET & BANK panel. Its window, list and info dialog are not built
// yet: the display's click opens nothing and the refresh finds no panel.
#include <cstring>
#include "bank/panel/bank_panel.h"

void InitBankPanel(BankPanel* panel, const HBITMAP images[kBankPanelImageCount]) {
    for (int i = 0; i < kBankPanelImageCount; ++i) panel->images[i] = images[i];
}

int OpenBankPanel(HWND, BankPanel* panel, EditorView* view) {
    panel->view = view;
    return panel->panelWindow ? 1 : 0;
}

void RefreshBankPanel(BankPanel* panel, int, int) {
    if (!panel->panelWindow) return;
}
