// The CPi panel: its window, buttons and pads. What a pad position means,
// and what the buttons do to the pads, lives in editor/logic/cpi_pads.cpp;
// this file creates the controls, hands them the user's input and carries
// out what the logic reports (redraws, mode buttons, writes to the Engine).
#include "editor/cpi_panel.h"
#include "instance/engine.h"
#include "instance/preset_ops.h"
#include "editor/panel_frame.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/free_control.h"
#include "widgets/image_button.h"
#include "widgets/module.h"

namespace {

const char kTitle[] = "CPi (Color Panel Interface)";

enum { kImageBackground = 0, kImageUp = 1, kImageDown = 2, kImageFirstPad = 3 };
// LineTo leaves out its end point, so a crosshair line from 2 to 104 covers pixels 2 to 103.
enum { kCrosshairColour = 15, kCrosshairFirst = 2, kCrosshairEnd = 104 };

// The chosen item's id comes back as WM_COMMAND and goes on to CpiKeepCommand. MF_MENUBARBREAK
// starts a new column, which puts the left and right channel's items side by side.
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
// Modes 1 to 3 form the column at x 69 and modes 4 to 6 the one at x 105. Only the left channel is
// listed; CreateControls derives the right channel's ids and places from these rows.
const ButtonRow kLeftButtons[] = {
    {kReset, 1, 69, 30},    {kMode, 101, 69, 70},  {kMode, 102, 69, 100}, {kMode, 103, 69, 130},
    {kMode, 104, 105, 70},  {kMode, 105, 105, 100}, {kMode, 106, 105, 130},
};
const int kChannelOffset = 150;  // the right channel's controls sit 150 pixels further right
const int kPadX = 50, kPadY = 170;

CpiPanel* PanelOf(void* user) { return static_cast<CpiPanel*>(user); }

// ---- Carrying out the pads' effects --------------------------------------

void UpdateModeButtons(CpiPanel* panel, int channel) {
    // modeButtons holds left and right alternately, so mode 3 of the right channel is at 2 * 2 + 1
    // = 5. A button that does not exist is skipped.
    for (int mode = 1; mode <= kCpiModeCount; ++mode) {
        HWND button = panel->modeButtons[2 * (mode - 1) + channel];
        if (button)
            TQ2CTL_SendCommand(button, TQ2CTL_CMD_SET_VALUE, mode == panel->pads.pad[channel].mode ? 1.0f : 0.0f);
    }
}

// Channels are 0 and 1 in the panel but 1 and 2 in the Engine, hence the + 1.
void WritePair(Engine* engine, int channel, ColorPair pair) {
    SetColorDelay(engine, channel + 1, pair.delay);  // each write takes the Engine lock
    SetColorCoef(engine, channel + 1, pair.coef);
}

// Carries out what the pad logic reported. Bit 0 of writes stands for the left channel and bit 1
// for the right, so a value of 3 writes the one pair to both. The Engine is written before
// anything is redrawn, and without an Engine only the display changes.
void Apply(CpiPanel* panel, const CpiEffects* effects) {
    if (panel->engine)
        for (int channel = 0; channel < 2; ++channel)
            if (effects->writes & (1 << channel)) WritePair(panel->engine, channel, effects->pair);
    for (int channel = 0; channel < 2; ++channel) {
        if (effects->modeButtons[channel]) UpdateModeButtons(panel, channel);
        if (effects->redraw[channel] && panel->padWindows[channel])
            InvalidateRect(panel->padWindows[channel], nullptr, FALSE);
    }
}

// The mouse, the arrow keys and the double click all end up here. The position is not limited
// first: a drag outside the pad or an arrow key at its edge passes on coordinates beyond the pad.
// Since effects is not cleared, CpiMovePad has to set every field that Apply reads.
void MovePad(CpiPanel* panel, int channel, int x, int y) {
    CpiEffects effects;
    CpiMovePad(&panel->pads, channel, x, y, &effects);
    Apply(panel, &effects);
}

// ---- Button handlers ---------------------------------------------------------

int OnLinkToggle(void* user, uint32_t, float value) {
    // Only the flag changes. Neither pad is moved and nothing is written to the Engine at this
    // point.
    PanelOf(user)->pads.link = value != 0.0f ? 1 : 0;
    return 1;
}

int OnResetButton(void* user, uint32_t code, float) {
    CpiPanel* panel = PanelOf(user);
    // The low word of the code is the button's id, 1 or 2, which becomes channel 0 or 1.
    const int channel = static_cast<int>(code & 0xFFFF) - 1;
    if (channel < 0 || channel > 1) return 0;
    CpiEffects effects;
    CpiResetPad(&panel->pads, channel, &effects);
    Apply(panel, &effects);
    return 1;
}

int OnModeButton(void* user, uint32_t code, float) {
    CpiPanel* panel = PanelOf(user);
    const int id = static_cast<int>(code & 0xFFFF);
    // Id 204 gives channel 204 / 100 - 1 = 1 and mode 204 % 100 = 4. An id below 100 gives channel
    // -1 and is refused.
    const int channel = id / 100 - 1, mode = id % 100;
    if (channel < 0 || channel > 1) return 0;
    CpiEffects effects;
    CpiSelectMode(&panel->pads, channel, mode, &effects);
    Apply(panel, &effects);
    return 1;
}

// ---- The pads ------------------------------------------------------------------

int ChannelOfPad(HWND pad) {
    const int id = GetDlgCtrlID(pad);
    return id == 1 || id == 2 ? id - 1 : -1;
}

void PaintPad(CpiPanel* panel, int channel, HDC dc) {
    const CpiPadView* pad = &panel->pads.pad[channel];
    // Keeps the picture index inside the images array: mode 6 takes 3 + 6 - 1 = 8, the last of the
    // nine, and a mode outside 1 to 6 is drawn as mode 1.
    const int mode = pad->mode >= 1 && pad->mode <= kCpiModeCount ? pad->mode : 1;
    TQ2CTL_DrawBitmapWhole(dc, 0, 0, panel->images[kImageFirstPad + mode - 1]);
    HGDIOBJ oldPen = SelectObject(dc, TQ2CTL_GetPen(kCrosshairColour));
    MoveToEx(dc, pad->x, kCrosshairFirst, nullptr);
    LineTo(dc, pad->x, kCrosshairEnd);
    // Mode 1 shows the vertical line only.
    if (mode != 1) {
        MoveToEx(dc, kCrosshairFirst, pad->y, nullptr);
        LineTo(dc, kCrosshairEnd, pad->y);
    }
    // The old pen goes back because a pen should not stay selected in a device context that is
    // about to be given up.
    SelectObject(dc, oldPen);
    if (panel->padFocus[channel]) TQ2CTL_DrawFocusCorner(dc, 0, 0);
}

void EndPadDrag(CpiPanel* panel, int channel, HWND pad) {
    panel->padDragging[channel] = 0;  // first: the release reports a capture change
    // Releases the mouse only while this pad holds it, so that a capture which has since passed to
    // another window is left alone.
    if (GetCapture() == pad) ReleaseCapture();
}

// Each arrow key moves the crosshair by one pixel from its present place, on the same path as the
// mouse. The arrows are consumed here, whereas Tab and all other keys still reach DefWindowProcA.
LRESULT OnPadKey(CpiPanel* panel, int channel, HWND pad, WPARAM key, LPARAM lParam) {
    const CpiPadView* view = &panel->pads.pad[channel];
    switch (key) {
        case VK_TAB:
            // The panel window gets its own copy of Tab because the key message goes to the pad
            // that has the focus.
            if (panel->window) PostMessageA(panel->window, WM_KEYDOWN, key, lParam);
            break;
        case VK_LEFT: MovePad(panel, channel, view->x - 1, view->y); return 0;
        case VK_UP: MovePad(panel, channel, view->x, view->y - 1); return 0;
        case VK_RIGHT: MovePad(panel, channel, view->x + 1, view->y); return 0;
        case VK_DOWN: MovePad(panel, channel, view->x, view->y + 1); return 0;
        default: break;
    }
    return DefWindowProcA(pad, WM_KEYDOWN, key, lParam);
}

LRESULT PadProc(HWND pad, UINT message, WPARAM wParam, LPARAM lParam, void* user) {
    CpiPanel* panel = PanelOf(user);
    const int channel = ChannelOfPad(pad);
    if (!panel || channel < 0) return DefWindowProcA(pad, message, wParam, lParam);
    // The casts keep the sign: while the mouse is captured, a point 3 pixels left of the pad
    // arrives as 65533 and must become -3. Both values have a meaning only for the mouse messages.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_CREATE:
            // The handle is stored here, during creation, which is why CreateControls does not use
            // what TQ2CTL_CreateFree returns.
            panel->padWindows[channel] = pad;
            panel->padDragging[channel] = 0;
            return 0;
        case WM_DESTROY:
            panel->padDragging[channel] = 0;
            panel->padFocus[channel] = 0;
            // Cleared only if it is still this window, so a late WM_DESTROY cannot wipe the handle
            // of a newer pad.
            if (panel->padWindows[channel] == pad) panel->padWindows[channel] = nullptr;
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            panel->padFocus[channel] = message == WM_SETFOCUS;
            // The focus corner is part of the pad's picture, so gaining or losing the focus needs
            // a repaint.
            InvalidateRect(pad, nullptr, FALSE);
            break;
        case WM_ERASEBKGND:
            return 1;  // the pad picture covers everything
        case WM_PAINT: {
            TQ2CTL_OffscreenPaint paint(pad);
            if (paint.dc) PaintPad(panel, channel, paint.dc);
            return 0;
        }
        case WM_KEYDOWN:
            return OnPadKey(panel, channel, pad, wParam, lParam);
        case WM_LBUTTONDOWN:
            if (!panel->padDragging[channel]) {
                panel->padDragging[channel] = 1;
                // With the capture the pad goes on receiving moves when the mouse leaves it. The
                // press itself already moves the crosshair.
                SetCapture(pad);
                MovePad(panel, channel, x, y);
            }
            return 1;
        case WM_MOUSEMOVE:
            if (panel->padDragging[channel]) MovePad(panel, channel, x, y);
            return 1;
        case WM_LBUTTONUP:
            // A release without a drag, such as the one that follows a double click, moves
            // nothing. Otherwise the drag is ended first and the place of release counts as its
            // last move.
            if (panel->padDragging[channel]) {
                EndPadDrag(panel, channel, pad);
                MovePad(panel, channel, x, y);
            }
            return 1;
        case WM_CAPTURECHANGED:
            // Another window took the mouse: the drag ends where it was.
            if (panel->padDragging[channel] && TQ2CTL_CaptureTaken(pad, lParam)) panel->padDragging[channel] = 0;
            return 0;
        case WM_LBUTTONDBLCLK:
            // Passes kCpiResetPlace for both coordinates instead of the mouse position, and starts
            // no drag.
            MovePad(panel, channel, kCpiResetPlace, kCpiResetPlace);
            return 1;
        default:
            break;
    }
    return DefWindowProcA(pad, message, wParam, lParam);
}

// ---- The panel window --------------------------------------------------------------

HWND Button(CpiPanel* panel, const ButtonRow& row, int dx) {
    // Both tables are indexed by ButtonRole, so they must keep the order kLink, kReset, kMode.
    static const uint32_t kinds[] = {I2P_TOGGLE, I2P_PUSH, I2P_RADIO};
    static const TQ2CTL_NotifyCallback handlers[] = {OnLinkToggle, OnResetButton, OnModeButton};
    return TQ2CTL_CreateImageButton(panel->window, row.id, row.x + dx, row.y, kinds[row.role],
                                    panel->images[kImageUp], panel->images[kImageDown], nullptr,
                                    handlers[row.role], panel);
}

void CreateControls(CpiPanel* panel) {
    panel->linkToggle = Button(panel, {kLink, 0, 5, 5}, 0);
    for (int channel = 0; channel < 2; ++channel) {
        const int dx = kChannelOffset * channel, idShift = 100 * channel;
        for (const ButtonRow& left : kLeftButtons) {
            // Works on a copy because the table row serves both channels.
            ButtonRow row = left;
            if (row.role == kReset) {
                row.id += channel;
                panel->resetButtons[channel] = Button(panel, row, dx);
            } else {
                row.id += idShift;
                // For mode 4 of the right channel, id 104 becomes 204, the index is 2 * 3 + 1 = 7
                // and x is 105 + 150 = 255.
                panel->modeButtons[2 * (row.id % 100 - 1) + channel] = Button(panel, row, dx);
            }
        }
        TQ2CTL_CreateFree(panel->window, channel + 1, kPadX + dx, kPadY, kCpiPadSize, kCpiPadSize, PadProc, panel);
    }
}

// The order matters: Button creates its controls in panel->window, and RefreshCpiPanel does
// nothing without that window and can only set buttons that already exist.
void OnInitDialog(HWND dialog, CpiPanel* panel) {
    panel->window = dialog;
    AttachPanelObject(dialog, reinterpret_cast<LPARAM>(panel));
    SizePanel(dialog, kCpiClientWidth, kCpiClientHeight);
    MoverInit(&panel->mover, dialog);
    SetWindowTextA(dialog, kTitle);
    CreateControls(panel);
    RefreshCpiPanel(panel);
    panel->keepMenu = BuildKeepMenu(kKeepItems, sizeof kKeepItems / sizeof kKeepItems[0]);
}

// The keep menu is destroyed explicitly because Windows frees only a menu that is assigned to a
// window. The pad handles are not cleared here: child windows get WM_DESTROY after their parent,
// and PadProc clears them then.
void OnDestroy(HWND dialog, CpiPanel* panel) {
    if (panel->keepMenu) DestroyMenu(panel->keepMenu);
    panel->keepMenu = nullptr;
    panel->window = nullptr;
    panel->linkToggle = nullptr;
    for (HWND& button : panel->resetButtons) button = nullptr;
    for (HWND& button : panel->modeButtons) button = nullptr;
    ReleasePanel(dialog, &panel->templateBlock);
}

INT_PTR CALLBACK CpiPanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, reinterpret_cast<CpiPanel*>(lParam));
        return TRUE;
    }
    CpiPanel* panel = static_cast<CpiPanel*>(PanelObject(dialog));
    if (!panel) return FALSE;
    switch (message) {
        case WM_PAINT:
            // Nothing is drawn here, but the area must be marked valid or Windows would keep
            // sending WM_PAINT.
            ValidateRect(dialog, nullptr);
            return TRUE;
        case WM_COMMAND:
            // The low word is the id of the chosen keep item. Without an Engine there is no mask
            // to change and the command is ignored.
            if (panel->engine) CpiKeepCommand(KeepMask(panel->engine), LOWORD(wParam));
            return TRUE;
        case WM_DESTROY:
            OnDestroy(dialog, panel);
            return TRUE;
        default:
            break;
    }
    // Built anew for each message, so it carries the present keep menu and the Engine's mask, or
    // null without an Engine.
    const PanelFrame frame = {panel->images[kImageBackground], &panel->mover, panel->keepMenu, kKeepChecks,
                              sizeof kKeepChecks / sizeof kKeepChecks[0],
                              panel->engine ? KeepMask(panel->engine) : nullptr};
    INT_PTR result = 0;
    if (PanelFrameMessage(dialog, message, wParam, lParam, &frame, &result)) return TRUE;
    return FALSE;
}

}  // namespace

// The images must come in the order background, button up, button down, then the pads of modes 1
// to 6. The pads' state is set up here and not in OpenCpiPanel, so the link setting outlasts
// closing and reopening the panel.
void InitCpiPanel(CpiPanel* panel, const HBITMAP images[kCpiImageCount]) {
    for (int i = 0; i < kCpiImageCount; ++i) panel->images[i] = images[i];
    InitCpiPads(&panel->pads);
}

int OpenCpiPanel(HWND owner, CpiPanel* panel, Engine* engine) {
    if (!panel) return 0;
    if (panel->window && IsWindow(panel->window)) {
        BringWindowToTop(panel->window);
        return 1;
    }
    // Must precede OpenPanel, as the refresh during initialisation reads the pairs from this
    // Engine. A panel that is already open keeps its earlier one.
    panel->engine = engine;
    return OpenPanel(owner, panel->window, &panel->templateBlock, kPanelStyleClipped, CpiPanelProc, panel) ? 1 : 0;
}

int RefreshCpiPanel(CpiPanel* panel) {
    if (!panel || !panel->window) return 0;
    if (panel->linkToggle)
        TQ2CTL_SendCommand(panel->linkToggle, TQ2CTL_CMD_SET_VALUE, panel->pads.link == 1 ? 1.0f : 0.0f);
    // Cleared once, because both channels are shown through the same effects before the single
    // Apply.
    CpiEffects effects = {};
    for (int channel = 0; channel < 2; ++channel) {
        // Without an Engine the pads show delay 1 and coefficient 0.
        const ColorPair pair = panel->engine ? ColorPair{GetColorDelay(panel->engine, channel + 1),
                                                         GetColorCoef(panel->engine, channel + 1)}
                                             : ColorPair{1.0f, 0.0f};
        CpiShowPair(&panel->pads, channel, pair, &effects);
    }
    effects.modeButtons[0] = effects.modeButtons[1] = 1;  // every refresh sets all mode buttons
    Apply(panel, &effects);
    return 1;
}
