// The in-place edit box: a small modal dialog around one edit field. Enter
// keeps the text; Escape, losing the focus or the system menu cancel it.
#include "widgets/edit_box.h"
#include <windows.h>
#include <commctrl.h>
#include <cstdlib>
#include <cstring>
#include "widgets/control_state.h"
#include "widgets/module.h"

namespace {

// EDIT_ID comes back in the low word of WM_COMMAND, so it must differ from IDOK (1) and IDCANCEL
// (2).
enum { EDIT_ID = 10, SUBCLASS_ID = 1 };

// Holds the request and the answer of one edit. TQ2CTL_EditText owns it on the heap for the whole
// modal run, and the dialog reaches it through DWLP_USER. initialText is borrowed from the caller
// and not freed.
struct EditRecord {
    int x, y, width, height;
    StyleWord style;
    const char* initialText;
    char result[TQ2CTL_EDIT_TEXT_SIZE];
    unsigned fontIndex;
    HWND edit;
    int ended;  // the first ending wins: later focus changes must not clear the result
};

// Null for messages that arrive before WM_INITDIALOG has stored the record, which is why the
// handlers test it.
EditRecord* RecordOf(HWND dialog) {
    return reinterpret_cast<EditRecord*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The common exit for Enter, Escape, focus loss and closing. The text is fetched while the field
// still exists; GetWindowTextA cuts it to fit the buffer, including the terminating zero.
void EndWith(HWND dialog, EditRecord* record, int keepText) {
    if (!record || record->ended) return;
    // Set before anything else, because ending the dialog moves the focus and can bring
    // EN_KILLFOCUS back here with a request to cancel.
    record->ended = 1;
    if (keepText && record->edit)
        GetWindowTextA(record->edit, record->result, TQ2CTL_EDIT_TEXT_SIZE);
    else
        record->result[0] = '\0';
    // The slot is cleared just when it still names this dialog, so a newer box keeps its entry.
    if (TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX) == dialog) TQ2CTL_SetOpenWindow(TQ2CTL_SLOT_EDIT_BOX, nullptr);
    EndDialog(dialog, keepText);
}

// Enter asks the dialog for the text, Escape closes it; both on key down and up.
LRESULT CALLBACK EditFieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (wParam == VK_RETURN) {
                // The 1 is IDOK, so OnCommand keeps the text. Posting lets the field finish with
                // the key before the dialog ends; the second post, from the key-up, is harmless
                // because the record is already marked ended.
                PostMessageA(GetParent(edit), WM_COMMAND, 1, 0);
                return 0;
            }
            if (wParam == VK_ESCAPE) {
                PostMessageA(GetParent(edit), WM_CLOSE, 0, 0);
                return 0;
            }
            break;
        case WM_NCDESTROY:
            // A subclass has to be removed before its window is gone, and this is the last message
            // the field receives.
            RemoveWindowSubclass(edit, EditFieldProc, SUBCLASS_ID);
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

// The record is stored before the field is created, because the field can send its parent colour
// requests and notifications that look the record up. The field then gets its font before its
// text.
INT_PTR OnInitDialog(HWND dialog, EditRecord* record) {
    TQ2CTL_SetOpenWindow(TQ2CTL_SLOT_EDIT_BOX, dialog);
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
    // The frame is added on both sides: with a metric of 3, a field 100 wide gets a dialog 106
    // wide.
    int frame = 2 * GetSystemMetrics(SM_CXDLGFRAME);
    SetWindowPos(dialog, nullptr, record->x, record->y, record->width + frame, record->height + frame,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    record->edit = CreateWindowExA(WS_EX_CLIENTEDGE, "edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                                   record->width, record->height, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(EDIT_ID)),
                                   TQ2CTL_ModuleInstance(), nullptr);
    if (!record->edit) return FALSE;
    SetWindowSubclass(record->edit, EditFieldProc, SUBCLASS_ID, 0);
    SendMessageA(record->edit, WM_SETFONT, reinterpret_cast<WPARAM>(TQ2CTL_GetFont(record->fontIndex)), TRUE);
    SendMessageA(record->edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 2));
    SetWindowTextA(record->edit, record->initialText ? record->initialText : "");
    // Selects the whole text, so the first typed character replaces it.
    SendMessageA(record->edit, EM_SETSEL, 0, -1);
    SetFocus(record->edit);
    return FALSE;  // the focus is set
}

INT_PTR OnCommand(HWND dialog, EditRecord* record, WPARAM wParam) {
    if (LOWORD(wParam) == IDOK) {
        EndWith(dialog, record, 1);
        return TRUE;
    }
    // Escape through the dialog manager, or the field losing the focus.
    if (LOWORD(wParam) == IDCANCEL || (LOWORD(wParam) == EDIT_ID && HIWORD(wParam) == EN_KILLFOCUS)) {
        EndWith(dialog, record, 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR OnControlColour(EditRecord* record, HDC dc) {
    StyleWord style = record ? record->style : 0;
    SetBkColor(dc, TQ2CTL_GetColor(StyleBackground(style)));
    SetTextColor(dc, TQ2CTL_GetColor(StyleForeground(style)));
    // A dialog procedure returns this brush directly as the answer to WM_CTLCOLOREDIT. It belongs
    // to the module, so nobody deletes it here.
    return reinterpret_cast<INT_PTR>(TQ2CTL_GetBrush(StyleBackground(style)));
}

INT_PTR CALLBACK EditDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    EditRecord* record = RecordOf(dialog);
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog(dialog, reinterpret_cast<EditRecord*>(lParam));
        case WM_COMMAND:
            return OnCommand(dialog, record, wParam);
        case WM_KILLFOCUS: {
            HWND gaining = reinterpret_cast<HWND>(wParam);
            // Focus passing from the dialog to its own field is part of normal opening and must
            // not cancel. A null gaining window, as when another program takes over, does cancel.
            if (record && gaining != dialog && gaining != record->edit) EndWith(dialog, record, 0);
            return FALSE;
        }
        case WM_CLOSE:
        case WM_SYSKEYDOWN:
        case WM_SYSCOMMAND:
            EndWith(dialog, record, 0);
            return TRUE;
        case WM_CTLCOLOREDIT:
            return OnControlColour(record, reinterpret_cast<HDC>(wParam));
        case WM_DESTROY:
            // Covers a dialog destroyed without passing through EndWith, which would otherwise
            // leave a dead handle in the slot.
            if (TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX) == dialog)
                TQ2CTL_SetOpenWindow(TQ2CTL_SLOT_EDIT_BOX, nullptr);
            return FALSE;
    }
    return FALSE;
}

// Runs the dialog from a zero-filled template without items.
void RunEditDialog(HWND owner, EditRecord* record) {
    // The return value is not needed, as the outcome is in record->result. If the dialog could not
    // be created, that is still the empty string from calloc.
    TQ2CTL_RunTemplateDialog(TQ2CTL_ModuleInstance(), owner,
                             WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | DS_MODALFRAME | DS_NOIDLEMSG,
                             EditDialogProc, reinterpret_cast<LPARAM>(record));
}

}  // namespace

char* TQ2CTL_EditText(HWND owner, StyleWord style, int x, int y, int width, int height,
                      const char* initialText) {
    // Sent rather than posted, so the earlier box has marked itself ended and cleared its slot
    // before the new one registers.
    if (HWND open = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_EDIT_BOX)) SendMessageA(open, WM_CLOSE, 0, 0);
    // The zero fill matters: ended must start at 0, edit at null and result empty for EndWith to
    // work.
    EditRecord* record = static_cast<EditRecord*>(std::calloc(1, sizeof(EditRecord)));
    if (!record) return nullptr;
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    record->style = style;
    record->initialText = initialText;
    record->fontIndex = StyleFont(style);
    RunEditDialog(owner, record);
    // The caller gets its own buffer, to be released with TQ2CTL_FreeText. A cancelled edit and an
    // emptied field both return an empty string; null means that memory ran out.
    char* text = static_cast<char*>(std::malloc(TQ2CTL_EDIT_TEXT_SIZE));
    if (text) {
        std::memcpy(text, record->result, TQ2CTL_EDIT_TEXT_SIZE);
        text[TQ2CTL_EDIT_TEXT_SIZE - 1] = '\0';
    }
    std::free(record);
    return text;
}

// Pairs with the malloc in TQ2CTL_EditText, so the block is freed by the same runtime that
// allocated it. Null is accepted.
void TQ2CTL_FreeText(char* text) { std::free(text); }
