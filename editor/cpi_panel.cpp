// The CPi panel: its window, buttons and pads. What a pad position means,
// and what the buttons do to the pads, lives in editor/logic/cpi_pads.cpp;
// this file creates the controls, hands them the user's input and carries
// out what the logic reports (redraws, mode buttons, writes to the Engine).
#include "editor/cpi_panel.h"
#include "instance/engine.h"
#include "editor/panel_frame.h"
#include "engine/param_index.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/free_control.h"
#include "widgets/image_button.h"
#include "widgets/module.h"

namespace {

const char kTitle[] = "CPi (Color Panel Interface)";

enum { kImageBackground = 0, kImageUp = 1, kImageDown = 2, kImageFirstPad = 3 };
enum { kCrosshairColour = 15, kCrosshairFirst = 2, kCrosshairEnd = 104 };

const KeepMenuItem kKeepItems[] = {
    {"Keep All Parameters", 100, 0},
    {"Keep nothing", 101, 0},
    {"Keep Color Panel (L)", 200, MF_MENUBARBREAK},
    {"Keep Color Panel (R)", 300, MF_MENUBARBREAK},
};
const KeepCheck kKeepChecks[] = {{200, kKeepLeftColorDelay}, {300, kKeepRightColorDelay}};

// The buttons, in the order they are created. A mode button's id is
// 100 x channel + mode (channel 1 left, 2 right); a reset button's is the
// channel; the link toggle's is 0.
enum ButtonRole { kLink, kReset, kMode };
struct ButtonRow {
    ButtonRole role;
    int id;
    int x, y;
};
const ButtonRow kLeftButtons[] = {
    {kReset, 1, 69, 30},    {kMode, 101, 69, 70},  {kMode, 102, 69, 100}, {kMode, 103, 69, 130},
    {kMode, 104, 105, 70},  {kMode, 105, 105, 100}, {kMode, 106, 105, 130},
};
const int kSideOffset = 150;  // the right side's controls sit 150 pixels further right
const int kPadX = 50, kPadY = 170;

CpiPanel* PanelOf(void* user) { return static_cast<CpiPanel*>(user); }

// ---- Carrying out the pads' effects --------------------------------------

void UpdateModeButtons(CpiPanel* panel, int side) {
    for (int mode = 1; mode <= kCpiModeCount; ++mode) {
        HWND button = panel->modeButtons[2 * (mode - 1) + side];
        if (button)
            TQ2CTL_SendCommand(button, TQ2CTL_CMD_SET_VALUE, mode == panel->pads.pad[side].mode ? 1.0f : 0.0f);
    }
}

// The pair to each channel the step names, left first, as one record change.
void WritePairs(Engine* engine, const CpiEffects* effects) {
    RecordChange change = {};
    for (int side = 0; side < 2; ++side) {
        if (!(effects->writes & (1 << side))) continue;
        AddFieldWrite(&change, ChannelOfSide(side), kParamColorDelay, effects->pair.delay);
        AddFieldWrite(&change, ChannelOfSide(side), kParamColorCoef, effects->pair.coef);
    }
    if (change.count) ApplyRecordChange(engine, &change, nullptr);
}

void Apply(CpiPanel* panel, const CpiEffects* effects) {
    if (panel->engine) WritePairs(panel->engine, effects);
    for (int side = 0; side < 2; ++side) {
        if (effects->modeButtons[side]) UpdateModeButtons(panel, side);
        if (effects->redraw[side] && panel->padWindows[side])
            InvalidateRect(panel->padWindows[side], nullptr, FALSE);
    }
}

void MovePad(CpiPanel* panel, int side, int x, int y) {
    CpiEffects effects;
    CpiMovePad(&panel->pads, side, x, y, &effects);
    Apply(panel, &effects);
}

// ---- Button handlers ---------------------------------------------------------

int OnLinkToggle(void* user, uint32_t, float value) {
    PanelOf(user)->pads.link = value != 0.0f ? 1 : 0;
    return 1;
}

int OnResetButton(void* user, uint32_t code, float) {
    CpiPanel* panel = PanelOf(user);
    const int side = static_cast<int>(code & 0xFFFF) - 1;
    if (side < 0 || side > 1) return 0;
    CpiEffects effects;
    CpiResetPad(&panel->pads, side, &effects);
    Apply(panel, &effects);
    return 1;
}

int OnModeButton(void* user, uint32_t code, float) {
    CpiPanel* panel = PanelOf(user);
    const int id = static_cast<int>(code & 0xFFFF);
    const int side = id / 100 - 1, mode = id % 100;
    if (side < 0 || side > 1) return 0;
    CpiEffects effects;
    CpiSelectMode(&panel->pads, side, mode, &effects);
    Apply(panel, &effects);
    return 1;
}

// ---- The pads ------------------------------------------------------------------

int SideOfPad(HWND pad) {
    const int id = GetDlgCtrlID(pad);
    return id == 1 || id == 2 ? id - 1 : -1;
}

void PaintPad(CpiPanel* panel, int side, HDC dc) {
    const CpiPadView* pad = &panel->pads.pad[side];
    const int mode = pad->mode >= 1 && pad->mode <= kCpiModeCount ? pad->mode : 1;
    TQ2CTL_DrawBitmapWhole(dc, 0, 0, panel->images[kImageFirstPad + mode - 1]);
    HGDIOBJ oldPen = SelectObject(dc, TQ2CTL_GetPen(kCrosshairColour));
    MoveToEx(dc, pad->x, kCrosshairFirst, nullptr);
    LineTo(dc, pad->x, kCrosshairEnd);
    if (mode != 1) {
        MoveToEx(dc, kCrosshairFirst, pad->y, nullptr);
        LineTo(dc, kCrosshairEnd, pad->y);
    }
    SelectObject(dc, oldPen);
    if (panel->padFocus[side]) TQ2CTL_DrawFocusCorner(dc, 0, 0);
}

void EndPadDrag(CpiPanel* panel, int side, HWND pad) {
    panel->padDragging[side] = 0;  // first: the release reports a capture change
    if (GetCapture() == pad) ReleaseCapture();
}

LRESULT OnPadKey(CpiPanel* panel, int side, HWND pad, WPARAM key, LPARAM lParam) {
    const CpiPadView* view = &panel->pads.pad[side];
    switch (key) {
        case VK_TAB:
            if (panel->shell.window) PostMessageA(panel->shell.window, WM_KEYDOWN, key, lParam);
            break;
        case VK_LEFT: MovePad(panel, side, view->x - 1, view->y); return 0;
        case VK_UP: MovePad(panel, side, view->x, view->y - 1); return 0;
        case VK_RIGHT: MovePad(panel, side, view->x + 1, view->y); return 0;
        case VK_DOWN: MovePad(panel, side, view->x, view->y + 1); return 0;
        default: break;
    }
    return DefWindowProcA(pad, WM_KEYDOWN, key, lParam);
}

LRESULT PadProc(HWND pad, UINT message, WPARAM wParam, LPARAM lParam, void* user) {
    CpiPanel* panel = PanelOf(user);
    const int side = SideOfPad(pad);
    if (!panel || side < 0) return DefWindowProcA(pad, message, wParam, lParam);
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_CREATE:
            panel->padWindows[side] = pad;
            panel->padDragging[side] = 0;
            return 0;
        case WM_DESTROY:
            panel->padDragging[side] = 0;
            panel->padFocus[side] = 0;
            if (panel->padWindows[side] == pad) panel->padWindows[side] = nullptr;
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            panel->padFocus[side] = message == WM_SETFOCUS;
            InvalidateRect(pad, nullptr, FALSE);
            break;
        case WM_ERASEBKGND:
            return 1;  // the pad picture covers everything
        case WM_PAINT: {
            TQ2CTL_OffscreenPaint paint(pad);
            if (paint.dc) PaintPad(panel, side, paint.dc);
            return 0;
        }
        case WM_KEYDOWN:
            return OnPadKey(panel, side, pad, wParam, lParam);
        case WM_LBUTTONDOWN:
            if (!panel->padDragging[side]) {
                panel->padDragging[side] = 1;
                SetCapture(pad);
                MovePad(panel, side, x, y);
            }
            return 1;
        case WM_MOUSEMOVE:
            if (panel->padDragging[side]) MovePad(panel, side, x, y);
            return 1;
        case WM_LBUTTONUP:
            if (panel->padDragging[side]) {
                EndPadDrag(panel, side, pad);
                MovePad(panel, side, x, y);
            }
            return 1;
        case WM_CAPTURECHANGED:
            // Another window took the mouse: the drag ends where it was.
            if (panel->padDragging[side] && TQ2CTL_CaptureTaken(pad, lParam)) panel->padDragging[side] = 0;
            return 0;
        case WM_LBUTTONDBLCLK:
            MovePad(panel, side, kCpiResetPlace, kCpiResetPlace);
            return 1;
        default:
            break;
    }
    return DefWindowProcA(pad, message, wParam, lParam);
}

// ---- The panel window --------------------------------------------------------------

HWND Button(HWND dialog, CpiPanel* panel, const ButtonRow& row, int dx) {
    static const uint32_t kinds[] = {I2P_TOGGLE, I2P_PUSH, I2P_RADIO};
    static const TQ2CTL_NotifyCallback handlers[] = {OnLinkToggle, OnResetButton, OnModeButton};
    return TQ2CTL_CreateImageButton(dialog, row.id, row.x + dx, row.y, kinds[row.role],
                                    panel->images[kImageUp], panel->images[kImageDown], nullptr,
                                    handlers[row.role], panel);
}

void Build(HWND dialog, void* user) {
    CpiPanel* panel = PanelOf(user);
    panel->linkToggle = Button(dialog, panel, {kLink, 0, 5, 5}, 0);
    for (int side = 0; side < 2; ++side) {
        const int dx = kSideOffset * side, idShift = 100 * side;
        for (const ButtonRow& left : kLeftButtons) {
            ButtonRow row = left;
            if (row.role == kReset) {
                row.id += side;
                panel->resetButtons[side] = Button(dialog, panel, row, dx);
            } else {
                row.id += idShift;
                panel->modeButtons[2 * (row.id % 100 - 1) + side] = Button(dialog, panel, row, dx);
            }
        }
        TQ2CTL_CreateFree(dialog, side + 1, kPadX + dx, kPadY, kCpiPadSize, kCpiPadSize, PadProc, panel);
    }
    RefreshCpiPanel(panel);
}

// The pads forget themselves as their windows go.
void Forget(void* user) {
    CpiPanel* panel = PanelOf(user);
    panel->linkToggle = nullptr;
    for (HWND& button : panel->resetButtons) button = nullptr;
    for (HWND& button : panel->modeButtons) button = nullptr;
}

HBITMAP Background(void* user) { return PanelOf(user)->images[kImageBackground]; }
Engine* EngineOf(void* user) { return PanelOf(user)->engine; }

const PanelShape kShape = {kTitle, kCpiClientWidth, kCpiClientHeight, kPanelStyleClipped, TRUE, 0,
                           kKeepItems, sizeof kKeepItems / sizeof kKeepItems[0], kKeepChecks,
                           sizeof kKeepChecks / sizeof kKeepChecks[0], CpiKeepCommand, Background, EngineOf, Build,
                           Forget};

}  // namespace

void InitCpiPanel(CpiPanel* panel, const HBITMAP images[kCpiImageCount]) {
    for (int i = 0; i < kCpiImageCount; ++i) panel->images[i] = images[i];
    InitCpiPads(&panel->pads);
}

int OpenCpiPanel(HWND owner, CpiPanel* panel, Engine* engine) {
    if (!panel) return 0;
    panel->engine = engine;
    return OpenPanel(owner, &panel->shell, &kShape, panel) ? 1 : 0;
}

int RefreshCpiPanel(CpiPanel* panel) {
    if (!panel || !panel->shell.window) return 0;
    if (panel->linkToggle)
        TQ2CTL_SendCommand(panel->linkToggle, TQ2CTL_CMD_SET_VALUE, panel->pads.link == 1 ? 1.0f : 0.0f);
    CpiEffects effects = {};
    for (int side = 0; side < 2; ++side) {
        const int channel = ChannelOfSide(side);
        const ColorPair pair = panel->engine ? ColorPair{GetColorDelay(panel->engine, channel),
                                                         GetColorCoef(panel->engine, channel)}
                                             : ColorPair{1.0f, 0.0f};
        CpiShowPair(&panel->pads, side, pair, &effects);
    }
    effects.modeButtons[0] = effects.modeButtons[1] = 1;  // every refresh sets all mode buttons
    Apply(panel, &effects);
    return 1;
}
