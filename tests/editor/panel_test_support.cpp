#include "tests/editor/panel_test_support.h"

namespace editor_test {
namespace {

struct Found {
    HWND owner;
    const char* title;
    HWND panel;
};

BOOL CALLBACK FindByTitle(HWND window, LPARAM data) {
    Found* found = reinterpret_cast<Found*>(data);
    char title[96] = {};
    GetWindowTextA(window, title, sizeof title);
    if (std::strcmp(title, found->title) == 0 && GetWindow(window, GW_OWNER) &&
        GetAncestor(GetWindow(window, GW_OWNER), GA_ROOT) == found->owner) {
        found->panel = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CountChild(HWND, LPARAM data) {
    ++*reinterpret_cast<int*>(data);
    return TRUE;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM data) {
    ++*reinterpret_cast<int*>(data);
    EnumChildWindows(window, CountChild, data);
    return TRUE;
}

MenuLooker pendingLook;
void* pendingData;
bool menuSeen;
UINT_PTR lookTimer, rescueTimer;

void CALLBACK LookTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND menuWindow = FindWindowA("#32768", nullptr);
    if (!menuWindow || !IsWindowVisible(menuWindow)) return;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
    if (!menu) return;
    KillTimer(nullptr, lookTimer);
    KillTimer(nullptr, rescueTimer);
    lookTimer = rescueTimer = 0;
    menuSeen = true;
    if (!pendingLook || pendingLook(menu, pendingData)) EndMenu();
}

void CALLBACK RescueTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (lookTimer) KillTimer(nullptr, lookTimer);
    KillTimer(nullptr, rescueTimer);
    lookTimer = rescueTimer = 0;
    EndMenu();
}

}  // namespace

HWND FindPanel(HWND host, const char* title) {
    Found found = {host, title, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindByTitle, reinterpret_cast<LPARAM>(&found));
    return found.panel;
}

int ThreadWindowCount() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

int LiveGdiObjects() {
    int count = 0;
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(value))) ++count;
    return count;
}

float ControlValue(HWND control) {
    uint32_t raw = static_cast<uint32_t>(SendMessageA(control, WM_COMMAND, 3, 0));
    float value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

void LookAtNextMenu(MenuLooker look, void* data) {
    pendingLook = look;
    pendingData = data;
    menuSeen = false;
    lookTimer = SetTimer(nullptr, 0, 20, LookTimer);
    rescueTimer = SetTimer(nullptr, 0, 5000, RescueTimer);
}

bool MenuWasSeen() { return menuSeen; }

}  // namespace editor_test

namespace editor_test {
namespace {

// Under Wine on a bare X server, destroying a top-level window that Wine
// hands to a window manager waits two seconds for the manager that is not
// there, and the soaks destroy one (the panel) every round. So the panel
// programs ask Wine to keep their windows to themselves: the setting is read
// when the program draws its first window, and the old value is put back at
// the end so that the other programs on this prefix see it unchanged. On
// Windows the key means nothing.
struct UnmanagedWindows {
    const char* key = "Software\\Wine\\X11 Driver";
    char previous[16] = {};
    DWORD previousSize = 0;
    UnmanagedWindows() {
        HKEY handle;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &handle, nullptr))
            return;
        DWORD type = 0, size = sizeof previous - 1;
        if (RegQueryValueExA(handle, "Managed", nullptr, &type, reinterpret_cast<BYTE*>(previous), &size) == 0 &&
            type == REG_SZ)
            previousSize = size;
        RegSetValueExA(handle, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
        RegCloseKey(handle);
    }
    ~UnmanagedWindows() {
        HKEY handle;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_WRITE, &handle)) return;
        if (previousSize)
            RegSetValueExA(handle, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(previous), previousSize);
        else
            RegDeleteValueA(handle, "Managed");
        RegCloseKey(handle);
    }
} unmanagedWindows;

}  // namespace
}  // namespace editor_test
