// Pictures of the editor for people to look at: loads the built plug-in
// through the test host, opens its editor in a window of our own, and writes
// BMP files of the main window, of its panels and of every bitmap resource of
// the library.
// Usage (under Wine): nimbo_snapshot.exe <output folder>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "resources/bitmap_list.h"
#include "host/plugin_host.h"
#include "tools/snapshot/bank_panel_snapshot.h"
#include "tools/snapshot/snapshot_files.h"

namespace {

const int kEditorWidth = 549;
const int kEditorHeight = 106;


// What is on the screen inside the window's client area, as a bitmap.
HBITMAP GrabClient(HWND window, int width, int height) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

void ClickAt(HWND window, POINT place) {
    HWND control = ChildWindowFromPoint(window, place);
    if (!control || control == window) return;
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
}

const POINT kCpiButton = {75, 76};
const char kCpiTitle[] = "CPi (Color Panel Interface)";
const int kCpiWidth = 340;
const int kCpiHeight = 300;
const POINT kPgiButton = {45, 76};
const char kPgiTitle[] = "PGi (Pre-delay & Gain Interface)";
const int kPgiWidth = 376;
const int kPgiHeight = 106;
const int kFactoryPresets = 73;
const POINT kNextPresetButton = {250, 6};
const POINT kPreviousPresetButton = {250, 36};
const POINT kAciButton = {105, 76};
const char kAciTitle[] = "ACI (Algorithm Control Interface)";
const int kAciWidth = 565;
const int kAciHeight = 400;

// Opens a panel with its button of the main window, clicks the given controls
// of the panel, writes the panel's client area and closes the panel.
int WritePanel(HWND mainWindow, POINT button, const char* title, int width, int height,
               std::vector<POINT> clicks, const std::string& path) {
    ClickAt(mainWindow, button);
    PumpMessages(300);
    HWND panel = FindWindowA(nullptr, title);
    if (!panel) {
        std::fprintf(stderr, "panel \"%s\" did not open\n", title);
        return 0;
    }
    for (POINT place : clicks) ClickAt(panel, place);
    PumpMessages(400);
    HBITMAP picture = GrabClient(panel, width, height);
    int written = WriteBitmap(picture, path);
    DeleteObject(picture);
    SendMessageA(panel, WM_CLOSE, 0, 0);
    PumpMessages(100);
    return written;
}

int WriteClient(HWND window, int width, int height, const std::string& path) {
    HBITMAP picture = GrabClient(window, width, height);
    int written = WriteBitmap(picture, path);
    DeleteObject(picture);
    return written;
}

HWND CreateHostWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "NimboSnapshotHost";
    RegisterClassA(&windowClass);
    RECT frame = {0, 0, kEditorWidth, kEditorHeight};
    AdjustWindowRect(&frame, WS_POPUP | WS_VISIBLE, FALSE);
    return CreateWindowExA(WS_EX_TOPMOST, "NimboSnapshotHost", "Nimbo-V1", WS_POPUP | WS_VISIBLE, 40, 40,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    PluginLibrary library;
    if (!OpenPluginLibrary(DefaultPluginPath(), &library)) {
        std::fprintf(stderr, "cannot load %s\n", DefaultPluginPath().c_str());
        return 1;
    }
    int failures = 0;
    HMODULE module = static_cast<HMODULE>(library.module);
    for (const BitmapInfo& info : kBitmapList) {
        const int id = info.id;
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (!bitmap || !WriteBitmap(bitmap, folder + "\\bitmap_" + std::to_string(id) + ".bmp")) {
            std::fprintf(stderr, "bitmap %d: missing or not written\n", id);
            ++failures;
        }
        if (bitmap) DeleteObject(bitmap);
    }

    AEffect* effect = library.entry(TestHostCallback);
    HWND host = CreateHostWindow();
    if (!effect || !host) {
        std::fprintf(stderr, "no effect or no host window\n");
        return 1;
    }
    Dispatch(effect, effEditOpen, 0, 0, host);
    PumpMessages(600);
    HBITMAP main = GrabClient(host, kEditorWidth, kEditorHeight);
    if (!WriteBitmap(main, folder + "\\editor_main.bmp")) ++failures;
    DeleteObject(main);

    // Once more after stepping to the next preset and switching the reverb off.
    HWND window = GetWindow(host, GW_CHILD);
    for (POINT place : {POINT{250, 6}, POINT{475, 6}}) ClickAt(window, place);
    PumpMessages(300);
    main = GrabClient(host, kEditorWidth, kEditorHeight);
    if (!WriteBitmap(main, folder + "\\editor_main_off.bmp")) ++failures;
    DeleteObject(main);

    // The CPi panel with the link off, the left pad switched to mode 2 and
    // the right one to mode 6 (each keeps its crosshair).
    if (!WritePanel(window, kCpiButton, kCpiTitle, kCpiWidth, kCpiHeight, {{5, 5}, {69, 100}, {255, 130}},
                    folder + "\\panel_cpi.bmp"))
        ++failures;
    // The PGi panel with the link off, the right wet level's polarity
    // switched on and the focus on the left dry knob.
    if (!WritePanel(window, kPgiButton, kPgiTitle, kPgiWidth, kPgiHeight, {{5, 5}, {310, 50}, {150, 15}},
                    folder + "\\panel_pgi.bmp"))
        ++failures;
    // The ACI panel with the last factory preset, "R1 Cavern 1", the one
    // whose decay comb has a feedback, so that every echo diagram shows
    // echoes: the left channel with all echoes over 40 dB, the right one with
    // the first echo and its slope over 20 dB. Then back to the preset before.
    const int presetsAhead = kFactoryPresets - 2;
    for (int step = 0; step < presetsAhead; ++step) ClickAt(window, kNextPresetButton);
    PumpMessages(100);
    if (!WritePanel(window, kAciButton, kAciTitle, kAciWidth, kAciHeight, {{215, 115}, {215, 195}},
                    folder + "\\panel_aci.bmp"))
        ++failures;
    for (int step = 0; step < presetsAhead; ++step) ClickAt(window, kPreviousPresetButton);
    PumpMessages(100);
    // The PRESET & BANK panel with banks A and B and its info dialog.
    if (!WriteBankPanelPictures(window, effect, folder, WriteClient)) ++failures;
    Dispatch(effect, effEditClose);
    DestroyWindow(host);
    Dispatch(effect, effClose);
    ClosePluginLibrary(&library);
    return failures == 0 ? 0 : 1;
}
