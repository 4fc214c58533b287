// The modal "View Info Bank" dialog: a bank's name, author and company and one
// preset's name, read-only when the bank is protected.
#include <cstring>
#include "bank/bank_model.h"
#include "editor/bank_panel.h"
#include "instance/preset_ops.h"
#include "editor/panel_frame.h"
#include "widgets/control_state.h"
#include "widgets/drawing.h"
#include "widgets/module.h"
#include "widgets/window_utils.h"

const char kInfoDialogTitle[] = "View Info Bank";

namespace {

enum {
    kInfoWidth = 380,
    kInfoHeight = 215,
    kNameId = 100,
    kAuthorId = 200,
    kCompanyId = 300,
    kPresetId = 400,
    kFieldSize = 64  // 63 characters and the terminator
};

const DWORD kOpenField = WS_CHILD | WS_VISIBLE | WS_TABSTOP;  // 0x50010000
const DWORD kLockedField = kOpenField | ES_READONLY;          // 0x50010800
const StyleWord kLabelStyle = 0x80000400;   // relief, font 4, colour 0
const StyleWord kLockedStyle = 0x80000701;  // relief, font 7, colour 1
const StyleWord kButtonStyle = 0x700;

// Null until OnInitDialog has attached the panel to the window.
BankPanel* PanelOf(HWND dialog) { return static_cast<BankPanel*>(PanelObject(dialog)); }

// Frame and style follow infoProtected, so that flag must be set before the first field is made. A
// null text gives an empty field, and a failed creation returns null, which ReadField later reads
// as an empty text.
HWND Field(HWND dialog, const BankPanel* panel, int id, int x, int y, int width, const char* text) {
    HWND edit = CreateWindowExA(panel->infoProtected ? WS_EX_STATICEDGE : WS_EX_CLIENTEDGE, "edit", text ? text : "",
                                panel->infoProtected ? kLockedField : kOpenField, x, y, width, 20, dialog,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), TQ2CTL_ModuleInstance(), nullptr);
    if (!edit) return nullptr;
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(TQ2CTL_GetFont(7)), TRUE);
    SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 2));
    return edit;
}

// The preset's name as a terminated text (a stored name need not end in a zero).
void PresetText(Engine* engine, int bank, int preset, char out[kPresetNameSize]) {
    // A preset that does not exist leaves the text empty. Otherwise kPresetNameSize - 1 bytes are
    // copied whether or not a zero comes earlier, and the last byte of the buffer closes the text.
    out[0] = 0;
    if (const char* name = PresetName(engine, bank, preset)) {
        std::memcpy(out, name, kPresetNameSize - 1);
        out[kPresetNameSize - 1] = 0;
    }
}

void OnInitDialog(HWND dialog, BankPanel* panel) {
    panel->infoWindow = dialog;
    AttachPanelObject(dialog, reinterpret_cast<LPARAM>(panel));
    SizePanel(dialog, kInfoWidth, kInfoHeight);
    MoverInit(&panel->infoMover, dialog);
    SetWindowTextA(dialog, kInfoDialogTitle);
    BankSet* banks = EngineBanks(panel->engine);
    const int bank = panel->infoBank;
    // Read once, before the fields are built. The fields, their colours, the Ok button, the
    // painted notice and Store all go by this copy for as long as the dialog is open.
    panel->infoProtected = GetProtected(banks, bank) == 1;
    char preset[kPresetNameSize];
    PresetText(panel->engine, bank, panel->infoPreset, preset);
    panel->nameEdit = Field(dialog, panel, kNameId, 10, 20, 360, GetBankName(banks, bank));
    panel->authorEdit = Field(dialog, panel, kAuthorId, 10, 60, 360, GetBankAuthor(banks, bank));
    panel->companyEdit = Field(dialog, panel, kCompanyId, 10, 100, 360, GetBankCompany(banks, bank));
    panel->presetEdit = Field(dialog, panel, kPresetId, 100, 140, 270, preset);
    TQ2CTL_CreateButton(dialog, IDOK, kButtonStyle, 155, 175, 105, 30, "Ok");
    TQ2CTL_CreateButton(dialog, IDCANCEL, kButtonStyle, 265, 175, 105, 30, "Cancel");
    if (panel->infoProtected) EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    // Because the focus is set here, InfoProc has to answer WM_INITDIALOG with FALSE; TRUE would
    // let the dialog manager move it to the first field.
    if (panel->presetEdit) SetFocus(panel->presetEdit);
}

// The edits are created without a length limit, so the cut happens here: GetWindowTextA counts the
// terminator in its size and returns at most 63 characters. A missing edit gives an empty text.
void ReadField(HWND edit, char out[kFieldSize]) {
    out[0] = 0;
    if (edit) GetWindowTextA(edit, out, kFieldSize);
    out[kFieldSize - 1] = 0;
}

// "Ok" (or Enter): the texts into the bank, cut to their fields. A protected
// bank takes nothing, and an empty name would leave the bank looking unused,
// so the old name stays then.
void Store(BankPanel* panel) {
    if (panel->infoProtected) return;
    char name[kFieldSize], author[kFieldSize], company[kFieldSize], preset[kFieldSize];
    ReadField(panel->nameEdit, name);
    ReadField(panel->authorEdit, author);
    ReadField(panel->companyEdit, company);
    ReadField(panel->presetEdit, preset);
    BankSet* banks = EngineBanks(panel->engine);
    // Unlike the bank's name, an empty company or author is stored as it is, which lets the user
    // clear them.
    SetBankCompany(banks, panel->infoBank, company);
    SetBankAuthor(banks, panel->infoBank, author);
    if (name[0]) SetBankName(banks, panel->infoBank, name);
    // The field was read with room for 63 characters; this shortens it to what a preset name
    // holds. It relies on kPresetNameSize being no larger than kFieldSize.
    preset[kPresetNameSize - 1] = 0;
    SetPresetName(panel->engine, panel->infoBank, panel->infoPreset, preset);
}

// The labels are painted on the dialog and are not controls, so moving a field means moving its
// label too. The three bank labels stand 13 pixels above their fields: 7 over 20, 47 over 60, 87
// over 100. The preset's label stands to the left of its field, which starts at x = 100.
void OnPaint(HWND dialog, const BankPanel* panel) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    if (dc) {
        SetBkMode(dc, TRANSPARENT);
        TQ2CTL_DrawText(dc, kLabelStyle, 10, 7, "Bank Name");
        TQ2CTL_DrawText(dc, kLabelStyle, 10, 47, "Author / Copyright");
        TQ2CTL_DrawText(dc, kLabelStyle, 10, 87, "Company / Group");
        TQ2CTL_DrawText(dc, kLabelStyle, 10, 141, "PRESET NAME :");
        if (panel->infoProtected) {
            TQ2CTL_DrawText(dc, kLockedStyle, 10, 170, "BANK");
            TQ2CTL_DrawText(dc, kLockedStyle, 10, 186, "PROTECTED");
        }
    }
    EndPaint(dialog, &paint);
}

// Windows fills the field with the returned brush, and the transparent mode lets it show behind
// the letters. The WM_CTLCOLOR messages are an exception among dialog messages: the brush is the
// procedure's direct return value and does not go through DWLP_MSGRESULT.
INT_PTR FieldColours(const BankPanel* panel, HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TQ2CTL_GetColor(panel->infoProtected ? 15 : 0));
    return reinterpret_cast<INT_PTR>(TQ2CTL_GetBrush(panel->infoProtected ? 2 : 14));
}

// The edits are destroyed with the dialog. Their handles are cleared because the panel structure
// outlives this dialog and is used again for the next one.
void OnDestroy(HWND dialog, BankPanel* panel) {
    panel->infoWindow = nullptr;
    panel->nameEdit = panel->authorEdit = panel->companyEdit = panel->presetEdit = nullptr;
    ReleasePanel(dialog, &panel->infoTemplate);
}

INT_PTR CALLBACK InfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the panel lookup, since the panel arrives in lParam and is attached only
    // inside OnInitDialog.
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, reinterpret_cast<BankPanel*>(lParam));
        return FALSE;  // the focus is on the preset's name
    }
    BankPanel* panel = PanelOf(dialog);
    if (!panel) return FALSE;
    // Mouse positions are signed words: 0xFFFB must become -5, not 65531, when the pointer is left
    // of or above the client area. For other messages the two values are meaningless and unused.
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    switch (message) {
        case WM_PAINT: OnPaint(dialog, panel); return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                // The texts are read and stored first, while the edit controls still exist.
                Store(panel);
                EndDialog(dialog, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        case WM_CLOSE: EndDialog(dialog, IDCANCEL); return TRUE;
        // A read-only edit asks for its colours with WM_CTLCOLORSTATIC and an ordinary one with
        // WM_CTLCOLOREDIT, so both are needed to cover the locked and the open fields.
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: return FieldColours(panel, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
        case WM_LBUTTONDOWN: MoverBegin(&panel->infoMover, x, y); return TRUE;
        case WM_MOUSEMOVE: MoverTrack(&panel->infoMover, x, y); return TRUE;
        case WM_LBUTTONUP: MoverEnd(&panel->infoMover, x, y); return TRUE;
        case WM_DESTROY: OnDestroy(dialog, panel); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

// The Engine, bank and preset travel in the panel structure, because the dialog receives only the
// panel pointer and reads them in WM_INITDIALOG. Nothing tells the caller whether Ok or Cancel was
// chosen.
void RunBankInfoDialog(HWND owner, BankPanel* panel, Engine* engine, int bank, int preset) {
    if (!panel || !engine || !owner) return;
    panel->engine = engine;
    panel->infoBank = bank;
    panel->infoPreset = preset;
    TQ2CTL_RunTemplateDialog(TQ2CTL_ModuleInstance(), owner, kPanelStyleClipped, InfoProc,
                             reinterpret_cast<LPARAM>(panel));
}
