// The value-entry dialog. The conversions live in widgets/logic/time_fields:
// this file creates the fields, hands every edit to them and refreshes the
// fields they name, while a busy flag keeps its own text updates from
// feeding back.
#include "widgets/value_entry.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/image_button.h"
#include "widgets/logic/time_context.h"
#include "widgets/logic/time_fields.h"
#include "widgets/module.h"
#include "widgets/mover.h"
#include "widgets/numbers.h"
#include "widgets/window_utils.h"

namespace {

// The values 1 and 2 are those of IDOK and IDCANCEL, so the dialog manager's Enter and Esc reach
// OnCommand as ID_OK and ID_CANCEL without key handling here.
enum {
    ID_OK = 1,
    ID_CANCEL = 2,
    ID_APPLY = 3,
    ID_REPLACE_LAMP = 15,
    TEXT_SIZE = 128,  // a field's text is read up to 127 characters
    APPLY_FONT = 4
};

// WS_CLIPCHILDREN keeps the dialog's own painting and erasing off the fields and buttons.
const DWORD DIALOG_STYLE = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | DS_MODALFRAME;
const DWORD FIELD_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Without LBS_NOTIFY the lists would send no LBN_SELCHANGE. LBS_SORT is left out on purpose of
// order: an item's index must stay the position at which it was added.
const DWORD LIST_STYLE = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;

// Title and label styles: font 9 or 4, black with a white shadow.
const StyleWord TITLE_STYLE = 0x80000900u;
const StyleWord LABEL_STYLE = 0x80000400u;
const StyleWord RELIEF_LINE = 0x80000000u;

// One child's id and its place in client pixels. The id becomes the control id, so it comes back
// in WM_COMMAND and finds the child through GetDlgItem.
struct FieldPlace {
    int id;
    int x, y, width, height;
};

// The edit fields, in the order they are created (the lists follow the ticks).
const FieldPlace EDIT_FIELDS[] = {
    {TIME_FIELD_SECONDS, 6, 28, 125, 17},    {TIME_FIELD_MILLISECONDS, 6, 48, 125, 17},
    {TIME_FIELD_HERTZ, 6, 68, 125, 17},      {TIME_FIELD_BPM, 6, 88, 125, 17},
    {TIME_FIELD_METRES, 6, 108, 125, 17},    {TIME_FIELD_SAMPLES, 6, 128, 125, 17},
    {TIME_FIELD_TEMPO, 181, 126, 60, 17},    {TIME_FIELD_POSITION, 360, 25, 162, 17},
    {TIME_FIELD_TICKS, 360, 58, 50, 17},     {TIME_FIELD_FRAMES, 360, 155, 162, 17},
    {TIME_FIELD_FRAME_RATE, 455, 185, 67, 17},
};

// The note picture: 5 x 3 cells of 32 x 32 pixels at the musical section's origin.
const int NOTES_X = 180, NOTES_Y = 25, NOTE_CELL = 32, NOTE_COLUMNS = 5;
// The note list strip below it.
const RECT NOTE_LIST = {179, 160, 341, 194};

// The state of one opening. It lives on the stack of TQ2CTL_EnterValue, which waits in the modal
// loop, and the dialog keeps only a pointer to it in DWLP_USER.
struct ValueEntryRecord {
    int32_t busy;  // 1 while the dialog sets field texts itself
    int x, y, width, height;
    StyleWord style;
    // Points at the module's own settings, not at a copy, so each edit changes them at once. That
    // is why Cancel needs the saved block.
    TimeContext* context;
    TimeContext saved;  // the context as it was at opening, for Cancel
    unsigned fontIndex;
    HWND lamp;
    float value;  // the caller's value on entry, the result on exit
    TimeReadings readings;
    int pressedCell;  // -1 when none
    WindowMover mover;
    int32_t paintSkipped;  // a WM_PAINT came while busy
};

// Null until OnInitDialog has stored the pointer. Messages sent while the window is being created
// come earlier, so handlers must allow for a null record.
ValueEntryRecord* RecordOf(HWND dialog) {
    return reinterpret_cast<ValueEntryRecord*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

int IsEditField(int id) {
    for (const FieldPlace& field : EDIT_FIELDS)
        if (field.id == id) return 1;
    return 0;
}

// Empties the slot only while it still holds this dialog, so a late call can't wipe out the entry
// of a newer one. This also makes a second call harmless: the end functions call it and WM_DESTROY
// does again.
void ClearSlot(HWND dialog) {
    if (TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY) == dialog) TQ2CTL_SetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY, nullptr);
}

// ---- Fields ---------------------------------------------------------------------

void SetFieldText(HWND dialog, const ValueEntryRecord* record, int id) {
    // Setting an edit's text sends EN_CHANGE before the call returns, just as typing does. Call
    // this only while busy, or OnEditCommand would take the text for the user's edit.
    char text[TEXT_SIZE];
    TimeFieldText(&record->readings, record->context, id, text, sizeof text);
    SetDlgItemTextA(dialog, id, text);
}

// A flag, not a counter: beginning twice does no harm, but the first EndBusy ends it for all
// callers.
void BeginBusy(ValueEntryRecord* record) { record->busy = 1; }

// Idle again; a picture skipped meanwhile is painted now.
void EndBusy(HWND dialog, ValueEntryRecord* record) {
    record->busy = 0;
    if (record->paintSkipped) {
        record->paintSkipped = 0;
        InvalidateRect(dialog, nullptr, TRUE);
    }
}

// Sets the texts of the fields whose bits are given; busy meanwhile.
void Refresh(HWND dialog, ValueEntryRecord* record, unsigned bits) {
    // A caller that is already busy stays so and ends it itself; only a call made while idle ends
    // busy here.
    int wasBusy = record->busy;
    BeginBusy(record);
    // Only the edit fields are walked. The signature lists are not in this table, so their
    // selection is not touched by a refresh.
    for (const FieldPlace& field : EDIT_FIELDS)
        if (bits & TimeFieldBit(field.id)) SetFieldText(dialog, record, field.id);
    if (!wasBusy) EndBusy(dialog, record);
}

// Creates one child and gives it a library font. WM_SETFONT does not hand over ownership, so the
// font must outlive the child and is not deleted with it. Returns null when creation fails.
HWND CreateChild(HWND dialog, const char* className, DWORD style, const FieldPlace& place, const char* text,
                 unsigned font) {
    HWND child = CreateWindowExA(WS_EX_STATICEDGE, className, text, style, place.x, place.y, place.width,
                                 place.height, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)),
                                 TQ2CTL_ModuleInstance(), nullptr);
    if (child) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(TQ2CTL_GetFont(font)), TRUE);
    return child;
}

// The text is worked out first and given to the window at creation, so the field appears already
// filled from the readings and the context.
void CreateEditField(HWND dialog, const ValueEntryRecord* record, const FieldPlace& place) {
    char text[TEXT_SIZE];
    TimeFieldText(&record->readings, record->context, place.id, text, sizeof text);
    HWND edit = CreateChild(dialog, "edit", FIELD_STYLE, place, text, record->fontIndex);
    if (edit) SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 2));
}

// Both lists run from the largest value down, and the index functions of time_fields must agree
// with that order: numerator n sits at TIME_NUMERATOR_MAX - n, and denominators 16, 8, 4, 2, 1 sit
// at 0 to 4, so 4 is at index 2.
void CreateSignatureLists(HWND dialog, const ValueEntryRecord* record) {
    const FieldPlace numeratorPlace = {TIME_FIELD_NUMERATOR, 420, 58, 50, 60};
    const FieldPlace denominatorPlace = {TIME_FIELD_DENOMINATOR, 475, 58, 50, 60};
    HWND numerator = CreateChild(dialog, "listbox", LIST_STYLE, numeratorPlace, "", record->fontIndex);
    HWND denominator = CreateChild(dialog, "listbox", LIST_STYLE, denominatorPlace, "", record->fontIndex);
    // Filled without a redraw per item (which costs a scroll bar update each).
    if (numerator) {
        SendMessageA(numerator, WM_SETREDRAW, FALSE, 0);
        for (int i = TIME_NUMERATOR_MAX; i >= 1; --i) {
            char item[8];
            std::snprintf(item, sizeof item, "%i", i);
            SendMessageA(numerator, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // LB_SETCURSEL sends no LBN_SELCHANGE, so choosing the starting item is not mistaken for a
        // choice by the user.
        SendMessageA(numerator, LB_SETCURSEL, static_cast<WPARAM>(TimeNumeratorIndex(record->context)), 0);
        // Turning redraw on again does not paint what was added meanwhile, hence the invalidation
        // that follows.
        SendMessageA(numerator, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(numerator, nullptr, TRUE);
    }
    if (denominator) {
        for (const char* item : {"16", "8", "4", "2", "1"})
            SendMessageA(denominator, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageA(denominator, LB_SETCURSEL, static_cast<WPARAM>(TimeDenominatorIndex(record->context)), 0);
    }
}

void CreateButtons(HWND dialog, ValueEntryRecord* record) {
    record->lamp = TQ2CTL_CreateLampButton(dialog, ID_REPLACE_LAMP, 315, 126, 0);
    if (record->lamp && record->context->replace == 1) TQ2CTL_SendCommand(record->lamp, TQ2CTL_CMD_SET_VALUE, 1.0f);
    HWND ok = TQ2CTL_CreateButton(dialog, ID_OK, record->style, 5, 185, 70, 25, "OK");
    if (ok) SendMessageA(ok, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    TQ2CTL_CreateButton(dialog, ID_CANCEL, record->style, 80, 185, 70, 25, "Cancel");
    // Swaps only the font bits of the caller's style: they are cleared and 4 << 8 = 0x400 is put
    // in, the same font as LABEL_STYLE. Colours and other bits stay the caller's.
    StyleWord applyStyle = (record->style & ~static_cast<StyleWord>(STYLE_FONT_MASK)) | (APPLY_FONT << 8);
    TQ2CTL_CreateButton(dialog, ID_APPLY, applyStyle, 275, 197, 67, 15, "Apply");
}

// ---- Opening ----------------------------------------------------------------------

INT_PTR OnInitDialog(HWND dialog, ValueEntryRecord* record) {
    // Entered in the slot first, so that a further TQ2CTL_EnterValue can find this dialog and
    // close it.
    TQ2CTL_SetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY, dialog);
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
    record->pressedCell = -1;
    MoverInit(&record->mover, dialog);
    // Must come before the fields exist: their focus notifications already write to the context,
    // and Cancel has to bring back the state before them.
    record->saved = *record->context;
    // Busy for the whole setup, so notifications from fields under construction are not taken as
    // edits and no half-built dialog is painted.
    BeginBusy(record);
    // The caller's value is in seconds. All readings are derived from it here, before
    // CreateEditField turns them into texts.
    TimeReadingsFromSeconds(&record->readings, record->value, record->context->rate);
    // From here on the record holds "no value" until EndWithValue puts in a result, so every other
    // way out leaves it so.
    record->value = TQ2CTL_NO_VALUE;
    SetWindowPos(dialog, nullptr, record->x, record->y, record->width, record->height,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    // The creation order is the Tab order: the signature lists come right
    // after the ticks, before the video fields.
    for (const FieldPlace& place : EDIT_FIELDS) {
        CreateEditField(dialog, record, place);
        if (place.id == TIME_FIELD_TICKS) CreateSignatureLists(dialog, record);
    }
    CreateButtons(dialog, record);
    // Returns to the field used last time, whose id the context kept. An edit field gets its whole
    // text selected, so typing replaces it.
    if (HWND focus = GetDlgItem(dialog, record->context->focus)) {
        if (IsEditField(record->context->focus)) SendMessageA(focus, EM_SETSEL, 0, -1);
        SetFocus(focus);
    }
    // Cleared directly instead of through EndBusy, because the whole dialog is invalidated next
    // whether or not a paint was skipped.
    record->busy = 0;
    record->paintSkipped = 0;
    InvalidateRect(dialog, nullptr, TRUE);
    return FALSE;  // the focus is set
}

// ---- Painting ---------------------------------------------------------------------

void PaintNoteList(HDC dc, const ValueEntryRecord* record) {
    // Draws the strip's ground, then the chosen notes from left to right, 30 pixels apart. Five
    // notes, the most the context holds, end at x = 181 + 5 * 30 = 331, inside the right edge of
    // 341.
    TQ2CTL_FillRect(dc, RELIEF_LINE, NOTE_LIST.left, NOTE_LIST.top, NOTE_LIST.right, NOTE_LIST.bottom);
    HDC source = CreateCompatibleDC(dc);
    if (!source) return;
    HGDIOBJ oldBitmap = SelectObject(source, TQ2CTL_GetBitmap(TQ2CTL_BMP_NOTES));
    HGDIOBJ oldPen = SelectObject(dc, TQ2CTL_GetPen(13));
    for (int i = 0, count = TimeNoteCount(record->context); i < count; ++i) {
        int cell = record->context->notes[i];
        // Copies a cell without its one-pixel border, colours inverted. Cell 7 is column 2, row 1,
        // so its source starts at (2 * 32 + 1, 1 * 32 + 1) = (65, 33).
        BitBlt(dc, 181 + 30 * i, 162, 30, 30, source, NOTE_CELL * (cell % NOTE_COLUMNS) + 1,
               NOTE_CELL * (cell / NOTE_COLUMNS) + 1, NOTSRCCOPY);
        if (i == 0) continue;
        // A tie from the note before.
        MoveToEx(dc, 167 + 30 * i, 179, nullptr);
        // For i = 1 the bar runs from x = 197 to 208 at y = 179, and its ends slope down to (194,
        // 182) and (211, 182), where the second note begins.
        LineTo(dc, 178 + 30 * i, 179);
        MoveToEx(dc, 167 + 30 * i, 179, nullptr);
        LineTo(dc, 164 + 30 * i, 182);
        MoveToEx(dc, 178 + 30 * i, 179, nullptr);
        LineTo(dc, 181 + 30 * i, 182);
    }
    // The old objects go back before the DC is deleted. The note bitmap is shared, and a bitmap
    // can't be selected into another DC while this one still holds it.
    SelectObject(dc, oldPen);
    SelectObject(source, oldBitmap);
    DeleteDC(source);
}

void PaintTimeSection(HDC dc, const ValueEntryRecord* record) {
    TQ2CTL_DrawText(dc, TITLE_STYLE, 5, 2, "Enter Time");
    const char* units[] = {"(s)", "(ms)", "(Hz)", "(bpm)", "(m)", "(smp)"};
    // The labels follow the first six entries of EDIT_FIELDS, which are also 20 pixels apart.
    // Reordering those fields means reordering the units.
    for (int i = 0; i < 6; ++i) TQ2CTL_DrawText(dc, LABEL_STYLE, 135, 30 + 20 * i, units[i]);
    char rate[48];
    std::snprintf(rate, sizeof rate, "Freq. Sample : %iHz", static_cast<int>(record->context->rate));
    TQ2CTL_DrawText(dc, LABEL_STYLE, 8, 149, rate);
    TQ2CTL_DrawLine(dc, RELIEF_LINE, 170, 2, 170, 212);
}

void PaintMusicalSection(HDC dc, const ValueEntryRecord* record) {
    TQ2CTL_DrawText(dc, TITLE_STYLE, 180, 2, "Enter Musical Time");
    TQ2CTL_DrawBitmap(dc, TQ2CTL_GetBitmap(TQ2CTL_BMP_NOTES), NOTES_X, NOTES_Y, 160, 96);
    TQ2CTL_DrawText(dc, LABEL_STYLE, 247, 127, "Tempo");
    TQ2CTL_DrawLine(dc, RELIEF_LINE, 327, 144, 327, 152);
    TQ2CTL_DrawLine(dc, RELIEF_LINE, 315, 152, 327, 152);
    TQ2CTL_DrawText(dc, LABEL_STYLE, 245, 144, "Replace mode");
    TQ2CTL_DrawText(dc, LABEL_STYLE, 179, 196, "Musical duration.");
    PaintNoteList(dc, record);
    TQ2CTL_DrawLine(dc, RELIEF_LINE, 352, 2, 352, 212);
}

void PaintPositionSection(HDC dc) {
    TQ2CTL_DrawText(dc, TITLE_STYLE, 360, 2, "Enter Musical Position");
    TQ2CTL_DrawText(dc, LABEL_STYLE, 362, 44, "tic");
    TQ2CTL_DrawText(dc, LABEL_STYLE, 421, 44, "Time Signature");
    TQ2CTL_DrawLine(dc, RELIEF_LINE, 360, 125, 523, 125);
    TQ2CTL_DrawText(dc, TITLE_STYLE, 360, 130, "Enter Video Frame");
    TQ2CTL_DrawText(dc, LABEL_STYLE, 360, 187, "Frame per second");
}

void OnPaint(HWND dialog, ValueEntryRecord* record) {
    // While busy the picture waits, but the window is validated all the same:
    // an update region left behind would bring WM_PAINT back at once, forever.
    if (!record || record->busy) {
        if (record) record->paintSkipped = 1;
        ValidateRect(dialog, nullptr);
        return;
    }
    TQ2CTL_DialogPaint paint(dialog);
    if (!paint.dc) return;
    int oldMode = SetBkMode(paint.dc, TRANSPARENT);
    PaintTimeSection(paint.dc, record);
    PaintMusicalSection(paint.dc, record);
    PaintPositionSection(paint.dc);
    SetBkMode(paint.dc, oldMode);
}

// Colours an edit field or list for its WM_CTLCOLOR message. The text background and the returned
// brush use the same palette index, so no seam shows around the characters. The brush stays the
// library's.
INT_PTR OnFieldColour(const ValueEntryRecord* record, HDC dc) {
    StyleWord style = record ? record->style : 0;
    SetBkColor(dc, TQ2CTL_GetColor(StyleBackground(style)));
    SetTextColor(dc, TQ2CTL_GetColor(StyleForeground(style)));
    return reinterpret_cast<INT_PTR>(TQ2CTL_GetBrush(StyleBackground(style)));
}

// ---- Commands ---------------------------------------------------------------------

// A field's notification: its focus is remembered, and 1 answers a change of
// the user's (not one the dialog makes itself while busy).
int FieldChanged(ValueEntryRecord* record, int id, int notification, int focusCode, int changeCode) {
    // Noted even while busy, since only changes have to be filtered. The id is read at the next
    // opening to place the focus.
    if (notification == focusCode) record->context->focus = static_cast<uint16_t>(id);
    return notification == changeCode && !record->busy;
}

// Turns an edit into new readings: the text goes to TimeFieldEdited both parsed and raw, and the
// bits that come back name the fields to rewrite. Busy covers the whole span, so those rewrites
// end at FieldChanged instead of starting another round.
INT_PTR OnEditCommand(HWND dialog, ValueEntryRecord* record, int id, int notification, HWND edit) {
    if (!FieldChanged(record, id, notification, EN_SETFOCUS, EN_CHANGE)) return TRUE;
    BeginBusy(record);
    char text[TEXT_SIZE] = "";
    GetWindowTextA(edit, text, sizeof text);
    unsigned bits = TimeFieldEdited(&record->readings, record->context, id, TQ2CTL_ParseNumber(text), text);
    Refresh(dialog, record, bits);
    EndBusy(dialog, record);
    return TRUE;
}

// The same round as for an edit field, but the item's index carries the choice, so it relies on
// the order in which CreateSignatureLists added the items.
INT_PTR OnListCommand(HWND dialog, ValueEntryRecord* record, int id, int notification, HWND list) {
    if (!FieldChanged(record, id, notification, LBN_SETFOCUS, LBN_SELCHANGE)) return TRUE;
    BeginBusy(record);
    int index = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    Refresh(dialog, record, TimeListSelected(record->context, id, index));
    EndBusy(dialog, record);
    return TRUE;
}

// The only way out that gives a value: the result is the seconds reading, whichever field was
// edited, and the code 1 tells TQ2CTL_EnterValue to use it. The context keeps its changes.
void EndWithValue(HWND dialog, ValueEntryRecord* record) {
    record->value = record->readings.seconds;
    ClearSlot(dialog);
    EndDialog(dialog, 1);
}

void EndCancelled(HWND dialog, ValueEntryRecord* record) {
    *record->context = record->saved;
    // The whole block has just been put back, including notes, signature and last focus. The
    // record's value still says "no value".
    ClearSlot(dialog);
    EndDialog(dialog, 0);
}

INT_PTR OnCommand(HWND dialog, ValueEntryRecord* record, WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam), notification = HIWORD(wParam);
    if (!record) return FALSE;
    if (IsEditField(id)) return OnEditCommand(dialog, record, id, notification, reinterpret_cast<HWND>(lParam));
    switch (id) {
        case TIME_FIELD_NUMERATOR:
        case TIME_FIELD_DENOMINATOR:
            return OnListCommand(dialog, record, id, notification, reinterpret_cast<HWND>(lParam));
        case ID_REPLACE_LAMP:  // posted by the lamp: the value's bits in lParam
            // The lamp sends a float's bit pattern, not a number: 1.0 arrives as 0x3F800000. It is
            // turned back into a float before the test and stored as exactly 0 or 1.
            record->context->replace = TQ2CTL_BitsFloat(static_cast<uint32_t>(lParam)) != 0.0f ? 1 : 0;
            return TRUE;
        case ID_APPLY:
            if (notification != BN_CLICKED) return TRUE;
            BeginBusy(record);
            Refresh(dialog, record, TimeApplyDuration(&record->readings, record->context));
            EndBusy(dialog, record);
            return TRUE;
        case ID_OK:
            EndWithValue(dialog, record);
            return TRUE;
        case ID_CANCEL:
            EndCancelled(dialog, record);
            return TRUE;
    }
    return FALSE;
}

// ---- The note picture and moving the dialog -------------------------------------------

int InNotePicture(int x, int y) { return x > NOTES_X && x < NOTES_X + 160 && y > NOTES_Y && y < NOTES_Y + 96; }

// Cells count row by row from 0 to 14. The point (250, 60) gives row 34 / 32 = 1 and column 69 /
// 32 = 2, so cell 7. Check InNotePicture first: division rounds toward zero, so a point just left
// of or above the picture would also give a cell.
int CellAt(int x, int y) { return (y - 26) / NOTE_CELL * NOTE_COLUMNS + (x - 181) / NOTE_CELL; }

// Inverting twice restores the pixels, so the same call marks a cell and unmarks it; calls must
// therefore come in pairs. Cell 7 is inverted at (180 + 64, 25 + 32) = (244, 57).
void InvertCell(HWND dialog, int cell) {
    HDC dc = GetDC(dialog);
    if (!dc) return;
    PatBlt(dc, NOTES_X + NOTE_CELL * (cell % NOTE_COLUMNS), NOTES_Y + NOTE_CELL * (cell / NOTE_COLUMNS), NOTE_CELL,
           NOTE_CELL, DSTINVERT);
    ReleaseDC(dialog, dc);
}

// Un-inverts the pressed cell and forgets it; the capture goes after, so the
// capture change it causes finds no cell.
void ReleaseCell(HWND dialog, ValueEntryRecord* record) {
    if (record->pressedCell < 0) return;
    InvertCell(dialog, record->pressedCell);
    record->pressedCell = -1;
    if (GetCapture() == dialog) ReleaseCapture();
}

// Splits the bare dialog area in three: the note picture starts a press, the note list does
// nothing, and anywhere else starts moving the dialog.
void OnButtonDown(HWND dialog, ValueEntryRecord* record, int x, int y) {
    if (InNotePicture(x, y)) {
        record->pressedCell = CellAt(x, y);
        InvertCell(dialog, record->pressedCell);
        // With the capture, the button's release arrives here even outside the picture or the
        // dialog, so the inverted cell is always given back.
        SetCapture(dialog);
        return;
    }
    if (x > NOTE_LIST.left && x < NOTE_LIST.right && y > NOTE_LIST.top && y < NOTE_LIST.bottom) return;
    MoverBegin(&record->mover, x, y);
}

void OnButtonUp(HWND dialog, ValueEntryRecord* record, int x, int y) {
    // As with a push button, a press counts only when it is released over the same cell; released
    // elsewhere, it just un-inverts.
    if (record->pressedCell >= 0) {
        int cell = record->pressedCell;
        if (InNotePicture(x, y) && CellAt(x, y) == cell) {
            TimeContextAddNote(record->context, static_cast<unsigned>(cell));
            RECT strip = NOTE_LIST;
            // InvalidateRect leaves out the right and bottom edges, so one more pixel is needed to
            // take those of the strip in.
            strip.right += 1;
            strip.bottom += 1;
            InvalidateRect(dialog, &strip, TRUE);
            BeginBusy(record);
            Refresh(dialog, record, TimeNoteClicked(&record->readings, record->context));
            EndBusy(dialog, record);
        }
        ReleaseCell(dialog, record);
    }
    // Also reached after a press on a cell or on the note list, when MoverBegin was not called, so
    // the mover has to accept an end without a beginning.
    MoverEnd(&record->mover, x, y);
}

void DestroyChildren(HWND dialog) {
    while (HWND child = GetWindow(dialog, GW_CHILD)) DestroyWindow(child);
}

void OnCaptureChanged(HWND dialog, ValueEntryRecord* record, HWND gaining) {
    if (gaining == dialog) return;
    // Unlike ReleaseCell, this does not release the capture: it already belongs to the other
    // window. After ReleaseCell the cell is -1 and nothing happens here.
    if (record->pressedCell >= 0) {  // another window took the mouse: the press is void
        InvertCell(dialog, record->pressedCell);
        record->pressedCell = -1;
    }
}

INT_PTR CALLBACK ValueEntryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ValueEntryRecord* record = RecordOf(dialog);
    // The casts keep the sign: while the mouse is captured, a point left of the dialog can come as
    // 0xFFF6, which means -10, not 65526. Only the mouse messages use x and y.
    int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_INITDIALOG:
            // The record is taken from lParam, as passed to TQ2CTL_RunTemplateDialog, because
            // DWLP_USER is still empty at this point.
            return OnInitDialog(dialog, reinterpret_cast<ValueEntryRecord*>(lParam));
        case WM_PAINT:
            OnPaint(dialog, record);
            return TRUE;
        case WM_ERASEBKGND:
            return TQ2CTL_EraseDialogBackground(dialog, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            return OnFieldColour(record, reinterpret_cast<HDC>(wParam));
        case WM_COMMAND:
            return OnCommand(dialog, record, wParam, lParam);
        case WM_LBUTTONDOWN:
            if (record) OnButtonDown(dialog, record, x, y);
            return TRUE;
        case WM_MOUSEMOVE:
            if (record) MoverTrack(&record->mover, x, y);
            return TRUE;
        case WM_LBUTTONUP:
            if (record) OnButtonUp(dialog, record, x, y);
            return TRUE;
        case WM_CAPTURECHANGED:
            if (record) OnCaptureChanged(dialog, record, reinterpret_cast<HWND>(lParam));
            return TRUE;
        case WM_CLOSE:
            // The module's last end or a newer dialog: no value, the context keeps its changes.
            ClearSlot(dialog);
            EndDialog(dialog, 0);
            // The modal loop lets the dialog go only after the last end has
            // unregistered the library's classes and deleted its fonts: the
            // children (the lamp is of the library's button class) go now.
            if (!TQ2CTL_IsAlive()) DestroyChildren(dialog);
            return TRUE;
        case WM_DESTROY:
            // Covers a dialog destroyed without any of the end functions; after those, the slot is
            // already clear.
            ClearSlot(dialog);
            return FALSE;
    }
    return FALSE;
}

}  // namespace

// Runs the dialog modally and returns the time in seconds. TQ2CTL_NO_VALUE stands for everything
// else: the library not alive, Cancel, a close, a dialog that could not run, or a result that is
// negative or not finite. Zero is a valid result.
float TQ2CTL_EnterValue(HWND owner, StyleWord style, int x, int y, float value) {
    if (!TQ2CTL_IsAlive()) return TQ2CTL_NO_VALUE;
    // Sent, not posted, so the older dialog has handled its close and left the slot before this
    // one registers itself.
    if (HWND open = TQ2CTL_GetOpenWindow(TQ2CTL_SLOT_VALUE_ENTRY)) SendMessageA(open, WM_CLOSE, 0, 0);
    ValueEntryRecord record = {};
    int frame = 2 * GetSystemMetrics(SM_CXDLGFRAME);
    record.x = x;
    record.y = y;
    record.width = VALUE_ENTRY_WIDTH + frame;
    record.height = VALUE_ENTRY_HEIGHT + frame;
    record.style = style;
    // The settings are the process's own, so what is entered now is there again at the next
    // opening.
    record.context = &TQ2CTL_Settings()->dialTCtx;
    record.fontIndex = StyleFont(style);
    record.value = value;
    record.pressedCell = -1;
    // Returns only after the dialog has ended, which is what lets the record be a local variable.
    INT_PTR ended = TQ2CTL_RunTemplateDialog(TQ2CTL_ModuleInstance(), owner, DIALOG_STYLE, ValueEntryProc,
                                             reinterpret_cast<LPARAM>(&record));
    if (ended != 1 || !std::isfinite(record.value) || record.value < 0.0f) return TQ2CTL_NO_VALUE;
    return record.value;
}
