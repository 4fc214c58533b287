// The CPi panel. Its window and pads are not built yet: opening does nothing
// and the refresh finds the panel closed.
#include "editor/cpi_panel.h"

void InitCpiPanel(CpiPanel* panel, const HBITMAP images[kCpiImageCount]) {
    for (int i = 0; i < kCpiImageCount; ++i) panel->images[i] = images[i];
    panel->link = 1;
    for (int channel = 0; channel < 2; ++channel) {
        panel->shownDelay[channel] = 1.0f;
        panel->shownCoef[channel] = 0.0f;
        panel->mode[channel] = 1;
        panel->padX[channel] = 51;
        panel->padY[channel] = 51;
    }
}

int OpenCpiPanel(HWND, CpiPanel* panel, Engine* engine) {
    panel->engine = engine;
    return panel->window ? 1 : 0;
}

int RefreshCpiPanel(CpiPanel* panel) { return panel && panel->window ? 1 : 0; }
