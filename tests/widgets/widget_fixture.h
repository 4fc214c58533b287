// Shared set-up of the widget tests: a started module with its own client
// name (its registry key removed first), and a top-level owner window that
// records the WM_COMMAND and WM_KEYDOWN messages it receives.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "widgets/tq2ctl.h"

namespace widget_test {

inline std::string SettingsKey(const char* clientName) {
    return std::string("Quarn_Audio\\TQ2CTL\\") + clientName;
}

inline void DeleteSettingsKey(const char* clientName) {
    RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKey(clientName).c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, SettingsKey(clientName).c_str());
}

struct OwnerMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<OwnerMessage>& OwnerLog() {
    static std::vector<OwnerMessage> log;
    return log;
}

inline LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_KEYDOWN) OwnerLog().push_back({message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// A visible top-level window at (x, y) of the given size. Under Wine hiding
// or destroying a shown top-level window waits for the X server for about
// two seconds, so the tests keep their top-level windows for the whole
// program (SharedWindow) and only place them anew.
inline HWND CreateOwner(int x = 50, int y = 50, int width = 300, int height = 200) {
    WNDCLASSA existing;
    if (!GetClassInfoA(GetModuleHandleA(nullptr), "WidgetTestOwner", &existing)) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.lpszClassName = "WidgetTestOwner";
        RegisterClassA(&windowClass);
    }
    return CreateWindowExA(0, "WidgetTestOwner", "owner", WS_POPUP | WS_VISIBLE, x, y, width, height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// One of the program's kept top-level windows (index 0 is the owner of the
// fixture), placed at (x, y) with the given size and without children.
inline HWND SharedWindow(int index, int x = 50, int y = 50, int width = 300, int height = 200) {
    static HWND windows[4];
    if (!windows[index] || !IsWindow(windows[index])) windows[index] = CreateOwner(x, y, width, height);
    HWND window = windows[index];
    while (HWND child = GetWindow(window, GW_CHILD)) DestroyWindow(child);
    SetWindowPos(window, HWND_TOP, x, y, width, height, SWP_SHOWWINDOW);
    SetActiveWindow(window);
    SetFocus(window);
    return window;
}

// Takes the owner's queued messages into the log.
inline void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The module started under a test client name, an owner window, and a clean log.
class WidgetTest : public ::testing::Test {
protected:
    const char* clientName = "WidgetTests";
    HWND owner = nullptr;

    void SetUp() override {
        DeleteSettingsKey(clientName);
        ASSERT_EQ(TQ2CTL_InitModule(GetModuleHandleA(nullptr), clientName), 1);
        owner = SharedWindow(0);
        ASSERT_NE(owner, nullptr);
        PumpMessages();
        OwnerLog().clear();
    }

    void TearDown() override {
        if (owner) SharedWindow(0);  // its children go
        if (GetCapture()) ReleaseCapture();
        PumpMessages();
        TQ2CTL_EndModule();
        DeleteSettingsKey(clientName);
    }
};

// A solid bitmap of the given size and colour, compatible with the screen.
inline HBITMAP SolidBitmap(int width, int height, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// A 24-bit drawing surface whose pixels the test reads back exactly.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width = 0, height = 0;

    Canvas(int w, int h, COLORREF fill) : width(w), height(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all = {0, 0, w, h};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const {
        GdiFlush();
        return GetPixel(dc, x, y);
    }
};

}  // namespace widget_test
