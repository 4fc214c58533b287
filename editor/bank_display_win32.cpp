/*
 * Paints the current bank and preset on the editor's main window and turns clicks and keys on it
 * into actions of the view. Each WM_PAINT reads bank, name, counter and mark afresh from the
 * Engine, so a change needs only an invalidated window to appear. Focus messages set a flag in the
 * view and ask for a repaint, which draws the focus corner. Tab is posted on to the main window,
 * and a click opens the bank panel and then points it at the current preset.
 */
#include "editor/bank_display.h"
#include <cstdio>
#include <cstring>
#include "bank/bank_model.h"
#include "instance/preset_ops.h"
#include "editor/editor_bitmaps.h"
#include "editor/editor_view.h"
#include "widgets/drawing.h"
#include "widgets/module.h"

namespace {

const StyleWord kBankLineStyle = 0x300;       // font 3, colour 0
const StyleWord kNameStyle = 0x700;           // font 7
const StyleWord kVersionStyle = 0x8000050F;   // relief, font 5, colour 15

void Paint(HWND window, EditorView* view) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    TQ2CTL_DrawBitmapWhole(dc, 0, 0, EditorBitmap(kBmpBankDisplay));
    Engine* engine = view->engine;
    // Without an Engine only the bitmap and the focus corner are drawn.
    if (engine) {
        int bank = CurrentBank(engine);
        char line[96];
        FormatBankLine(bank, GetBankName(EngineBanks(engine), bank), line);
        SetBkMode(dc, TRANSPARENT);
        TQ2CTL_DrawText(dc, kBankLineStyle, 5, 2, line);
        char name[kPresetNameSize];
        CurrentRecordName(engine, name);
        TQ2CTL_DrawText(dc, kNameStyle, 5, 15, name);
        char counter[32];
        // Both numbers are padded to three digits: preset 7 of 64 reads 007/064.
        std::snprintf(counter, sizeof counter, "%03i/%03i", CurrentPreset(engine), CurrentPresetCount(engine));
        TQ2CTL_DrawText(dc, kNameStyle, 147, 36, counter);
        // The mark is drawn opaque, so its text cell is filled with colour 0 instead of letting
        // the bitmap show through.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, TQ2CTL_GetColor(0));
        TQ2CTL_DrawText(dc, kVersionStyle, 6, 35, CurrentVersionMark(engine) != 0 ? " V-II " : " V-I ");
    }
    if (view->bankDisplayFocus) TQ2CTL_DrawFocusCorner(dc, 0, 0);
    EndPaint(window, &paint);
}

}  // namespace

void FormatBankLine(int bank, const char* bankName, char* out) {
    // The fixed part is 9 characters and at most 63 of the name follow, so with the terminator 73
    // characters are used. Bank 3 gives 'A' + 2 = 'C'; a number outside 1 to 4 shows A.
    std::strcpy(out, "BANK     ");
    out[5] = '[';
    out[6] = static_cast<char>('A' + (bank >= 1 && bank <= 4 ? bank - 1 : 0));
    out[7] = ']';
    if (bankName) std::strncat(out, bankName, 63);
}

LRESULT BankDisplayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void* userData) {
    EditorView* view = static_cast<EditorView*>(userData);
    switch (message) {
    case WM_CREATE:
        if (view) view->bankDisplay = window;
        return 0;
    case WM_PAINT:
        if (!view) break;
        Paint(window, view);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (view) view->bankDisplayFocus = message == WM_SETFOCUS ? 1 : 0;
        InvalidateRect(window, nullptr, FALSE);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_TAB && view) PostMessageA(view->mainWindow, WM_KEYDOWN, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        if (!view) break;
        OpenBankPanel(view->mainWindow, &view->bankPanel, view);
        if (view->engine) RefreshBankPanel(&view->bankPanel, CurrentBank(view->engine), CurrentPreset(view->engine));
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
