/*
 * Runs the editor's main window, its class and its commands. CreateMainWindow hands the editor
 * over as the creation parameter; WM_CREATE keeps it in the window's user data, where the
 * procedure finds it for later messages until WM_DESTROY clears it. Menu choices come back as
 * WM_COMMAND and end in RunMainCommand, which passes files and addresses to the shell. The class
 * must be acquired before a window is created and released after the window is gone.
 */
#include "editor/main_window.h"
#include <shellapi.h>
#include "editor/editor_bitmaps.h"
#include "editor/reverb_editor.h"
#include "widgets/drawing.h"
#include "widgets/module_path.h"
#include "widgets/window_utils.h"

const char kMainWindowClass[] = "T.Quarn\xA9NimboV1Q_HWND0004";
const char kMakerWebPage[] = "http://www.quarn-audio.example/";
const char kMakerMailAddress[] = "contact@quarn-audio.example";

namespace {

const char kWebPageItem[] = "See TQ's Web Pages...";
int classUsers = 0;  // process-wide, user-interface thread only

ReverbEditor* EditorOf(HWND window) {
    return reinterpret_cast<ReverbEditor*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void ShowPopupMenu(HWND window, LPARAM lParam) {
    ReverbEditor* editor = EditorOf(window);
    if (!editor || !editor->popupMenu()) return;
    // The casts to short keep the sign: a coordinate word of 0xFFFF becomes -1, not 65535.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &point);
    TrackPopupMenu(editor->popupMenu(), TPM_LEFTBUTTON, point.x, point.y, 0, window, nullptr);
}

// A file of the plug-in's own folder, opened with the shell's "open" verb.
void OpenModuleFile(HWND window, const char* file) {
    char folder[1024];
    TQ2CTL_GetModulePath(folder, sizeof folder);
    ShellExecuteA(window, "open", file, nullptr, folder, SW_SHOW);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ReverbEditor* editor = static_cast<ReverbEditor*>(create->lpCreateParams);
        // The slot is filled before windowCreated, so messages that arrive while the content is
        // being built already find their editor.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
        if (editor) editor->windowCreated(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_DESTROY:
        // The editor is told while the slot still holds it; messages after WM_DESTROY take the
        // default path, which needs no editor.
        if (ReverbEditor* editor = EditorOf(window)) editor->windowDestroyed();
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return 1;
    case WM_CLOSE:
        DestroyWindow(window);
        return 1;
    case WM_ERASEBKGND:
        TQ2CTL_DrawBitmapWhole(reinterpret_cast<HDC>(wParam), 0, 0, EditorBitmap(kBmpMainBackground));
        // A nonzero result tells Windows the background is done, so the class brush is not painted
        // over the picture.
        return -1;
    case WM_COMMAND:
        RunMainCommand(window, LOWORD(wParam));
        return 1;
    case WM_RBUTTONDOWN:
        ShowPopupMenu(window, lParam);
        return 0;
    case WM_LBUTTONDOWN:
        return 0;
    case WM_KEYDOWN:
        // Tab from a control (buttons and the bank display forward it here).
        TQ2CTL_TabFocus(window, wParam);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

void AcquireMainWindowClass(HINSTANCE instance) {
    // Counting comes first, so only the step from 0 to 1 registers; a second editor takes the
    // count to 2 and returns here.
    if (++classUsers != 1) return;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kMainWindowClass;
    RegisterClassA(&windowClass);
}

void ReleaseMainWindowClass(HINSTANCE instance) {
    // A release without a matching acquire stops at 0. At -1 the next acquire would count to 0 and
    // skip the registration.
    if (classUsers <= 0) return;
    if (--classUsers == 0) UnregisterClassA(kMainWindowClass, instance);
}

int MainWindowClassUsers() { return classUsers; }

HWND CreateMainWindow(HINSTANCE instance, HWND parent, ReverbEditor* editor) {
    return CreateWindowExA(0, kMainWindowClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, kMainWindowWidth,
                           kMainWindowHeight, parent, nullptr, instance, editor);
}

HMENU CreateMainPopupMenu() {
    HMENU menu = CreatePopupMenu();
    if (menu) AppendMenuA(menu, MF_STRING, kCommandWebPage, kWebPageItem);
    return menu;
}

void RunMainCommand(HWND window, int id) {
    switch (id) {
    case kCommandReadme:
        OpenModuleFile(window, "readme.txt");
        break;
    case kCommandLicense:
        OpenModuleFile(window, "license.txt");
        break;
    case kCommandWebPage:
        ShellExecuteA(window, "open", kMakerWebPage, nullptr, nullptr, SW_SHOW);
        break;
    case kCommandMail: {
        // The prefix takes 7 of the 128 bytes, which leaves room for an address of up to 120
        // characters and its terminator; lstrcatA does not check this.
        char address[128] = "mailto:";
        lstrcatA(address, kMakerMailAddress);
        ShellExecuteA(window, "open", address, nullptr, nullptr, SW_SHOW);
        break;
    }
    default:
        break;
    }
}
