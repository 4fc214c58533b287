// The PRESET & BANK panel's list handler: how each element of the four banks
// is drawn, and what each code and menu item of the list does, with the
// questions asked first.
#include <cstdio>
#include <cstring>
#include "bank/bank_file.h"
#include "instance/bank_dialogs.h"
#include "bank/bank_model.h"
#include "editor/bank_panel.h"
#include "instance/preset_ops.h"
#include "editor/editor_bitmaps.h"
#include "editor/editor_view.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/module.h"
#include "widgets/slide.h"

namespace {

const UINT kQuestion = MB_TASKMODAL | MB_ICONQUESTION | MB_OKCANCEL;  // 0x2021
const UINT kWarning = MB_TASKMODAL | MB_ICONWARNING;                  // 0x2030
const char kEraseQuestion[] = "The actual bank will be erased !?";
const char kCreateTitle[] = "Create a new bank";

const StyleWord kCellText = 0x700;     // font 7, colour 0
const StyleWord kBankNameText = 0x500; // font 5
const StyleWord kEmptyText = 0x400;    // font 4
const StyleWord kMarkText = 0x80000301; // relief, font 3, colour 1

// A preset counts as existing when it has a name pointer; the text itself may be empty.
int PresetExists(Engine* engine, int bank, int preset) { return PresetName(engine, bank, preset) != nullptr; }
// A bank exists exactly when its preset 1 does, so no separate flag has to be kept in step.
int BankExists(Engine* engine, int bank) { return PresetExists(engine, bank, 1); }
// Bank 2 gives B; numbers outside 1 to 4 fall back to A.
char BankLetter(int bank) { return static_cast<char>('A' + (bank >= 1 && bank <= 4 ? bank - 1 : 0)); }

// ---- Drawing -------------------------------------------------------------------------

void DrawRowLabel(HDC dc, const ListDrawRecord* r) {
    TQ2CTL_DrawBitmapWhole(dc, r->left, r->top, EditorBitmap(kBmpListRowNumber));
    char number[16];
    std::snprintf(number, sizeof number, "%i", r->item);
    // The inset of 3 pixels at the left and top shifts the centred number slightly right and down
    // within its cell.
    RECT rect = {r->left + 3, r->top + 3, r->right, r->bottom};
    HGDIOBJ oldFont = SelectObject(dc, TQ2CTL_GetFont(7));
    SetTextColor(dc, TQ2CTL_GetColor(0));
    DrawTextA(dc, number, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The list's device context gets its former font back, so the shared font does not stay
    // selected in it.
    SelectObject(dc, oldFont);
}

void DrawHeader(Engine* engine, HDC dc, const ListDrawRecord* r, int front) {
    TQ2CTL_DrawBitmapWhole(dc, r->left, r->top, EditorBitmap(front ? kBmpListFrontHeader : kBmpListBackHeader));
    // An array, not a pointer to the literal, because the star is overwritten with the bank's
    // letter: bank 3 reads "C  [Preset BANK]".
    char text[] = "*  [Preset BANK]";
    text[0] = BankLetter(r->page);
    TQ2CTL_DrawText(dc, kCellText, r->left + 5, r->top + 5, text);
    // An empty bank shows its letter only; the name and the lock need a bank to read from.
    if (!BankExists(engine, r->page)) return;
    BankSet* banks = EngineBanks(engine);
    TQ2CTL_DrawText(dc, kBankNameText, r->left + 5, r->top + 21, GetBankName(banks, r->page));
    if (GetProtected(banks, r->page) == 1)
        TQ2CTL_DrawBitmapWhole(dc, r->right - 25, r->bottom - 25, EditorBitmap(kBmpLockMark));
}

// The order of the tests decides the look: empty comes first, then the Engine's current preset,
// then front or back. r->item is the row being drawn and r->current the cursor's row, so with the
// cursor on 5 only cell 5 of the front page gets a cursor bitmap. Back pages never show the
// cursor, yet they still mark the current preset.
int CellBitmap(Engine* engine, const ListDrawRecord* r, int front) {
    int underCursor = front && r->item == r->current;
    if (!PresetExists(engine, r->page, r->item)) return underCursor ? kBmpListEmptyCursor : kBmpListEmpty;
    if (CurrentBank(engine) == r->page && CurrentPreset(engine) == r->item)
        return underCursor ? kBmpListCurrentCursor : kBmpListCurrentCell;
    if (!front) return kBmpListBackCell;
    return underCursor ? kBmpListFrontCursor : kBmpListFrontCell;
}

void DrawCell(Engine* engine, HDC dc, const ListDrawRecord* r, int front) {
    TQ2CTL_DrawBitmapWhole(dc, r->left, r->top, EditorBitmap(CellBitmap(engine, r, front)));
    const char* name = PresetName(engine, r->page, r->item);
    if (!name) {
        TQ2CTL_DrawText(dc, kEmptyText, r->left + 8, r->top + 5, "Empty.");
        return;
    }
    char shown[kPresetNameSize];
    std::memcpy(shown, name, kPresetNameSize - 1);  // a stored name need not be terminated
    shown[kPresetNameSize - 1] = 0;
    TQ2CTL_DrawText(dc, kCellText, r->left + 8, r->top + 3, shown);
    if (PresetMark(engine, r->page, r->item) != 0) TQ2CTL_DrawText(dc, kMarkText, r->right - 26, r->top + 3, "II");
}

// ---- Operations ----------------------------------------------------------------------

// The list and its state before a call that runs a message loop: the host may
// close the editor meanwhile, taking the panel, the view and the Engine along.
struct ListGuard {
    HWND list;
    const void* state;
};
// Take the guard before the call that may run messages. Windows can give an old handle value to a
// new window, so the list's state pointer is kept and compared as well.
ListGuard GuardOf(HWND list) { return {list, TQ2CTL_GetState(list)}; }
int StillThere(const ListGuard& guard) { return TQ2CTL_StillThere(guard.list, guard.state); }

// MessageBoxA dispatches messages while it waits, so a caller must test its guard before it
// touches the view or the Engine again. Closing the box counts as Cancel.
int Ask(HWND list, const char* text, const char* title) { return MessageBoxA(list, text, title, kQuestion) == IDOK; }

void RefreshView(EditorView* view) { RefreshEditorViewFromBankPanel(view); }
void RefreshList(HWND list) { TQ2CTL_3DListRefresh(list); }

// Takes the element's own row, r->item, and not the cursor's. The result goes back to the list
// through BankListHandler: 0 says that the cell is empty and nothing was selected.
int Activate(EditorView* view, const ListDrawRecord* r) {
    if (!PresetExists(view->engine, r->page, r->item)) return 0;
    SelectPreset(view->engine, r->page, r->item);
    RefreshView(view);
    return 1;
}

// Pastes over the preset at the cursor, and only where one already exists; an empty cell is never
// filled this way.
void Paste(EditorView* view, const ListDrawRecord* r) {
    if (!PresetExists(view->engine, r->page, r->current)) return;
    PastePreset(view->engine, r->page, r->current);
    RefreshView(view);
    RefreshList(r->window);
}

void ResetWholeBank(EditorView* view, const ListDrawRecord* r) {
    if (!BankExists(view->engine, r->page)) return;
    ListGuard guard = GuardOf(r->window);
    // Copied before the question, because the draw record belongs to the list and may be gone when
    // the box closes.
    int page = r->page;
    int confirmed = Ask(r->window, "All presets will set on default value ?", "Reset Bank");
    // The guard comes first: even after a confirmed answer the view and the Engine may no longer
    // exist.
    if (!StillThere(guard) || !confirmed) return;
    ResetBank(view->engine, page);
    RefreshView(view);
    RefreshList(guard.list);
}

void ResetOnePreset(EditorView* view, const ListDrawRecord* r) {
    // The reset goes ahead without a question, so no guard is needed and the record can be read
    // directly.
    if (!PresetExists(view->engine, r->page, r->item)) return;
    ResetPreset(view->engine, r->page, r->item);
    RefreshView(view);
    RefreshList(r->window);
}

// The new bank has as many presets as the cursor's row number.
void CreateBank(EditorView* view, const ListDrawRecord* r) {
    ListGuard guard = GuardOf(r->window);
    const int page = r->page, count = r->current;
    // An existing bank takes two confirmations, first for erasing and then for creating; an empty
    // one takes only the second. The same guard is tested after each box.
    if (BankExists(view->engine, page)) {
        int confirmed = Ask(guard.list, kEraseQuestion, kCreateTitle);
        if (!StillThere(guard) || !confirmed) return;
    }
    char question[96];
    // The bank appears here by number, not by letter: with page 2 and the cursor on row 32 the
    // text reads "BANK [2] of 32 presets".
    std::snprintf(question, sizeof question, "Ready to create a new BANK [%i] of %i presets !?", page, count);
    int confirmed = Ask(guard.list, question, kCreateTitle);
    if (!StillThere(guard) || !confirmed) return;
    // On failure only the warning is shown. Nothing of the view is touched after that box, so the
    // guard is not tested again.
    if (!NewBank(view->engine, page, count)) {
        MessageBoxA(guard.list, "Failed to create bank\nPerhaps lake of memory...", kCreateTitle, kWarning);
        return;
    }
    // A new current bank starts at its preset 1: the main window follows.
    RefreshView(view);
    RefreshList(guard.list);
}

void LoadIntoBank(EditorView* view, const ListDrawRecord* r) {
    ListGuard guard = GuardOf(r->window);
    const int page = r->page;
    if (BankExists(view->engine, page)) {
        int confirmed = Ask(guard.list, kEraseQuestion, kCreateTitle);
        if (!StillThere(guard) || !confirmed) return;
    }
    // The list window is passed as the parent. The result of LoadBank is not examined: if the list
    // is still there, the view and the list are refreshed whether or not a bank was loaded.
    LoadBank(guard.list, view->engine, page);
    if (!StillThere(guard)) return;
    RefreshView(view);
    RefreshList(guard.list);
}

void SaveWholeBank(EditorView* view, const ListDrawRecord* r) {
    // Saving changes nothing that is shown, and nothing is used after the call, so neither guard
    // nor refresh is needed.
    if (BankExists(view->engine, r->page)) SaveBank(r->window, view->engine, r->page);
}

void EditInfo(EditorView* view, const ListDrawRecord* r) {
    if (!PresetExists(view->engine, r->page, r->current)) return;
    ListGuard guard = GuardOf(r->window);
    BankPanel* panel = &view->bankPanel;
    // The dialog works on the cursor's preset and returns once it is closed. It does not report a
    // Cancel, so the refresh below runs in that case too.
    RunBankInfoDialog(panel->panelWindow, panel, view->engine, r->page, r->current);
    if (!StillThere(guard)) return;
    RefreshView(view);
    RefreshList(guard.list);
}

// Runs after each LIST_REDRAWN and keeps the slider on the cursor's row. The handle is checked
// because the list can report a redraw while there is no slider window.
void FollowCursor(EditorView* view, const ListDrawRecord* r) {
    HWND slider = view->bankPanel.slider;
    if (slider && IsWindow(slider))
        TQ2CTL_SendCommand(slider, TQ2CTL_CMD_SET_VALUE, static_cast<float>(r->current));
}

}  // namespace

void DrawBankListElement(Engine* engine, const ListDrawRecord* record) {
    HDC dc = record->dc;
    if (!dc || !engine) return;
    // Text is drawn over the cell bitmaps, so its background must stay transparent.
    SetBkMode(dc, TRANSPARENT);
    // Level 4 is the page in front. Page 0 is the column of row numbers and item 0 a bank's
    // header: page 2 with item 0 draws the header of bank B, page 2 with item 7 its seventh
    // preset, and page 0 with item 7 the label 7.
    const int front = record->level == 4;
    if (record->page == 0)
        DrawRowLabel(dc, record);
    else if (record->item == 0)
        DrawHeader(engine, dc, record, front);
    else
        DrawCell(engine, dc, record, front);
}

// The list's own codes and the menu commands share this switch, which is why copy and paste each
// have two labels. Every path returns 1 except a LIST_ACTIVATE on an empty cell.
int BankListHandler(void* user, int code, ListDrawRecord* record) {
    EditorView* view = static_cast<EditorView*>(user);
    if (!view || !view->engine || !record) return 1;
    switch (code) {
        case LIST_DRAW: DrawBankListElement(view->engine, record); return 1;
        case LIST_ACTIVATE: return Activate(view, record);
        case LIST_COPY:
        case kCmdCopyPreset:
            // On an empty cell CopyPreset is not called, and the list is still told that the code
            // was handled.
            if (PresetExists(view->engine, record->page, record->current))
                CopyPreset(view->engine, record->page, record->current);
            return 1;
        case LIST_PASTE:
        case kCmdPastePreset: Paste(view, record); return 1;
        case LIST_REDRAWN: FollowCursor(view, record); return 1;
        case kCmdResetBank: ResetWholeBank(view, record); return 1;
        case kCmdResetPreset: ResetOnePreset(view, record); return 1;
        case kCmdCreateBank: CreateBank(view, record); return 1;
        case kCmdLoadBank: LoadIntoBank(view, record); return 1;
        case kCmdSaveBank: SaveWholeBank(view, record); return 1;
        case kCmdInfoBank: EditInfo(view, record); return 1;
        default: return 1;  // 0, CTRL+X and anything else
    }
}
