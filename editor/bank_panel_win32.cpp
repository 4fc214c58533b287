// The PRESET & BANK panel window: opening, its controls, the background,
// dragging and the refresh from the editor's view.
#include "editor/bank_panel.h"
#include <cstring>
#include "instance/preset_ops.h"
#include "editor/editor_view.h"
#include "editor/panel_frame.h"
#include "widgets/control_state.h"
#include "widgets/image_button.h"
#include "widgets/module.h"
#include "widgets/protocol.h"
#include "widgets/slide.h"

const char kBankPanelTitle[] = "PRESET & BANK Interface";

namespace {

// The list spans x 10 to 470, so the arrows and the slider at x 470 stand directly against its
// right edge. Moving or widening the list means moving those three as well.
enum {
    kPanelWidth = 500,
    kPanelHeight = 350,
    kListId = 50,
    kSliderId = 51,
    kUpArrowId = 1,
    kDownArrowId = 2,
    kListItems = 256,
    kListPages = 4
};

const StyleWord kListStyle = 0x70F;
const StyleWord kSliderStyle = 0x01100000;  // vertical, edit box, notify on every change
const uint32_t kArrowKind = I2P_PUSH | I2P_AUTO_REPEAT;

BankPanel* PanelOf(void* user) { return static_cast<BankPanel*>(user); }

// The arrows, and the slider too, reach the list only through here. A list that could not be
// created leaves a null handle, and IsWindow catches a handle whose window has already gone; in
// both cases the command is dropped.
void SendListCommand(BankPanel* panel, int code, float argument) {
    if (panel->list && IsWindow(panel->list)) TQ2CTL_SendCommand(panel->list, static_cast<uint32_t>(code), argument);
}

// The arrows step the list's cursor; the slider sets it.
int OnUpArrow(void* user, uint32_t, float) {
    SendListCommand(PanelOf(user), LIST_CMD_UP, 0.0f);
    return 1;
}
int OnDownArrow(void* user, uint32_t, float) {
    SendListCommand(PanelOf(user), LIST_CMD_DOWN, 0.0f);
    return 1;
}
// The slider is created with the range 1 to 256, the same numbers as the list's items, so its
// value is passed on unscaled.
int OnSlider(void* user, uint32_t, float value) {
    SendListCommand(PanelOf(user), LIST_CMD_SET_CURRENT, value);
    return 1;
}

// The first entry is a separator, which sets the panel's items apart from those the list brings
// itself. The ids must stay those of BankPanelCommand, since BankListHandler tells the items apart
// by them.
void AddMenuItems(HWND list) {
    const struct {
        const char* text;  // none: a separator
        int id;
    } items[] = {{nullptr, 0},
                 {"Copy Preset [CTRL+C]", kCmdCopyPreset},
                 {"Paste Preset [CTRL+V]", kCmdPastePreset},
                 {nullptr, 0},
                 {"Reset &Bank", kCmdResetBank},
                 {"Reset &Preset", kCmdResetPreset},
                 {nullptr, 0},
                 {"&Create Bank", kCmdCreateBank},
                 {"&View/modify Info Bank", kCmdInfoBank},
                 {nullptr, 0},
                 {"&Load Bank", kCmdLoadBank},
                 {"&Save Bank", kCmdSaveBank}};
    for (const auto& item : items) TQ2CTL_3DListAddMenuItem(list, item.text, item.id);
}

// Needs panel->listHandler from InitBankPanel and panel->view from OpenBankPanel. The list's
// callback receives the view as its user data, while the arrows and the slider receive the panel,
// so the handlers must cast to different types.
void CreateControls(HWND window, BankPanel* panel) {
    const HBITMAP* images = panel->images;
    panel->list = TQ2CTL_Create3DList(window, kListId, kListStyle, 10, 10, 460, 325, kListItems, 54, 52, 200, 20,
                                      images[kPanelImageBackground], 10, 10, 3, kListPages, panel->listHandler,
                                      panel->view);
    panel->upArrow = TQ2CTL_CreateImageButton(window, kUpArrowId, 470, 62, kArrowKind, images[kPanelImageUpArrowUp],
                                              images[kPanelImageUpArrowDown], nullptr, OnUpArrow, panel);
    // Item 1, the list's first row, at the top end of the track.
    panel->slider = TQ2CTL_CreateSlide(window, kSliderId, 470, 82, kSliderStyle, images[kPanelImageSliderTrack],
                                       TQ2CTL_GetBitmap(TQ2CTL_BMP_VSLIDER_THUMB), 256.0f, 1.0f, 1.0f, -1.0f, 0, 4,
                                       1, 1, OnSlider, panel);
    panel->downArrow = TQ2CTL_CreateImageButton(window, kDownArrowId, 470, 302, kArrowKind,
                                                images[kPanelImageDownArrowUp], images[kPanelImageDownArrowDown],
                                                nullptr, OnDownArrow, panel);
    if (panel->list) AddMenuItems(panel->list);
}

// The panel is attached before the controls are created because PanelProc answers FALSE to any
// message for which it finds no attached panel.
void OnInitDialog(HWND window, BankPanel* panel) {
    panel->panelWindow = window;
    AttachPanelObject(window, reinterpret_cast<LPARAM>(panel));
    SizePanel(window, kPanelWidth, kPanelHeight);
    MoverInit(&panel->panelMover, window);
    SetWindowTextA(window, kBankPanelTitle);
    CreateControls(window, panel);
}

// Every window of the panel is forgotten: nothing stale is used later.
void OnDestroy(HWND window, BankPanel* panel) {
    ReleasePanel(window, &panel->panelTemplate);
    // A null panelWindow makes RefreshBankPanel return at once and lets the next OpenBankPanel
    // build a new window.
    panel->panelWindow = nullptr;
    panel->list = panel->slider = panel->upArrow = panel->downArrow = nullptr;
}

INT_PTR CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(window, PanelOf(reinterpret_cast<void*>(lParam)));
        return FALSE;  // the focus stays where the controls put it
    }
    // Windows can send a dialog messages before WM_INITDIALOG; with no panel attached they get the
    // default handling.
    BankPanel* panel = PanelOf(PanelObject(window));
    if (!panel) return FALSE;
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // The empty BeginPaint and EndPaint pair clears the update region. Returning TRUE without
        // it would make Windows send WM_PAINT again and again.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return TRUE;
    }
    if (message == WM_DESTROY) {
        OnDestroy(window, panel);
        return TRUE;
    }
    PanelFrame frame = {panel->images[kPanelImageBackground], &panel->panelMover, nullptr, nullptr, 0, nullptr};
    INT_PTR result = 0;
    if (message == WM_RBUTTONDOWN) return TRUE;  // no keep menu here
    if (PanelFrameMessage(window, message, wParam, lParam, &frame, &result)) {
        // A dialog procedure's return value only says whether the message was handled; the real
        // result of most messages has to be left in DWLP_MSGRESULT.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// Copies handles, not bitmaps, so the bitmaps must outlive the panel. The other fields are left as
// they are; InitEditorView has zeroed them before, and OpenBankPanel depends on that when it tests
// panelWindow.
void InitBankPanel(BankPanel* panel, const HBITMAP images[kBankPanelImageCount]) {
    for (int i = 0; i < kBankPanelImageCount; ++i) panel->images[i] = images[i];
    panel->listHandler = BankListHandler;
}

// When the panel is already open, the view and engine it was opened with stay in force and the
// arguments are ignored.
int OpenBankPanel(HWND owner, BankPanel* panel, EditorView* view) {
    if (panel->panelWindow && IsWindow(panel->panelWindow)) {
        BringWindowToTop(panel->panelWindow);
        return 1;
    }
    // Set before the window exists, because CreateControls reads panel->view while the dialog is
    // being initialised.
    panel->view = view;
    panel->engine = view ? view->engine : nullptr;
    return OpenPanel(owner, nullptr, &panel->panelTemplate, kPanelStyleClipped, PanelProc, panel) ? 1 : 0;
}

void RefreshBankPanel(BankPanel* panel, int bank, int preset) {
    if (!panel->panelWindow || !panel->list) return;
    // Sent rather than posted, so the dialog has dealt with WM_CLOSE before the list is touched.
    if (panel->infoWindow && IsWindow(panel->infoWindow)) SendMessageA(panel->infoWindow, WM_CLOSE, 0, 0);
    // The dialog's end may have let the host close the panel meanwhile.
    if (panel->list && IsWindow(panel->list)) TQ2CTL_3DListSelect(panel->list, bank, preset);
}
