// The ACI panel. Its window and controls are not built yet: opening does
// nothing and the refresh finds the panel closed.
#include "editor/aci_panel.h"

void InitAciPanel(AciPanel* panel, const HBITMAP images[kAciImageCount]) {
    for (int i = 0; i < kAciImageCount; ++i) panel->images[i] = images[i];
    panel->link = 1;
    panel->range[0] = panel->range[1] = 20.0f;
}

int OpenAciPanel(HWND, AciPanel* panel, Engine* engine) {
    panel->engine = engine;
    return panel->window ? 1 : 0;
}

int RefreshAciPanel(AciPanel* panel) { return panel && panel->window ? 1 : 0; }
