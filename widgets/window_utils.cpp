/*
 * Stateless helpers over Win32 calls for making buttons, moving focus and hit-testing.
 */
#include "widgets/window_utils.h"
#include "widgets/module.h"

HWND TQ2CTL_CreateButton(HWND parent, int id, StyleWord style, int x, int y, int width,
                         int height, const char* text) {
    // For a child window the menu argument carries the control id.
    HWND button = CreateWindowExA(0, "button", text ? text : "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x,
                                  y, width, height, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  TQ2CTL_ModuleInstance(), nullptr);
    if (button)
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(TQ2CTL_GetFont(StyleFont(style))),
                     TRUE);
    return button;
}

void TQ2CTL_TabFocus(HWND panel, WPARAM key) {
    if (key != VK_TAB) return;
    HWND focused = GetFocus();
    // Follows sibling Z-order, without skipping hidden or disabled windows; after the last sibling
    // the result is null and the focus wraps.
    HWND next = focused ? GetWindow(focused, GW_HWNDNEXT) : nullptr;
    if (!next || !IsChild(panel, next)) next = GetWindow(panel, GW_CHILD);
    if (next) SetFocus(next);
}

int TQ2CTL_PointInClient(HWND window, int x, int y) {
    RECT client;
    if (!GetClientRect(window, &client)) return 0;
    POINT p = {x, y};
    // The right and bottom edges are outside: at width 100, x = 99 hits and x = 100 misses.
    return PtInRect(&client, p) ? 1 : 0;
}
