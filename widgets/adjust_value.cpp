// The adjust-value dialog: a borderless pop-up with three rulers centred on
// the knob's value. It holds the mouse capture from its opening, so it sees
// every click: one outside it, a right or middle click, Escape, losing the
// capture or the activation close it. The arithmetic lives in
// widgets/logic/adjust_scale.
#include "widgets/adjust_value.h"
#include <cstdlib>
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/image_button.h"
#include "widgets/logic/adjust_scale.h"
#include "widgets/module.h"
#include "widgets/mover.h"
#include "widgets/numbers.h"

namespace {

// The width splits evenly into three rulers: 231 / 3 = 77 puts them at x 0, 77 and 154, each 76
// wide with a column between them. The height leaves 320 - 40 = 280 rows for the rulers, with the
// value on row 140. These numbers hold while the measured client area matches the constants,
// because the layout is worked out from GetClientRect.
enum {
    CLIENT_WIDTH = 231,
    CLIENT_HEIGHT = 320,
    LAMP_ID = 100,
    RULERS_TOP = 20,   // the rulers' picture starts below the title strip
    LABEL_SIZE = 64
};

// There is no caption to drag by, so the WindowMover does the moving. WS_CLIPCHILDREN keeps the
// dialog's own painting off the lamp button.
const DWORD DIALOG_STYLE = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | DS_MODALFRAME | DS_NOIDLEMSG;
// A bit of the style passed to TQ2CTL_AdjustValue, which makes the scale a decibel one. A style of
// 0x014000A0, for instance, has it set.
const uint32_t DECIBEL_STYLE = 0x00400000u;

// Ruler styles: the background of palette colour 14, labels in font 4 (black,
// grey at and below 0), the value in font 6 on palette colour 13.
const StyleWord RULER_FILL = 0xEEu;
const StyleWord LABEL_ABOVE_ZERO = 0x400u, LABEL_OTHER = 0x40Cu;
const StyleWord VALUE_BOX = 0x800000D0u, VALUE_TEXT = 0x600u;
const StyleWord INSET_FRAME = 0x80000000u;
const StyleWord LONG_MARK = 10, SHORT_MARK = 11, HATCH = 13;  // pens
const StyleWord TITLE_STYLE = 0x80000700u, LAMP_LABEL_STYLE = 0x80000600u;

// One block per dialog, filled in two steps: TQ2CTL_AdjustValue sets the place, knob, target and
// scale in a record of its own, then OnInitDialog copies that to the heap and adds the layout,
// capture, picture and lamp. The dialog owns the heap copy through DWLP_USER, and OnDestroy frees
// it together with the picture.
struct AdjustState {
    int32_t x, y;
    int32_t width, height;  // client size
    StyleWord style;
    int32_t closeCode;
    HWND knob;
    NotifyTarget target;    // a copy of the knob's
    int32_t hasTarget;
    int32_t id;
    AdjustScale scale;
    int32_t ruler2X, ruler3X, rulerWidth, rulerHeight, middleRow;
    HWND previousCapture;
    int32_t activeRuler;
    int32_t lastX, lastY;
    // Holds the rulers alone, without title or lamp row. It is created once and redrawn in place
    // after a move, so a repaint only has to copy it.
    HBITMAP picture;
    WindowMover mover;
    HWND lamp;
    int32_t closing;     // the dialog is going: nothing more closes it
    int32_t endingMove;  // the mover is giving the capture back
};

AdjustState* StateOf(HWND dialog) { return reinterpret_cast<AdjustState*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// To be asked after a call that can run other windows' handlers. OnDestroy frees the state, so
// after a 0 the pointer must not be read again.
int StillThere(HWND dialog, const AdjustState* state) { return TQ2CTL_StillThereAt(dialog, DWLP_USER, state); }

// Read afresh from the shared settings on each move, so a click on the lamp takes effect in the
// open dialog and carries over to the next one opened.
int Inverse() { return TQ2CTL_Settings()->aIMode == 1; }

// ---- The rulers ---------------------------------------------------------------------

void DrawRuler(HDC dc, const AdjustState* state, int ruler, int left) {
    static const int LABEL_X = 9, LABEL_RISE = 8;
    const AdjustScale* scale = &state->scale;
    const int right = left + state->rulerWidth;
    // n is the scale's row number at the top of the picture and falls by one per pixel going down.
    // With middleRow 140, the row under the value box has n = first - 139. Rows 0 and rulerHeight
    // - 1 are left to the frame.
    int64_t n = AdjustRulerFirstRow(scale, ruler, state->middleRow);
    for (int row = 1; row <= state->rulerHeight - 2; ++row, --n) {
        float value = 0.0f;
        unsigned marks = AdjustRowMarks(scale, ruler, n, &value);
        if (marks & ADJUST_ROW_LABEL) {
            char text[LABEL_SIZE];
            TQ2CTL_FormatNumber(value, text, sizeof text, scale->decimals, 0, 0);
            TQ2CTL_DrawLine(dc, LONG_MARK, left + 2, row, left + 6, row);
            TQ2CTL_DrawText(dc, value > 0.0f ? LABEL_ABOVE_ZERO : LABEL_OTHER, left + LABEL_X, row - LABEL_RISE, text);
        }
        if (marks & ADJUST_ROW_TICK) TQ2CTL_DrawLine(dc, SHORT_MARK, right - 4, row, right, row);
        if (marks & ADJUST_ROW_HATCH) TQ2CTL_DrawLine(dc, HATCH, left + 2, row, right, row);
    }
    const int middle = state->middleRow;
    // Drawn after the marks so that it covers those behind the value: with middle 140 the box
    // spans rows 130 to 150. The frame comes last, over the ends of the marks.
    TQ2CTL_FillRect(dc, VALUE_BOX, left + 1, middle - 10, right - 1, middle + 10);
    char text[LABEL_SIZE];
    TQ2CTL_FormatNumber(scale->value, text, sizeof text, scale->decimals, 0, 1);
    TQ2CTL_DrawText(dc, VALUE_TEXT, left + 5, middle - 8, text);
    TQ2CTL_FrameRect(dc, INSET_FRAME, left, 0, right, state->rulerHeight - 1);
}

// Redraws the whole picture from the current scale, but puts nothing on the screen: ShowRulers has
// to follow, or a WM_PAINT.
void DrawRulers(const AdjustState* state) {
    if (!state->picture) return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, state->picture);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    TQ2CTL_FillRect(dc, RULER_FILL, 1, 1, state->width, state->rulerHeight);
    DrawRuler(dc, state, ADJUST_RULER_COARSE, 0);
    DrawRuler(dc, state, ADJUST_RULER_MEDIUM, state->ruler2X);
    DrawRuler(dc, state, ADJUST_RULER_FINE, state->ruler3X);
    SetBkMode(dc, oldMode);
    SelectObject(dc, old);
    DeleteDC(dc);
}

void ShowRulers(HWND dialog, HDC target, const AdjustState* state) {
    if (!state->picture) return;
    HDC dc = CreateCompatibleDC(target);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, state->picture);
    BitBlt(target, 0, RULERS_TOP, state->width, state->rulerHeight, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
}

// ---- Opening and closing ------------------------------------------------------------

INT_PTR OnInitDialog(HWND dialog, const AdjustState* record) {
    // Registered before anything can fail, so that OnDestroy can clear the slot on the early exits
    // too.
    TQ2CTL_SetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE, dialog);
    AdjustState* state = static_cast<AdjustState*>(std::malloc(sizeof(AdjustState)));
    if (!state) {  // a modeless dialog does not stop by itself: it goes at once
        DestroyWindow(dialog);
        return FALSE;
    }
    *state = *record;
    // From here on AdjustProc finds the state. Messages that arrive earlier see a null pointer and
    // are ignored.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    int frame = 2 * GetSystemMetrics(SM_CXDLGFRAME);
    SetWindowPos(dialog, nullptr, state->x, state->y, CLIENT_WIDTH + frame, CLIENT_HEIGHT + frame,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    MoverInit(&state->mover, dialog);
    // The former holder is remembered so that Close can hand the mouse back to it.
    state->previousCapture = SetCapture(dialog);

    // The layout follows the client area Windows really gave, not the requested size, since frame
    // widths differ between systems.
    RECT client = {};
    GetClientRect(dialog, &client);
    state->width = client.right;
    state->height = client.bottom;
    state->ruler2X = state->width / 3;
    state->ruler3X = 2 * (state->width / 3);
    state->rulerWidth = state->width / 3 - 1;
    state->rulerHeight = state->height - 40;
    state->middleRow = (state->height - 40) / 2;

    HDC dc = GetDC(dialog);
    state->picture = dc && state->rulerHeight > 0 ? CreateCompatibleBitmap(dc, state->width, state->rulerHeight) : nullptr;
    if (dc) ReleaseDC(dialog, dc);
    if (!state->picture) {
        // OnDestroy runs inside this call and frees the state, so nothing may touch it afterwards.
        DestroyWindow(dialog);
        return FALSE;
    }
    DrawRulers(state);

    state->lamp = TQ2CTL_CreateLampButton(dialog, LAMP_ID, state->width - 30, state->height - 18, 0);
    if (!StillThere(dialog, state)) return FALSE;
    if (state->lamp && Inverse()) TQ2CTL_SendCommand(state->lamp, TQ2CTL_CMD_SET_VALUE, 1.0f);
    return FALSE;
}

// Gives the capture back and destroys the dialog; a second call does nothing.
void Close(HWND dialog, AdjustState* state) {
    if (state) {
        if (state->closing) return;
        // Set before the capture goes: ReleaseCapture sends WM_CAPTURECHANGED at once, and
        // DestroyWindow deactivates the dialog. Without the flag both would post another WM_CLOSE.
        state->closing = 1;
        if (GetCapture() == dialog) ReleaseCapture();
        // Has to come before DestroyWindow, which frees the state. The old holder may have been
        // destroyed in the meantime, hence IsWindow.
        if (state->previousCapture && state->previousCapture != dialog && IsWindow(state->previousCapture))
            SetCapture(state->previousCapture);
    }
    DestroyWindow(dialog);
}

// Reached from Close, from a failed opening and when the owner takes the dialog down with it. The
// state may be null if its allocation failed; then only the slot is cleared.
void OnDestroy(HWND dialog, AdjustState* state) {
    if (state) {
        if (state->picture) DeleteObject(state->picture);
        state->picture = nullptr;
        state->closing = 1;
        // Cleared before the capture is released, so the WM_CAPTURECHANGED this causes finds no
        // state and does nothing.
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        if (GetCapture() == dialog) ReleaseCapture();
        // Copied out because the knob is told after the state is freed; its handler can then no
        // longer reach this dialog's data.
        HWND knob = state->knob;
        int closeCode = state->closeCode;
        std::free(state);
        // The knob forgets its dialog (only while the library lives).
        if (TQ2CTL_IsAlive() && knob && IsWindow(knob)) SendMessageA(knob, WM_COMMAND, closeCode & 0xFFFF, 0);
    }
    // Compared first, so that a different dialog registered in the slot stays registered.
    if (TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE) == dialog) TQ2CTL_SetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE, nullptr);
}

// ---- The mouse ------------------------------------------------------------------------

int RulerAt(const AdjustState* state, int x) {
    if (x < state->ruler2X) return ADJUST_RULER_COARSE;
    if (x < state->ruler3X) return ADJUST_RULER_MEDIUM;
    return ADJUST_RULER_FINE;
}

// Sorts a click in this order: outside closes, the lamp's corner goes to the lamp, the rulers
// start a drag, and the title strip or the bottom row starts moving the window.
void OnPress(HWND dialog, AdjustState* state, WPARAM keys, int x, int y) {
    if (x < 0 || y < 0 || x > state->width || y > state->height) {
        Close(dialog, state);
        return;
    }
    // Tested before the rulers because the two areas overlap. At 231 x 320 this corner is x 202 to
    // 224 and y 291 to 314, while the rulers reach down to y 300: a click at (210, 295) goes to
    // the lamp.
    if (x > state->width - 30 && x < state->width - 6 && y > state->height - 30 && y < state->height - 5) {
        // The capture keeps the click from the lamp: it gets it from here.
        if (state->lamp) {
            POINT at = {x, y};
            MapWindowPoints(dialog, state->lamp, &at, 1);
            PostMessageA(state->lamp, WM_LBUTTONDOWN, keys, MAKELPARAM(at.x, at.y));
        }
        return;
    }
    state->lastX = x;
    state->lastY = y;
    if (y >= RULERS_TOP && y <= state->rulerHeight + RULERS_TOP) {
        state->activeRuler = RulerAt(state, x);
        return;
    }
    state->activeRuler = ADJUST_RULER_NONE;
    MoverBegin(&state->mover, x, y);
}

void OnMove(HWND dialog, AdjustState* state, int x, int y) {
    if (MoverIsActive(&state->mover)) {
        MoverTrack(&state->mover, x, y);
        return;
    }
    if (state->activeRuler == ADJUST_RULER_NONE) return;
    // The distance since the previous move, not since the press, as the scale keeps its new value
    // between moves.
    int dx = x - state->lastX, dy = y - state->lastY;
    state->lastX = x;
    state->lastY = y;
    float sent = AdjustScaleMove(&state->scale, state->activeRuler, dx, dy, Inverse());
    DrawRulers(state);
    // Copied straight to the window instead of waiting for WM_PAINT, so the rulers are up to date
    // before the knob and the owner react.
    if (HDC dc = GetDC(dialog)) {
        ShowRulers(dialog, dc, state);
        ReleaseDC(dialog, dc);
    }
    // Every move reaches the knob and its owner, changed or not; the owner's
    // handler may close the editor, which destroys the knob and this dialog.
    if (IsWindow(state->knob)) TQ2CTL_SendCommand(state->knob, TQ2CTL_CMD_SET_VALUE, sent);
    // The owner's notification comes last because its handler too may destroy the dialog; nothing
    // reads the state after it.
    if (!StillThere(dialog, state)) return;
    if (state->hasTarget) TQ2CTL_Notify(&state->target, static_cast<uint32_t>(state->id), sent);
}

void OnRelease(AdjustState* state, int x, int y) {
    if (MoverIsActive(&state->mover)) {
        state->endingMove = 1;  // the mover's release of the capture closes nothing
        MoverEnd(&state->mover, x, y);
        state->endingMove = 0;
    }
    state->activeRuler = ADJUST_RULER_NONE;
}

// Another window took the mouse (a click in another application, a menu):
// the dialog cannot see the next click, so it goes.
void OnCaptureChanged(HWND dialog, AdjustState* state, HWND gaining) {
    // Ignores capture changes the dialog causes itself: closing, the mover at work or finishing,
    // and taking the capture again. For others the close is posted, so the dialog is not destroyed
    // in the middle of the capture change.
    if (state->closing || state->endingMove || gaining == dialog || MoverIsActive(&state->mover)) return;
    PostMessageA(dialog, WM_CLOSE, 0, 0);
}

void OnPaint(HWND dialog, const AdjustState* state) {
    TQ2CTL_DialogPaint paint(dialog);
    if (!paint.dc || !state) return;
    int oldMode = SetBkMode(paint.dc, TRANSPARENT);
    TQ2CTL_DrawText(paint.dc, TITLE_STYLE, 5, 2, "Adjust Value");
    TQ2CTL_DrawText(paint.dc, LAMP_LABEL_STYLE, state->width - 186, state->height - 18, "Inverse mousemove mode");
    SetBkMode(paint.dc, oldMode);
    ShowRulers(dialog, paint.dc, state);
}

INT_PTR CALLBACK AdjustProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    AdjustState* state = StateOf(dialog);
    // Captured clicks can lie left of or above the dialog, so the halves of lParam are signed.
    // 0xFFFB must read as -5; as 65531 it would look like a point far to the right.
    int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    if (message == WM_INITDIALOG) return OnInitDialog(dialog, reinterpret_cast<const AdjustState*>(lParam));
    // Handled ahead of the null test below, because the open-window slot must be cleared even when
    // there is no state.
    if (message == WM_DESTROY) {
        OnDestroy(dialog, state);
        return FALSE;
    }
    if (!state) return FALSE;  // before the state exists, or after it went
    switch (message) {
        case WM_PAINT: OnPaint(dialog, state); return TRUE;
        case WM_ERASEBKGND: return TQ2CTL_EraseDialogBackground(dialog, reinterpret_cast<HDC>(wParam));
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) Close(dialog, state);
            return TRUE;
        case WM_CLOSE:
        case WM_CANCELMODE:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            Close(dialog, state);
            return TRUE;
        case WM_ACTIVATE:
            // Posted rather than closed here, so that the change of activation can finish first.
            if (LOWORD(wParam) == WA_INACTIVE && !state->closing) PostMessageA(dialog, WM_CLOSE, 0, 0);
            return FALSE;
        case WM_CAPTURECHANGED:
            OnCaptureChanged(dialog, state, reinterpret_cast<HWND>(lParam));
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == LAMP_ID) {  // posted by the lamp
                // Only the response to later moves changes, so the value and the rulers need no
                // redrawing.
                TQ2CTL_Settings()->aIMode = Inverse() ? 0 : 1;
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {  // Escape through a host's dialog manager
                Close(dialog, state);
                return TRUE;
            }
            return FALSE;
        case WM_LBUTTONDOWN:
            OnPress(dialog, state, wParam, x, y);
            return TRUE;
        case WM_MOUSEMOVE:
            OnMove(dialog, state, x, y);
            return TRUE;
        case WM_LBUTTONUP:
            OnRelease(state, x, y);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

HWND TQ2CTL_AdjustValue(HWND owner, HWND knob, StyleWord style, int x, int y, int closeCode,
                        const NotifyTarget* target, int id, const RotatifModel* model) {
    if (!TQ2CTL_IsAlive() || !model) return nullptr;
    // Sent, not posted: the old dialog is gone and its knob has had its close code before the new
    // one opens, so a knob reopening its own dialog does not get the old code afterwards.
    if (HWND open = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_ADJUST_VALUE)) SendMessageA(open, WM_CLOSE, 0, 0);
    AdjustState record = {};
    record.x = x;
    record.y = y;
    record.width = CLIENT_WIDTH;
    record.height = CLIENT_HEIGHT;
    record.style = style;
    // Trimmed to 16 bits because it travels as the low word of a WM_COMMAND, whose high word stays
    // 0.
    record.closeCode = closeCode & 0xFFFF;
    record.knob = knob;
    if (target) {
        record.target = *target;
        record.hasTarget = 1;
    }
    record.id = id & 0xFFFF;
    AdjustScaleInit(&record.scale, model->minimum, model->maximum, model->value, (style & DECIBEL_STYLE) != 0);
    // The record lives on this function's stack; OnInitDialog copies it while the dialog is being
    // created, so no pointer to it is kept.
    HWND dialog = TQ2CTL_CreateTemplateDialog(TQ2CTL_ModuleInstance(), owner, DIALOG_STYLE, AdjustProc,
                                              reinterpret_cast<LPARAM>(&record));
    // OnInitDialog may have destroyed the dialog already, for want of memory or a picture; the
    // caller then gets null instead of a dead handle.
    return dialog && IsWindow(dialog) ? dialog : nullptr;
}
