#include "editor/panel_frame.h"
#include <cstring>
#include "instance/preset_ops.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/window_utils.h"

namespace {

PanelWindow* PanelOf(HWND dialog) { return static_cast<PanelWindow*>(PanelObject(dialog)); }

int32_t* KeepMaskOf(const PanelWindow* panel) {
    Engine* engine = panel->shape->engine ? panel->shape->engine(panel->object) : nullptr;
    return engine ? KeepMask(engine) : nullptr;
}

void EraseBackground(const PanelWindow* panel, HDC dc) {
    HBITMAP background = panel->shape->background(panel->object);
    TQ2CTL_DrawBitmapWhole(dc, 0, 0, background);
    if (!panel->shape->extendBackground) return;
    int width = 0, height = 0;
    TQ2CTL_BitmapSize(background, &width, &height);
    if (height > 0)
        for (int y = height; y < panel->shape->clientHeight; ++y) BitBlt(dc, 0, y, width, 1, dc, 0, height - 1, SRCCOPY);
}

// Sets every check mark from keepMask, then shows the menu at the client
// point (x, y) of the panel; the choice arrives as WM_COMMAND.
void ShowKeepMenu(HWND dialog, const PanelWindow* panel, int x, int y) {
    if (!panel->keepMenu) return;
    SetKeepChecks(panel->keepMenu, panel->shape->keepChecks, panel->shape->keepCheckCount, KeepMaskOf(panel));
    POINT point = {x, y};
    ClientToScreen(dialog, &point);
    TrackPopupMenu(panel->keepMenu, TPM_LEFTBUTTON, point.x, point.y, 0, dialog, nullptr);
}

INT_PTR OnInitDialog(HWND dialog, PanelWindow* panel) {
    const PanelShape* shape = panel->shape;
    panel->window = dialog;
    AttachPanelObject(dialog, reinterpret_cast<LPARAM>(panel));
    SizePanel(dialog, shape->clientWidth, shape->clientHeight);
    MoverInit(&panel->mover, dialog);
    SetWindowTextA(dialog, shape->title);
    shape->build(dialog, panel->object);
    panel->keepMenu = shape->keepItems ? BuildKeepMenu(shape->keepItems, shape->keepItemCount) : nullptr;
    return shape->initAnswer;
}

void OnDestroy(HWND dialog, PanelWindow* panel) {
    panel->shape->forget(panel->object);
    if (panel->keepMenu) DestroyMenu(panel->keepMenu);
    panel->keepMenu = nullptr;
    panel->window = nullptr;
    AttachPanelObject(dialog, 0);
}

// The messages every panel handles alike; 1 when handled, with *result.
int FrameMessage(HWND dialog, PanelWindow* panel, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    *result = 0;
    switch (message) {
        case WM_ERASEBKGND:
            EraseBackground(panel, reinterpret_cast<HDC>(wParam));
            *result = 1;
            return 1;
        case WM_LBUTTONDOWN:
            MoverBegin(&panel->mover, x, y);
            return 1;
        case WM_MOUSEMOVE:
            MoverTrack(&panel->mover, x, y);
            return 1;
        case WM_LBUTTONUP:
            MoverEnd(&panel->mover, x, y);
            return 1;
        case WM_KEYDOWN:
            TQ2CTL_TabFocus(dialog, wParam);
            return 1;
        case WM_RBUTTONDOWN:
            ShowKeepMenu(dialog, panel, x, y);
            return 1;
        case WM_CLOSE:
            DestroyWindow(dialog);
            *result = 1;
            return 1;
        default:
            return 0;
    }
}

INT_PTR CALLBACK PanelProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(dialog, reinterpret_cast<PanelWindow*>(lParam));
    PanelWindow* panel = PanelOf(dialog);
    if (!panel) return FALSE;
    switch (message) {
        case WM_PAINT:
            // The background comes from WM_ERASEBKGND and the controls paint
            // themselves: only the panel's own area is validated (a plain
            // ValidateRect would also take its children's pending repaints).
            RedrawWindow(dialog, nullptr, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
            return TRUE;
        case WM_COMMAND: {
            if (!panel->shape->keepCommand) return FALSE;
            if (int32_t* keepMask = KeepMaskOf(panel)) panel->shape->keepCommand(keepMask, LOWORD(wParam));
            return TRUE;
        }
        case WM_DESTROY:
            OnDestroy(dialog, panel);
            return TRUE;
        default:
            break;
    }
    INT_PTR result = 0;
    if (!FrameMessage(dialog, panel, message, wParam, lParam, &result)) return FALSE;
    // The keep menu runs its own message loop: the host may close the editor
    // or delete the effect meanwhile, so nothing of the panel is touched after.
    if (IsWindow(dialog)) SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

HWND OpenPanel(HWND owner, PanelWindow* panel, const PanelShape* shape, void* object) {
    if (panel->window && IsWindow(panel->window)) {
        BringWindowToTop(panel->window);
        return panel->window;
    }
    panel->shape = shape;
    panel->object = object;
    // The template lives only for the create call (the dialog keeps nothing
    // of it), so no path can leak or free it twice.
    return TQ2CTL_CreateTemplateDialog(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)), owner,
                                       shape->style, PanelProc, reinterpret_cast<LPARAM>(panel));
}

void AttachPanelObject(HWND panel, LPARAM object) { SetWindowLongPtrA(panel, DWLP_USER, object); }

void* PanelObject(HWND panel) { return reinterpret_cast<void*>(GetWindowLongPtrA(panel, DWLP_USER)); }

void SizePanel(HWND panel, int clientWidth, int clientHeight) {
    // Two dialog frames and the caption around the client area. The window's
    // own style decides the frame, so the client area comes out exactly at
    // its size (frames plus iCaptionHeight alone fall one pixel short: the
    // caption has a border line of its own).
    RECT outer = {0, 0, clientWidth, clientHeight};
    DWORD style = static_cast<DWORD>(GetWindowLongA(panel, GWL_STYLE));
    DWORD extended = static_cast<DWORD>(GetWindowLongA(panel, GWL_EXSTYLE));
    if (!AdjustWindowRectEx(&outer, style, FALSE, extended)) {
        NONCLIENTMETRICSA metrics;
        std::memset(&metrics, 0, sizeof metrics);
        metrics.cbSize = sizeof metrics;
        int caption = GetSystemMetrics(SM_CYCAPTION);
        // If the query fails, SM_CYCAPTION stands as it is, since it already includes the
        // caption's border line.
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            caption = metrics.iCaptionHeight + 1;
        int frame = GetSystemMetrics(SM_CXDLGFRAME);
        outer = {0, 0, clientWidth + 2 * frame, clientHeight + 2 * frame + caption};
    }
    // The adjusted rectangle has a negative left and top, so the size is a difference. With frames
    // of 3 and a caption of 23, a 200 x 100 client area gives (-3, -26, 203, 103), a window of 206
    // x 129.
    SetWindowPos(panel, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

HMENU BuildKeepMenu(const KeepMenuItem* items, int count) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (int i = 0; i < count; ++i) {
        if (!items[i].text)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING | items[i].flags, items[i].id, items[i].text);
    }
    return menu;
}

void SetKeepChecks(HMENU menu, const KeepCheck* checks, int checkCount, const int32_t* keepMask) {
    if (!menu) return;
    // Both states are written, so a mark left from an earlier showing is cleared when its flag is
    // no longer set.
    for (int i = 0; i < checkCount; ++i)
        CheckMenuItem(menu, checks[i].id,
                      MF_BYCOMMAND | (IsKept(keepMask, checks[i].index) ? MF_CHECKED : MF_UNCHECKED));
}
