#include "editor/aci_display.h"
#include "editor/aci_panel.h"
#include "editor/logic/echo_diagram.h"
#include "instance/record_change.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"

namespace {

const StyleWord kTextStyle = 0x200;  // font 2, palette colour 0
const StyleWord kEchoStyle = 0x00B;  // pen of palette colour 11
const StyleWord kAxisStyle = 0x000;  // pen of palette colour 0

void PaintText(void* dc, int x, int y, const char* text) { TQ2CTL_DrawText(static_cast<HDC>(dc), kTextStyle, x, y, text); }
void PaintEcho(void* dc, int x1, int y1, int x2, int y2) {
    TQ2CTL_DrawLine(static_cast<HDC>(dc), kEchoStyle, x1, y1, x2, y2);
}
void PaintAxis(void* dc, int x1, int y1, int x2, int y2) {
    TQ2CTL_DrawLine(static_cast<HDC>(dc), kAxisStyle, x1, y1, x2, y2);
}

// Displays 0 and 1 show the left and right reflections, 2 and 3 the left and
// right decay comb; -1 for a window that is none of them.
int DisplayIndex(const AciPanel* panel, HWND window) {
    for (int i = 0; i < 4; ++i)
        if (panel->displays[i] == window) return i;
    return -1;
}

void Paint(HWND window, const AciPanel* panel) {
    TQ2CTL_OffscreenPaint paint(window);
    if (!paint.dc) return;
    TQ2CTL_DrawBitmapWhole(paint.dc, 0, 0, panel->images[kAciImageDisplay]);
    const int index = DisplayIndex(panel, window);
    if (index < 0) return;
    const int side = index % 2;
    const ChannelParams& params = *ChannelOfRecord(&panel->record, ChannelOfSide(side));
    EchoComb combs[kEchoMaxCombs] = {};
    const int kind = index < 2 ? kReflectionDisplay : kDecayDisplay;
    if (kind == kReflectionDisplay) {
        for (int k = 0; k < 3; ++k) combs[k] = {params.refDelay[k], params.refFeedback[k]};
    } else {
        combs[0] = {params.decayDelay, params.decayFeedback};
    }
    SetBkMode(paint.dc, TRANSPARENT);
    const EchoPainter painter = {paint.dc, PaintText, PaintEcho, PaintAxis};
    DrawEchoDiagram(kind, combs, panel->range[side], panel->allEchoes[side], &painter);
}

}  // namespace

LRESULT AciDisplayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void* userData) {
    const AciPanel* panel = static_cast<const AciPanel*>(userData);
    switch (message) {
        case WM_CREATE:
            return 0;
        case WM_PAINT:
            if (panel) Paint(window, panel);
            return 0;
        case WM_KEYDOWN:
            // The display takes the focus when clicked: hand Tab to the panel
            // so that the focus moves on instead of staying here.
            if (wParam == VK_TAB) PostMessageA(GetParent(window), WM_KEYDOWN, wParam, lParam);
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
