/*
 * Does the window work that pop-up panels have in common, from creation to release. A panel's
 * dialog procedure attaches its object at WM_INITDIALOG, gets it back through PanelObject on later
 * messages, and gives it up in ReleasePanel. Messages it does not treat itself go to
 * PanelFrameMessage together with a PanelFrame that names the background, mover and keep menu. No
 * state is kept here: the handles and the mask stay with the caller.
 */
#include "editor/panel_frame.h"
#include <cstring>
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/window_utils.h"

HWND OpenPanel(HWND owner, HWND existing, HGLOBAL* templateBlock, DWORD style, DLGPROC procedure, void* object) {
    // IsWindow catches a handle that outlived its window; such a panel is created anew.
    if (existing && IsWindow(existing)) {
        BringWindowToTop(existing);
        return existing;
    }
    // The template lives only for the create call (the dialog keeps nothing
    // of it), so no path can leak or free it twice.
    *templateBlock = nullptr;
    // The object arrives as the lParam of WM_INITDIALOG, which runs before this call returns.
    return TQ2CTL_CreateTemplateDialog(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)), owner,
                                       style, procedure, reinterpret_cast<LPARAM>(object));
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

void ReleasePanel(HWND panel, HGLOBAL* templateBlock) {
    if (*templateBlock) GlobalFree(*templateBlock);  // none since OpenPanel frees it at once
    *templateBlock = nullptr;
    // From here PanelObject returns null, so a procedure that tests it ignores the messages that
    // still follow WM_DESTROY.
    SetWindowLongPtrA(panel, DWLP_USER, 0);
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

void ShowKeepMenu(HWND panel, HMENU menu, int x, int y, const KeepCheck* checks, int checkCount,
                  const int32_t* keepMask) {
    if (!menu) return;
    SetKeepChecks(menu, checks, checkCount, keepMask);
    POINT point = {x, y};
    ClientToScreen(panel, &point);
    TrackPopupMenu(menu, TPM_LEFTBUTTON, point.x, point.y, 0, panel, nullptr);
}

int PanelFrameMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam, const PanelFrame* frame,
                      INT_PTR* result) {
    // Decoded for all messages but used only by the mouse cases; signed, because a point left of
    // or above the client area is negative.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_ERASEBKGND:
        TQ2CTL_DrawBitmapWhole(reinterpret_cast<HDC>(wParam), 0, 0, frame->background);
        *result = 1;
        return 1;
    case WM_LBUTTONDOWN:
        if (frame->mover) MoverBegin(frame->mover, x, y);
        *result = 0;
        return 1;
    case WM_MOUSEMOVE:
        if (frame->mover) MoverTrack(frame->mover, x, y);
        *result = 0;
        return 1;
    case WM_LBUTTONUP:
        if (frame->mover) MoverEnd(frame->mover, x, y);
        *result = 0;
        return 1;
    case WM_KEYDOWN:
        TQ2CTL_TabFocus(panel, wParam);
        *result = 0;
        return 1;
    case WM_RBUTTONDOWN:
        ShowKeepMenu(panel, frame->keepMenu, x, y, frame->checks, frame->checkCount, frame->keepMask);
        *result = 0;
        return 1;
    case WM_CLOSE:
        // WM_DESTROY runs inside this call, so the panel's own state may already be taken down
        // when it returns.
        DestroyWindow(panel);
        *result = 1;
        return 1;
    default:
        // *result is left untouched here, so the caller must not rely on it after a 0.
        return 0;
    }
}
