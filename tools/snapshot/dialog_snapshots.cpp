// Pictures of the widget library's two value dialogs: the value-entry dialog
// at 0.15151516 s and the adjust dialog of a decibel knob at -3 dB. The
// program runs its own copy of the library with the plug-in's stock bitmaps
// (linked into it), so the dialogs look as in the plug-in.
// Usage (under Wine): nimbo_dialog_snapshots.exe <output folder>
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "widgets/adjust_value.h"
#include "widgets/module.h"
#include "widgets/rotatif.h"
#include "widgets/value_entry.h"
#include "tools/snapshot/snapshot_files.h"

namespace {

std::string entryPath;
int entryWritten;
int entryTicks;

// Runs inside the value-entry dialog's modal loop: once it has painted, the
// picture, then Cancel.
void CALLBACK GrabValueEntry(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY);
    if (!dialog || ++entryTicks < 30) return;
    KillTimer(nullptr, timer);
    HBITMAP picture = GrabWindow(dialog);
    entryWritten = WriteBitmap(picture, entryPath);
    DeleteObject(picture);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

HWND CreateBackdrop() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = "NimboDialogBackdrop";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "NimboDialogBackdrop", "", WS_POPUP | WS_VISIBLE, 700, 0, 120, 80, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // A client name of its own, its settings cleared: the default time context.
    static const char CLIENT[] = "Nimbo-V1 snapshots";
    RegDeleteTreeA(HKEY_CURRENT_USER, "Quarn_Audio\\TQ2CTL\\Nimbo-V1 snapshots");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Quarn_Audio\\TQ2CTL\\Nimbo-V1 snapshots");
    if (TQ2CTL_InitModule(GetModuleHandleA(nullptr), CLIENT) != 1) return 2;
    HWND backdrop = CreateBackdrop();
    int failures = 0;

    entryPath = folder + "\\dialog_value_entry.bmp";
    entryWritten = 0;
    entryTicks = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 10, GrabValueEntry);
    TQ2CTL_EnterValue(backdrop, 0x7E0, 40, 200, 0.15151516f);
    KillTimer(nullptr, timer);
    if (!entryWritten) ++failures;

    // A level knob of the PGi panel (-512 dB to +6 dB) at -3 dB.
    HWND knob = TQ2CTL_CreateRotatif(backdrop, 1, 10, 10, 0x014000A0, TQ2CTL_GetBitmap(TQ2CTL_BMP_KNOB), 16, 16,
                                     220, 319, 2.5118864e-26f, 1.9952623f, 0.70794576f, 0.01f, nullptr, nullptr);
    SendMessageA(knob, WM_COMMAND, ROTATIF_CMD_ADJUST, 0);
    HWND adjust = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE);
    if (adjust) {
        SetWindowPos(adjust, HWND_TOP, 640, 200, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        PumpMessages(400);
        HBITMAP picture = GrabWindow(adjust);
        if (!WriteBitmap(picture, folder + "\\dialog_adjust_value.bmp")) ++failures;
        DeleteObject(picture);
        DestroyWindow(adjust);
    } else {
        ++failures;
    }
    DestroyWindow(knob);
    DestroyWindow(backdrop);
    TQ2CTL_EndModule();
    RegDeleteTreeA(HKEY_CURRENT_USER, "Quarn_Audio\\TQ2CTL\\Nimbo-V1 snapshots");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Quarn_Audio\\TQ2CTL\\Nimbo-V1 snapshots");
    if (failures) std::fprintf(stderr, "%d dialog pictures not written\n", failures);
    return failures == 0 ? 0 : 1;
}
